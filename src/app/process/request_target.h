#pragma once

#include "schedule/power_action.h"
#include "schedule/trigger_mode.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qz {

// What the running copy's requests act on: the window and its task, seen from outside.
class RequestTarget {
public:
    virtual ~RequestTarget() = default;

    // Brings the window to the front, or sends it to the tray.
    virtual void show() = 0;
    virtual void toTray() = 0;

    struct ArmedTask {
        PowerAction action;
        std::optional<QDateTime> due; // none for a trigger without a known end
        // How far a work-done task is: "quiet for 00:02:10 of 00:05:00, now 4 %", "waiting
        // for firefox, 3 processes"; empty for the others.
        QString progress;
        // The programs whose locks hold its action off, as last heard: "Blocked by Backup:
        // copying files"; empty when none does.
        QString blockedBy;
    };
    // The armed task; nothing when none is armed.
    virtual std::optional<ArmedTask> armedTask() const = 0;

    enum class CancelResult {
        Stopped,     // the armed task was stopped as the Stop button stops it
        NotArmed,    // there was no task to stop
        AlreadySent, // its action has been asked of the system: too late to stop it
    };
    virtual CancelResult cancel() = 0;

    // What an arm request came to, with the window's sentence about it in its language: why
    // it was refused, or what the user should know of the armed task (often nothing).
    struct ArmAnswer {
        bool armed = false;
        QString said;
    };
    // Arms the task as Start would arm the same plan. value: HH:MM, or YYYY-MM-DDTHH:MM for
    // a specified time. keepAwake false: the task lets the computer sleep on its own.
    virtual ArmAnswer arm(PowerAction action, TriggerMode trigger, const QString& value,
                          bool keepAwake) = 0;
};

} // namespace qz
