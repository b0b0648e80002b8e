/*
 * Drives the desktop keep-awake object against a mocked logind on a private system bus and a
 * mocked inhibit portal on the session bus, checking which means it settles on and what each
 * service was asked. SetUp connects to both buses, builds the object and spies on its refused and
 * aboutToSleep signals; each case then starts only the services it needs, so the object must
 * notice services that appear, vanish or fail. locks() reads logind's own list and callsNamed()
 * reads the calls the mocks recorded, so the checks look at the services' side as well as the
 * object's state. The portal's Inhibit is Python code injected into the mock, so each case chooses
 * how the portal answers.
 */
#include "awake/desktop_keep_awake.h"
#include "support/mock_bus.h"
#include "support/mock_service.h"

#include <QDBusArgument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qz;
using qz::test::MockCall;
using qz::test::MockService;

namespace {

// logind's bus name, object path and manager interface, used to start the mock, to read its locks
// and to reach its AddMethod and EmitSignal.
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// Every hold passes these two texts, and kOurLock expects them back unchanged in logind's list, so
// changing one changes what every case expects.
const QString kWho = QStringLiteral("QZ test");
const QString kWhy = QStringLiteral("Shutdown at 22:00");

// A portal whose Inhibit hands out a request object at the path its handle_token names, which
// records its Close and, with `then`, reports what the desktop's backend did.
QString portalGrants(const QString& sender, const QString& then = {}) {
    // Runs inside the mock's Inhibit, where args[2] is the options map the program sent, so the
    // request path ends in the program's own handle_token and a case can rebuild it from the
    // recorded options; `then` is appended so its code can use ret and objects[ret].
    return QStringLiteral("ret = dbus.ObjectPath('/org/freedesktop/portal/desktop/request/%1/' + "
                          "args[2]['handle_token'])\n"
                          "self.AddObject(ret, 'org.freedesktop.portal.Request', {}, "
                          "[('Close', '', '', '')])\n")
               .arg(sender) +
           then;
}
// The backend's failure, reported before or after the portal answers.
const QString kFailsAtOnce =
    QStringLiteral("objects[ret].EmitSignal('org.freedesktop.portal.Request', 'Response', "
                   "'ua{sv}', [dbus.UInt32(2), dbus.Dictionary({}, signature='sv')])");
// GLib calls the lambda after 100 ms; the default argument fixes the request object when the
// timeout is set, and `and False` makes the call's result falsy so GLib does not run it again.
const QString kFailsAfterwards =
    QStringLiteral("from gi.repository import GLib\n"
                   "GLib.timeout_add(100, lambda o=objects[ret]: o.EmitSignal("
                   "'org.freedesktop.portal.Request', 'Response', 'ua{sv}', "
                   "[dbus.UInt32(2), dbus.Dictionary({}, signature='sv')]) and False)");
// Raising in Inhibit makes the portal answer the call with an AccessDenied error in place of a
// request path.
const QString kPortalRefuses = QStringLiteral("raise dbus.exceptions.DBusException('Not allowed', "
                                              "name='org.freedesktop.DBus.Error.AccessDenied')");

// One lock as the mocked logind lists it.
struct Lock {
    // The four texts in ListInhibitors order; uid and pid are left out so comparisons do not
    // depend on the mock's process.
    QString what, who, why, mode;
    friend bool operator==(const Lock&, const Lock&) = default;
};

// gtest calls this to print a Lock in a failed comparison, as what|who|why|mode.
void PrintTo(const Lock& l, std::ostream* os) {
    *os << qPrintable(l.what + "|" + l.who + "|" + l.why + "|" + l.mode);
}

// The portal and logind come and go as each case starts and stops them; the buses are the
// wrapper's private ones, with nothing on them at first.
class KeepAwakeTest : public ::testing::Test {
protected:
    // An ASSERT here ends the case; its message names the wrapper that provides the private buses.
    void SetUp() override {
        ASSERT_TRUE(qz::test::onPrivateSystemBus()) << "run through tests/support/with_mocks.py";
        system = QDBusConnection::systemBus();
        session = QDBusConnection::sessionBus();
        ASSERT_TRUE(system.isConnected());
        ASSERT_TRUE(session.isConnected());
        awake = createKeepAwake();
        // The spies are made right after the object, so they see signals from its first hold on.
        refused = std::make_unique<QSignalSpy>(awake.get(), &KeepAwake::refused);
        sleeping = std::make_unique<QSignalSpy>(awake.get(), &KeepAwake::aboutToSleep);
    }
    // Spies go before the object they watch, and the object goes here, before the fixture's own
    // members are destroyed.
    void TearDown() override {
        refused.reset();
        sleeping.reset();
        awake.reset();
    }

