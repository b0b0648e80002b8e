/*
 * Checks askBlockers, which asks the mocked logind's ListInhibitors for the locks that hold off
 * one power action and hands a BlockerAnswer to a callback tied to a context object. HeldLock runs
 * a Python helper in a child process that takes a real lock on the mock; other cases replace
 * ListInhibitors with injected Python that answers the wrong type, raises, lists this process or
 * lists hundreds of long odd texts. ask() runs the event loop until the callback fires, so each
 * case sees the answer the way the program does.
 */
#include "awake/awake_text.h"
#include "awake/logind_blockers.h"
#include "support/mock_bus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include <sys/prctl.h>

using namespace qz;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
// The mocked logind lists every lock with this process number and user.
constexpr quint32 kMockPid = 123456;
constexpr quint32 kMockUid = 1000;

// Another program holding a lock on the mocked logind until it is destroyed.
class HeldLock {
public:
    HeldLock(const char* what, const char* who, const char* why, const char* mode) {
        // The child gets SIGTERM if this process dies, so no helper outlives a crashed test.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(QZ_HOLD_INHIBITOR), what, who, why, mode});
        // Waits up to 10 s for the helper's first line; anything other than "held" leaves held()
        // false.
        m_held = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "held";
    }
    ~HeldLock() {
        // Closes the helper's input, then kills it if it has not ended within 3 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

class LogindBlockersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qz::test::onPrivateSystemBus())
            << "run through tests/support/with_mocks.py --logind";
        bus = QDBusConnection::systemBus();
        ASSERT_TRUE(bus.isConnected());
    }

    // The answer, waited for on the event loop as the program does.
    BlockerAnswer ask(PowerAction action) {
        // answer must stay empty while askBlockers returns, since the callback should only come
        // later from the event loop.
        std::optional<BlockerAnswer> answer;
        QObject context;
        askBlockers(action, &context, [&](const BlockerAnswer& a) { answer = a; });
        EXPECT_FALSE(answer) << "answered before the question returned";
        // The question's own time limit, and a margin: a loaded machine's mock may take
        // seconds to build a long answer, and the answer or the limit's error comes by then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kListTimeoutMs + 5000));
        // On timeout the case gets an empty answer whose error reads "no answer".
        return answer.value_or(BlockerAnswer{{}, QStringLiteral("no answer")});
    }

    // Replaces the mock's ListInhibitors with code that sets ret, or raises.
    void listInhibitorsAnswers(const QString& out, const QString& code) {
        // AddMethod with an empty input signature and the given output signature replaces the
        // mock's ListInhibitors.
        const QDBusMessage reply = bus.call(qz::test::mockMethod(
            kLogind, kManagerPath, QStringLiteral("AddMethod"),
            {kManager, QStringLiteral("ListInhibitors"), QString(), out, code}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    int listings() {
        int n = 0;
        for (const auto& call : qz::test::mockCalls(bus, kLogind, kManagerPath))
            n += call.method == QLatin1String("ListInhibitors");
        return n;
    }

    QDBusConnection bus{QString()};
};

QStringList whoOf(const BlockerAnswer& answer) {
    QStringList who;
    for (const Blocker& b : answer.blockers)
        who << b.who;
    return who;
}

TEST_F(LogindBlockersTest, OtherProgramsBlockLocksAreNamedForTheActionsTheyHoldOff) {
    const HeldLock backup("shutdown", "Backup", "copying files", "block");
    const HeldLock editor("sleep", "Editor", "saving", "delay");
    const HeldLock keys("handle-power-key:handle-lid-switch", "Desktop", "keys", "block");
    const HeldLock player("sleep:idle", "Player", "playing", "block");
    ASSERT_TRUE(backup.held() && editor.held() && keys.held() && player.held());

    // Backup's shutdown block answers Shutdown and Restart, Player's sleep:idle block answers
    // Suspend and Hibernate; Editor's delay lock and the key-handling lock answer none.
    const BlockerAnswer shutdown = ask(PowerAction::Shutdown);
    EXPECT_TRUE(shutdown.error.isEmpty()) << qPrintable(shutdown.error);
    ASSERT_EQ(shutdown.blockers.size(), 1u);
    EXPECT_EQ(shutdown.blockers[0], (Blocker{"Backup", "copying files", kMockPid, kMockUid}));
    EXPECT_EQ(whoOf(ask(PowerAction::Restart)), QStringList{"Backup"});
    EXPECT_EQ(whoOf(ask(PowerAction::Suspend)), QStringList{"Player"});
    EXPECT_EQ(whoOf(ask(PowerAction::Hibernate)), QStringList{"Player"});

    // Locking and signing out are held off by no lock: logind is not even asked.
    const int asked = listings();
    EXPECT_EQ(ask(PowerAction::Lock).blockers.size(), 0u);
    EXPECT_EQ(ask(PowerAction::Signout).blockers.size(), 0u);
    EXPECT_EQ(listings(), asked);
}

TEST_F(LogindBlockersTest, AnEndedProgramsLockIsNoLongerNamed) {
    {
        const HeldLock backup("shutdown", "Backup", "copying files", "block");
        ASSERT_TRUE(backup.held());
        EXPECT_EQ(whoOf(ask(PowerAction::Shutdown)), QStringList{"Backup"});
    }
    // Polled, since logind drops the lock only after the helper has ended.
    QTRY_VERIFY_WITH_TIMEOUT(ask(PowerAction::Shutdown).blockers.empty(), 5000);
}

TEST_F(LogindBlockersTest, TheProgramsOwnLocksAreLeftOut) {
    const qint64 own = QCoreApplication::applicationPid();
    listInhibitorsAnswers(QStringLiteral("a(ssssuu)"),
                          QStringLiteral("ret = [('shutdown', 'QZ', 'armed', 'block', 1000, %1), "
                                         "('shutdown', 'Backup', 'copying', 'block', 1000, 7)]")
                              .arg(own));
    // The entry with this process's pid is left out; Backup, with pid 7, stays.
    EXPECT_EQ(whoOf(ask(PowerAction::Shutdown)), QStringList{"Backup"});
}

TEST_F(LogindBlockersTest, HundredsOfLocksWithLongOddTextsComeBackShortAndClean) {
    // 300 locks, each text 10 kB: pairs, controls, overrides, letters under piles of marks.
    listInhibitorsAnswers(
        QStringLiteral("a(ssssuu)"),
        QStringLiteral(
            "odd = ('W\\u0301\\u0301\\u0301\\u0301\\u0301\\u0301 \\U0001F4BE\\u202e\\x01\\t\\n' "
            "* 1000)[:10000]\n"
            "ret = []\n"
            "for i in range(300):\n"
            "    ret.append(('shutdown', odd + str(i), odd, 'block', 1000, 1000 + i))"));
    QElapsedTimer took;
    took.start();
    const BlockerAnswer answer = ask(PowerAction::Shutdown);
    const qint64 ms = took.elapsed();
    ASSERT_EQ(answer.blockers.size(), 300u) << qPrintable(answer.error);
    for (const Blocker& b : answer.blockers) {
        for (const QString& text : {b.who, b.why}) {
            // Each text is cut to kBlockerTextMax with a trailing ellipsis and keeps no control or
            // format character.
            EXPECT_LE(text.size(), kBlockerTextMax);
            EXPECT_TRUE(text.endsWith(QChar(0x2026)));
            for (QChar c : text) {
                EXPECT_NE(c.category(), QChar::Other_Control);
                EXPECT_NE(c.category(), QChar::Other_Format);
            }
        }
    }
    // The lambda stands for translations: only BlockedByAndOthers has text, so the line names the
    // first blocker and counts the other 299.
    const QString line = blockerLine(answer.blockers, [](MessageId id) {
        return id == MessageId::BlockedByAndOthers ? QStringLiteral("Blocked by %1 and %2 others")
                                                   : QString();
    });
    EXPECT_LE(line.size(), kBlockerLineMax);
    EXPECT_TRUE(line.endsWith(" and 299 others")) << qPrintable(line);
    std::cout << "300 locks of 2 x 10 kB listed by the mock and cleaned in " << ms << " ms\n";
}

TEST_F(LogindBlockersTest, AnAnswerOfAnotherTypeOrAnErrorIsReportedNotGuessed) {
    listInhibitorsAnswers(QStringLiteral("s"), QStringLiteral("ret = 'shutdown'"));
    BlockerAnswer answer = ask(PowerAction::Shutdown);
    EXPECT_TRUE(answer.blockers.empty());
    // A foreign answer type is reported by its signature rather than read as an empty list.
    EXPECT_EQ(answer.error, "ListInhibitors: an answer of type s");

    listInhibitorsAnswers(QStringLiteral("a(ssssuu)"),
                          QStringLiteral("raise dbus.exceptions.DBusException('Not now', "
                                         "name='org.freedesktop.DBus.Error.AccessDenied')"));
    answer = ask(PowerAction::Suspend);
    EXPECT_TRUE(answer.blockers.empty());
    // A bus error is reported as its message followed by its name in parentheses.
    EXPECT_EQ(answer.error, "ListInhibitors: Not now (org.freedesktop.DBus.Error.AccessDenied)");
}

TEST_F(LogindBlockersTest, NoAnswerOnceTheAskerIsGone) {
    const HeldLock backup("shutdown", "Backup", "copying files", "block");
    bool answered = false;
    auto context = std::make_unique<QObject>();
    // Both callbacks are tied to the context, and destroying it before the event loop runs stops
    // both, the Lock question too, which needs no logind.
    askBlockers(PowerAction::Shutdown, context.get(),
                [&](const BlockerAnswer&) { answered = true; });
    askBlockers(PowerAction::Lock, context.get(), [&](const BlockerAnswer&) { answered = true; });
    context.reset();
    QTest::qWait(500);
    EXPECT_FALSE(answered);
}

} // namespace
