/*
 * Turns a reminder choice and a task number into a notification key, such as "cancel 3", and reads
 * such a key back.
 */
#include "reminders/reminder_choice.h"

#include <QLatin1StringView>

namespace qz {

namespace {

// Postpone falls out of the switch, so any value outside the cases also gets "postpone".
QLatin1StringView choiceWord(ReminderChoice choice) {
    switch (choice) {
    case ReminderChoice::Postpone:
        break;
    case ReminderChoice::Cancel:
        return QLatin1StringView("cancel");
    }
    return QLatin1StringView("postpone");
}

} // namespace

QString reminderChoiceKey(ReminderChoice choice, quint64 taskId) {
    return choiceWord(choice) + QLatin1Char(' ') + QString::number(taskId);
}

// Example: "cancel 3" gives {Cancel, 3}; "cancel" and "cancel 3 x" fail on the number; "snooze 3"
// matches no word.
std::optional<ReminderChoiceKey> readReminderChoice(const QString& key) {
    const QString word = key.section(QLatin1Char(' '), 0, 0);
    bool read = false;
    const quint64 taskId = key.section(QLatin1Char(' '), 1).toULongLong(&read);
    if (!read)
        return std::nullopt;
    for (ReminderChoice choice : {ReminderChoice::Postpone, ReminderChoice::Cancel}) {
        if (word == choiceWord(choice))
            return ReminderChoiceKey{choice, taskId};
    }
    return std::nullopt;
}

} // namespace qz