    void startLogind() {
        // Made once and reused: a later call restarts the same mock, which the restart and
        // repeated cases rely on; "-t logind" loads the mock's logind template.
        if (!logind)
            logind = std::make_unique<MockService>(system, kLogind,
                                                   QStringList{QStringLiteral("--system"),
                                                               QStringLiteral("-t"),
                                                               QStringLiteral("logind")});
        ASSERT_TRUE(logind->start());
    }

    void startPortal(const QString& inhibitCode) {
        // A fresh portal each call, replacing any earlier one; its Inhibit takes sua{sv}, returns
        // an object path and runs inhibitCode.
        portal =
            std::make_unique<MockService>(session, portal::kService,
                                          QStringList{QStringLiteral("--session"), portal::kService,
                                                      portal::kPath, portal::kInhibit});
        ASSERT_TRUE(portal->start());
        const QDBusMessage reply = session.call(
            qz::test::mockMethod(portal::kService, portal::kPath, QStringLiteral("AddMethod"),
                                 {portal::kInhibit, QStringLiteral("Inhibit"),
                                  QStringLiteral("sua{sv}"), QStringLiteral("o"), inhibitCode}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    std::vector<Lock> locks() {
        const QDBusMessage reply = system.call(QDBusMessage::createMethodCall(
            kLogind, kManagerPath, kManager, QStringLiteral("ListInhibitors")));
        std::vector<Lock> found;
        // Any error reply, such as no logind running, reads as no locks.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return found;
        const auto arg = reply.arguments().constFirst().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            Lock lock;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            // uid and pid must still be read to move past them in the structure, but are dropped.
            arg >> lock.what >> lock.who >> lock.why >> lock.mode >> uid >> pid;
            arg.endStructure();
            found.push_back(lock);
        }
        arg.endArray();
        return found;
    }

    std::vector<MockCall> callsNamed(QDBusConnection bus, const QString& service,
                                     const QString& path, const QString& method) {
        std::vector<MockCall> found;
        for (const MockCall& c : qz::test::mockCalls(bus, service, path)) {
            if (c.method == method)
                found.push_back(c);
        }
        return found;
    }

    void prepareForSleep(bool start) {
        // Has the mock emit PrepareForSleep with one boolean argument, passed as a variant inside
        // the argument list.
        const QDBusMessage reply = system.call(
            qz::test::mockMethod(kLogind, kManagerPath, QStringLiteral("EmitSignal"),
                                 {kManager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                  QVariantList{QVariant::fromValue(QDBusVariant(start))}}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // This connection's name as the portal writes it in request paths.
    QString sender() const {
        // The unique name without its colon and with dots as underscores, e.g. ":1.42" gives
        // "1_42".
        QString name = session.baseService().mid(1);
        return name.replace('.', '_');
    }

    bool meansIs(KeepAwake::Means means) {
        // Runs the event loop while it waits, so asynchronous answers arrive; false after 5 s
        // without a match.
        return QTest::qWaitFor([&] { return awake->means() == means; }, 5000);
    }

    const std::vector<Lock> kOurLock{{"sleep", kWho, kWhy, "delay"}};

    // Not connected until SetUp assigns the real buses.
    QDBusConnection system{QString()};
    QDBusConnection session{QString()};
    // Declared before the object under test, so that it goes first.
    std::unique_ptr<MockService> logind;
    std::unique_ptr<MockService> portal;
    std::unique_ptr<KeepAwake> awake;
    std::unique_ptr<QSignalSpy> refused;
    std::unique_ptr<QSignalSpy> sleeping;
};

TEST_F(KeepAwakeTest, WithoutAPortalLogindsSleepDelayLockIsHeldExactlyWhileHeld) {
    startLogind();
    EXPECT_FALSE(awake->held());
    awake->hold(kWho, kWhy);
    EXPECT_TRUE(awake->held());
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    // Exactly logind's types: the mock would take others that logind refuses.
    const auto asked = callsNamed(system, kLogind, kManagerPath, QStringLiteral("Inhibit"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].signature, QLatin1String("ssss"));

    awake->release();
    EXPECT_FALSE(awake->held());
    EXPECT_EQ(awake->means(), KeepAwake::Means::None);
    // Polled, since the lock is dropped on logind's side only after the release reaches it.
    QTRY_VERIFY_WITH_TIMEOUT(locks().empty(), 5000);
    // Nothing takes it again behind the caller's back.
    QTest::qWait(DesktopKeepAwake::kRetakeDelayMs + 500);
    EXPECT_TRUE(locks().empty());
    EXPECT_EQ(callsNamed(system, kLogind, kManagerPath, QStringLiteral("Inhibit")).size(), 1u);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, APortalThatAnswersIsAskedForSuspendOnlyAndLogindIsNot) {
    startLogind();
    startPortal(portalGrants(sender()));
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::Desktop));

    const auto asked = callsNamed(session, portal::kService, portal::kPath, "Inhibit");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].signature, QLatin1String("sua{sv}"));
    // An empty window identifier.
    EXPECT_EQ(asked[0].args[0], QString());
    // Suspend (4) alone: not idle (8), so the session still becomes idle.
    EXPECT_EQ(asked[0].args[1], QVariant(4u));
    QVariantMap options;
    // The options map arrives as a QDBusArgument and must be demarshalled before it can be read.
    asked[0].args[2].value<QDBusArgument>() >> options;
    EXPECT_EQ(options.value("reason"), kWhy);
    const QString request = "/org/freedesktop/portal/desktop/request/" + sender() + "/" +
                            options.value("handle_token").toString();
    // While the portal holds, logind is neither asked nor holding anything, and the request stays
    // open.
    EXPECT_TRUE(callsNamed(system, kLogind, kManagerPath, "Inhibit").empty());
    EXPECT_TRUE(locks().empty());
    EXPECT_TRUE(callsNamed(session, portal::kService, request, "Close").empty());

    awake->release();
    // Release closes the request object the portal handed out, which the mock records.
    QTRY_COMPARE_WITH_TIMEOUT(callsNamed(session, portal::kService, request, "Close").size(),
                              size_t(1), 5000);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, APortalThatGoesAwayLeavesItToLogind) {
    startLogind();
    startPortal(portalGrants(sender()));
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::Desktop));
    ASSERT_TRUE(portal->stop());
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, APortalThatRefusesLeavesItToLogind) {
    startLogind();
    startPortal(kPortalRefuses);
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, APortalWhoseBackendFailsLeavesItToLogind) {
    // Both failure timings run in one case; each round releases, drops the portal and stops
    // logind, so the next round starts with nothing running and startLogind restarts the same
    // mock.
    for (const QString& fails : {kFailsAtOnce, kFailsAfterwards}) {
        SCOPED_TRACE(fails.toStdString());
        startLogind();
        startPortal(portalGrants(sender(), fails));
        awake->hold(kWho, kWhy);
        ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
        EXPECT_EQ(locks(), kOurLock);
        EXPECT_EQ(callsNamed(session, portal::kService, portal::kPath, "Inhibit").size(), 1u);
        EXPECT_EQ(refused->count(), 0);
        awake->release();
        QTRY_VERIFY_WITH_TIMEOUT(locks().empty(), 5000);
        portal.reset();
        ASSERT_TRUE(logind->stop());
    }
}

