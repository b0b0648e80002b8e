#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qz {

// The choices a reminder offers. Each names the task that raised it, so a choice made after
// that task ended does nothing to the next one: "postpone 3", "cancel 3".
enum class ReminderChoice { Postpone, Cancel };

struct ReminderChoiceKey {
    ReminderChoice choice;
    quint64 taskId;

    bool operator==(const ReminderChoiceKey&) const = default;
};

// The notification's key of a choice for the task.
QString reminderChoiceKey(ReminderChoice choice, quint64 taskId);
// The choice a key names; nothing for a key of another kind or without a task's number.
std::optional<ReminderChoiceKey> readReminderChoice(const QString& key);

} // namespace qz
