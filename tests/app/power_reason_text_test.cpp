/*
 * Checks how the words a power backend returns are sorted into a PowerReason, and how they are
 * explained to the user. powerReasonOf classifies the words. explainPowerReason takes the words
 * and a lookup from MessageId to text, here backed by the program's translation table, which SetUp
 * reads before each test. A known reason gives its translated line, a newline, and the original
 * words in parentheses. Unknown words, or a lookup that returns nothing, leave the words
 * unchanged.
 */
#include "app/power_reason_text.h"
#include "i18n/language_index.h"
#include "i18n/program_translation.h"
#include "i18n/translation_table.h"

#include <gtest/gtest.h>

namespace {

using qz::PowerReason;

// What the backends answer, what it comes to, and the first line the user reads for it.
struct ReasonCase {
    // The text exactly as the backend reports it.
    const char* words;
    PowerReason reason;
    // Null for Unknown rows, where the explanation is the words alone.
    const char* english;
};

// Several different wordings reach one reason: "CanReboot: no", "Access is denied. (error 5)" and
// the D-Bus AccessDenied reply all give NotPermitted. Malformed numbers such as "(error 5x)", a
// bare "Error" and empty words stay Unknown, while "Error 50" is known.
const ReasonCase kReasons[] = {
    {"CanHibernate: na", PowerReason::HibernationNotSetUp,
     "Hibernation is not set up on this computer"},
    {"CanSuspend: na", PowerReason::SuspendNotSupported,
     "Standing by (suspend to memory) is not supported on this computer"},
    {"CanPowerOff: na", PowerReason::NotSupported, "This computer does not support this action"},
    {"CanReboot: no", PowerReason::NotPermitted, "The system does not allow you to do this"},
    {"IsPwrHibernateAllowed: no", PowerReason::HibernationNotSetUp,
     "Hibernation is not set up on this computer"},
    {"IsPwrSuspendAllowed: no", PowerReason::SuspendNotSupported,
     "Standing by (suspend to memory) is not supported on this computer"},
    {"PowerOff: Interactive authentication required. "
     "(org.freedesktop.DBus.Error.InteractiveAuthorizationRequired)",
     PowerReason::PasswordNotAsked,
     "The system wants a password for this, and none could be asked for"},
    {"Reboot: Access denied (org.freedesktop.DBus.Error.AccessDenied)", PowerReason::NotPermitted,
     "The system does not allow you to do this"},
    {"Suspend: Operation inhibited (org.freedesktop.login1.BlockedByInhibitorLock)",
     PowerReason::Inhibited, "Another program is holding this off now"},
    {"Suspend: There's already a shutdown or sleep operation in progress "
     "(org.freedesktop.login1.OperationInProgress)",
     PowerReason::Busy, "A shutdown or sleep is already under way"},
    {"Hibernate: Sleep verb not supported (org.freedesktop.login1.SleepVerbNotSupported)",
     PowerReason::NotSupported, "This computer does not support this action"},
    {"PowerOff: Did not receive a reply. (org.freedesktop.DBus.Error.NoReply)",
     PowerReason::NoAnswer, "The system did not answer in time"},
    {"Reboot: Connection timed out (org.freedesktop.DBus.Error.Timeout)", PowerReason::NoAnswer,
     "The system did not answer in time"},
    {"PowerOff: The name org.freedesktop.login1 was not provided by any .service files "
     "(org.freedesktop.DBus.Error.ServiceUnknown)",
     PowerReason::ServiceMissing, "The system's login manager (systemd-logind) cannot be reached"},
    {"TerminateSession: No session 'c9' known (org.freedesktop.login1.NoSuchSession)",
     PowerReason::NoSession, "This program is not running inside a login session"},
    {"logind knows no login session of this program", PowerReason::NoSession,
     "This program is not running inside a login session"},
    {"LockSession: no screen locker set the session's LockedHint; "
     "org.freedesktop.ScreenSaver.Lock: The name is not activatable "
     "(org.freedesktop.DBus.Error.ServiceUnknown); xdg-screensaver lock: exit status 3",
     PowerReason::NothingLocked, "No screen locker answered, so the screen was not locked"},
    {"Access is denied. (error 5)", PowerReason::NotPermitted,
     "The system does not allow you to do this"},
    {"A required privilege is not held by the client. (error 1314)", PowerReason::NotPermitted,
     "The system does not allow you to do this"},
    {"Not all privileges or groups referenced are assigned to the caller. (error 1300)",
     PowerReason::NotPermitted, "The system does not allow you to do this"},
    {"A system shutdown is in progress. (error 1115)", PowerReason::Busy,
     "A shutdown or sleep is already under way"},
    {"Error 50", PowerReason::NotSupported, "This computer does not support this action"},
    // Words the program does not know stay as they are.
    {"CanSuspend: maybe", PowerReason::Unknown, nullptr},
    {"Suspend: odd (org.example.Error.Odd)", PowerReason::Unknown, nullptr},
    {"The device is not ready. (error 21)", PowerReason::Unknown, nullptr},
    {"(error 5x)", PowerReason::Unknown, nullptr},
    {"Error", PowerReason::Unknown, nullptr},
    {"", PowerReason::Unknown, nullptr},
};

class PowerReasonText : public ::testing::Test {
protected:
    // Every test reads a fresh table from the data built into the program.
    void SetUp() override { table.read(qz::programTranslationData()); }
    QString explained(const char* words, int language) const {
        // Maps each message id to its key and looks that key up in the chosen language; the lambda
        // holds the table by reference and is called only inside explainPowerReason.
        return qz::explainPowerReason(QString::fromUtf8(words), [&](qz::MessageId id) {
            return qz::messageString(table, qz::messageKey(id), language);
        });
    }
    qz::TranslationTable table;
};

TEST_F(PowerReasonText, KnownReasonsAreToldInTheUsersWordsWithTheSystemsAfterThem) {
    for (const ReasonCase& c : kReasons) {
        EXPECT_EQ(qz::powerReasonOf(c.words), c.reason) << c.words;
        const QString words = QString::fromUtf8(c.words);
        const QString english = explained(c.words, qz::kEnglish);
        if (!c.english) {
            EXPECT_EQ(english, words);
            continue;
        }
        // A known row gives its English line, a newline, and the original words in parentheses,
        // e.g. "The system did not answer in time\n(Reboot: ...)".
        EXPECT_EQ(english, QString::fromUtf8(c.english) + "\n(" + words + ")");
        // Turkish has its own text for every row.
        const QString turkish = explained(c.words, qz::kTurkish);
        // The Turkish text keeps the same suffix, and its first line must differ from the English
        // one, so a Turkish row exists instead of English standing in.
        EXPECT_TRUE(turkish.endsWith("\n(" + words + ")")) << qPrintable(turkish);
        EXPECT_NE(turkish.section('\n', 0, 0), QString::fromUtf8(c.english)) << c.words;
    }
}

TEST_F(PowerReasonText, TurkishSaysItInTurkish) {
    // A full Turkish explanation, checked word for word.
    EXPECT_EQ(explained("CanHibernate: na", qz::kTurkish),
              QString::fromUtf8("Bu bilgisayarda uyku modu (belleği diske yazarak uyku) kurulu "
                                "değil\n(CanHibernate: na)"));
}

TEST(PowerReasonTextWithoutRows, AMissingRowLeavesTheSystemsWords) {
    const QString words = QStringLiteral("CanHibernate: na");
    // A lookup that returns an empty string for every id leaves the words by themselves, with no
    // empty first line and no parentheses.
    EXPECT_EQ(qz::explainPowerReason(words, [](qz::MessageId) { return QString(); }), words);
}

} // namespace
