/*
 * Checks that a reminder button's key is the lower-case choice word, a blank and the task id, and
 * that readReminderChoice turns such a key back into the choice and id while giving an empty
 * optional for any other text.
 */
#include "reminders/reminder_choice.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace qz {
namespace {

TEST(ReminderChoiceTest, KeysNameTheChoiceAndTheTask) {
    EXPECT_EQ(reminderChoiceKey(ReminderChoice::Postpone, 3), QStringLiteral("postpone 3"));
    EXPECT_EQ(reminderChoiceKey(ReminderChoice::Cancel, 3), QStringLiteral("cancel 3"));
    // The largest quint64 shows that the id survives the trip through text across its full
    // unsigned range.
    const quint64 largest = std::numeric_limits<quint64>::max();
    for (ReminderChoice choice : {ReminderChoice::Postpone, ReminderChoice::Cancel}) {
        for (quint64 id : {quint64{1}, quint64{42}, largest}) {
            const auto read = readReminderChoice(reminderChoiceKey(choice, id));
            ASSERT_TRUE(read.has_value()) << id;
            EXPECT_EQ(*read, (ReminderChoiceKey{choice, id}));
        }
    }
}

TEST(ReminderChoiceTest, ReadsOnlyKeysOfItsOwn) {
    struct Case {
        const char* key;
        std::optional<ReminderChoiceKey> expect;
    };
    // Each refused key differs from a valid one in a single way: a missing id, a non-numeric or
    // signed id, an extra field, a capitalised or unknown word, or an empty string.
    const Case cases[] = {
        {"postpone 7", ReminderChoiceKey{ReminderChoice::Postpone, 7}},
        {"cancel 12", ReminderChoiceKey{ReminderChoice::Cancel, 12}},
        {"default", std::nullopt},    // a click on the notification itself
        {"postpone", std::nullopt},   // no task named
        {"cancel x", std::nullopt},   // no number
        {"cancel 3 4", std::nullopt}, // more than one
        {"cancel -1", std::nullopt},  // no task has such a number
        {"Postpone 3", std::nullopt}, // words as written
        {"stop 3", std::nullopt},     // no such choice
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readReminderChoice(QString::fromLatin1(c.key)), c.expect) << c.key;
}

} // namespace
} // namespace qz
