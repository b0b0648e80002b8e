#pragma once

#include "schedule/power_action.h"
#include "schedule/trigger_mode.h"

#include <QDateTime>

#include <optional>

namespace qz {

// What an armed task waits for.
enum class TaskWait {
    Nothing,      // no task is armed
    DueTime,      // its end, a known moment
    Condition,    // a condition to hold long enough (the user away, the processor quiet...)
    Event,        // something to happen (a program to end), then the last minute
    SystemAnswer, // its action was asked of the system: stopping it no longer helps
};

// The armed task as the window, the tray and the command line see it: all they read of it.
// Published by the SchedulerController with one change signal; the ring's steps come apart, once a
// second, as its progress.
struct TaskStatus {
    bool armed = false;
    // The rest only while armed.
    PowerAction action = PowerAction::Shutdown;
    TriggerMode trigger = TriggerMode::FromNow;
    // When the action is to come, as far as known now: an idle-time task names the end it
    // reaches if the user stays away. None for a trigger without a known end.
    std::optional<QDateTime> due;
    TaskWait waitsFor = TaskWait::Nothing;
    bool canPostpone = false;
    // The system said it will ask for a password at the end, which nobody may give.
    bool asksPassword = false;
    // The computer is to be kept from sleeping on its own until the task: its action would
    // be lost to a sleep (not so a suspend or hibernation), the switch is on, and the task
    // was not armed to let it sleep.
    bool keepsAwake = false;

    bool operator==(const TaskStatus&) const = default;
};

} // namespace qz