TEST_F(KeepAwakeTest, WithNeitherTheHoldIsRefusedOnceAndTakenWhenLogindComes) {
    awake->hold(kWho, kWhy);
    // With no service at all the refusal names both attempts and ends with the bus error's name,
    // while held() stays true so the object keeps trying.
    ASSERT_TRUE(refused->wait(5000));
    EXPECT_TRUE(awake->held());
    EXPECT_EQ(awake->means(), KeepAwake::Means::None);
    const QString words = refused->at(0).at(0).toString();
    EXPECT_TRUE(words.contains("org.freedesktop.portal.Inhibit")) << qPrintable(words);
    EXPECT_TRUE(words.contains("org.freedesktop.login1")) << qPrintable(words);
    EXPECT_TRUE(words.endsWith("(org.freedesktop.DBus.Error.ServiceUnknown)")) << qPrintable(words);

    startLogind();
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    // logind appearing later is used without a second refusal.
    EXPECT_EQ(refused->count(), 1);
}

TEST_F(KeepAwakeTest, WithoutAnyBusTheHoldIsRefused) {
    // A connection looked up by a name never connected, so neither bus is usable; the refusal text
    // is compared whole.
    const auto none = [] { return QDBusConnection(QStringLiteral("qz-no-bus")); };
    DesktopKeepAwake alone(none, none);
    QSignalSpy refusals(&alone, &KeepAwake::refused);
    alone.hold(kWho, kWhy);
    ASSERT_TRUE(refusals.wait(5000));
    EXPECT_EQ(refusals.at(0).at(0).toString(), "org.freedesktop.portal.Inhibit: no session bus; "
                                               "org.freedesktop.login1 Inhibit: no system bus");
    EXPECT_EQ(alone.means(), KeepAwake::Means::None);
}

TEST_F(KeepAwakeTest, ARestartedLogindIsAskedAgainWithoutAWord) {
    startLogind();
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));

    ASSERT_TRUE(logind->stop());
    ASSERT_TRUE(meansIs(KeepAwake::Means::None));
    startLogind(); // a new logind that knows no locks
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    QTest::qWait(DesktopKeepAwake::kRetakeDelayMs + 500);
    EXPECT_EQ(locks(), kOurLock);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, ALockLogindLetsGoOfIsTakenAgain) {
    startLogind();
    // A logind whose locks are pipes it can close at will: the program sees its end break.
    const auto replace = [&](const QString& name, const QString& in, const QString& out,
                             const QString& code) {
        const QDBusMessage reply = system.call(qz::test::mockMethod(
            kLogind, kManagerPath, QStringLiteral("AddMethod"), {kManager, name, in, out, code}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    };
    // The mock keeps each pipe's read end and hands out the write end, closing its own copy, so
    // the program's descriptor is the only writer; DropLocks closes the read ends and the
    // program's end breaks.
    replace("Inhibit", "ssss", "h",
            "import os\n"
            "r, w = os.pipe()\n"
            "self.kept = getattr(self, 'kept', []) + [r]\n"
            "ret = dbus.types.UnixFd(w)\n"
            "os.close(w)");
    replace("DropLocks", "", "",
            "import os\n"
            "for r in getattr(self, 'kept', []):\n"
            "    os.close(r)\n"
            "self.kept = []");
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));

    ASSERT_EQ(system
                  .call(QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager,
                                                       QStringLiteral("DropLocks")))
                  .type(),
              QDBusMessage::ReplyMessage);
    // First the lost lock is noticed, then it is taken again by a second Inhibit call.
    ASSERT_TRUE(meansIs(KeepAwake::Means::None));
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(callsNamed(system, kLogind, kManagerPath, "Inhibit").size(), 2u);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, SleepIsHeardAndTheLockLetGoForItAndTakenOnWaking) {
    startLogind();
    // Sent before any hold, it must not raise aboutToSleep.
    prepareForSleep(true); // not held: nothing to hear
    awake->hold(kWho, kWhy);
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(sleeping->count(), 0);

    prepareForSleep(true);
    ASSERT_TRUE(sleeping->wait(5000));
    // Held off no longer than the handlers took.
    ASSERT_TRUE(meansIs(KeepAwake::Means::None));
    QTRY_VERIFY_WITH_TIMEOUT(locks().empty(), 5000);
    // Still held across sleep, so waking takes the lock again without a new hold.
    EXPECT_TRUE(awake->held());

    prepareForSleep(false);
    ASSERT_TRUE(meansIs(KeepAwake::Means::SleepDelay));
    EXPECT_EQ(locks(), kOurLock);
    // The waking signal raises no second aboutToSleep.
    EXPECT_EQ(sleeping->count(), 1);
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(KeepAwakeTest, AReleaseBeforeLogindAnswersLeavesNoLock) {
    startLogind();
    // logind takes its time over the lock, so that the release comes before its answer.
    const QDBusMessage slow = system.call(qz::test::mockMethod(
        kLogind, kManagerPath, QStringLiteral("AddMethod"),
        {kManager, QStringLiteral("Inhibit"), QStringLiteral("ssss"), QStringLiteral("h"),
         QStringLiteral("import time, dbusmock.templates.logind as template\n"
                        "time.sleep(0.5)\n"
                        "ret = template.Inhibit(self, *args)")}));
    ASSERT_EQ(slow.type(), QDBusMessage::ReplyMessage) << slow.errorMessage().toStdString();
    awake->hold(kWho, kWhy);
    // Each look blocks without running the event loop until the mock has answered it.
    QTRY_COMPARE_WITH_TIMEOUT(callsNamed(system, kLogind, kManagerPath, "Inhibit").size(),
                              size_t(1), 5000);
    // logind's answer has arrived by now, so the lock is listed before the release.
    ASSERT_EQ(locks(), kOurLock);
    awake->release();
    QTRY_VERIFY_WITH_TIMEOUT(locks().empty(), 5000);
    EXPECT_EQ(awake->means(), KeepAwake::Means::None);
}

} // namespace
