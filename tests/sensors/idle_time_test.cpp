/*
 * Tests the idle-seconds counters: the X11 counter against a private X server driven by xdotool,
 * the D-Bus counter against python-dbusmock monitors on a private session bus, and the factory's
 * choice between them by XDG_SESSION_TYPE. The fixture starts one mock per test, waits until its
 * name is owned on the bus, then adds a single method returning a fixed value, and TearDown stops
 * it again. The tests depend on the environment the wrapper script sets up: DISPLAY for the X11
 * cases, QZ_MOCK_SESSION_BUS for the D-Bus ones.
 */
#include "sensors/idle_time.h"
#include "sensors/idle_time_dbus.h"
#include "sensors/idle_time_x11.h"
#include "support/mock_bus.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace qz;

namespace {

// QProcess::execute blocks until xdotool exits; a start failure or crash returns a negative code,
// so anything but exit code 0 counts as failure.
bool runXdotool(const QStringList& args) {
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// Runs under with_mocks.py --xvfb: a private X server with MIT-SCREEN-SAVER.
TEST(IdleTimeX11, CountsWholeSecondsAndInputResetsIt) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run through tests/support/with_mocks.py --xvfb";
    auto idle = createX11IdleTime();
    ASSERT_TRUE(idle);

    ASSERT_TRUE(
        runXdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    // Read straight after the input, before a whole second has passed, so the count must still be
    // 0.
    EXPECT_EQ(idle->idleSeconds(), 0u);
    // QTRY polls while spinning the event loop, for up to 4 seconds, until a whole second of no
    // input shows.
    QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 1u, 4000);

    ASSERT_TRUE(runXdotool({QStringLiteral("key"), QStringLiteral("shift")}));
    // A key press resets the count just as pointer movement does; the move that follows checks the
    // reset again from a nonzero state.
    EXPECT_EQ(idle->idleSeconds(), 0u);
    ASSERT_TRUE(
        runXdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")}));
    EXPECT_EQ(idle->idleSeconds(), 0u);
}

TEST(IdleTimeX11, FactoryPicksTheX11CounterOutsideWayland) {
    // Without a session type the factory must not take the Wayland path, so the returned counter
    // follows the X server's input.
    qunsetenv("XDG_SESSION_TYPE");
    auto idle = createIdleTime();
    ASSERT_TRUE(idle);
    ASSERT_TRUE(runXdotool({QStringLiteral("key"), QStringLiteral("shift")}));
    QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 1u, 4000);
}

// A session-bus idle monitor started by the test itself on the wrapper's private session bus.
class IdleMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("QZ_MOCK_SESSION_BUS").isEmpty());
        bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected());
    }
    void TearDown() override {
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            mock.waitForFinished(3000);
        }
    }

    void startMonitor(const QString& service, const QString& path, const QString& method,
                      const QString& type, const QString& value) {
        // dbusmock takes the bus name, the object path and the interface; the interface is given
        // the same name as the service.
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                    service, path, service});
        ASSERT_TRUE(mock.waitForStarted());
        // Blocks for up to 10 seconds until the mock owns the name; without it, AddMethod could be
        // sent before the service exists.
        ASSERT_EQ(QProcess::execute(QStringLiteral("gdbus"),
                                    {QStringLiteral("wait"), QStringLiteral("--session"),
                                     QStringLiteral("--timeout"), QStringLiteral("10"), service}),
                  0);
        // AddMethod's arguments are the interface, the method name, an empty input signature, the
        // output signature and the Python body that sets the reply.
        const QDBusMessage reply = bus.call(qz::test::mockMethod(
            service, path, QStringLiteral("AddMethod"),
            {service, method, QString(), type, QStringLiteral("ret = ") + value}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // An empty connection name only fills the member until SetUp assigns the session bus.
    QDBusConnection bus{QString()};
    QProcess mock;
};

TEST_F(IdleMonitorTest, ReadsMutterMillisecondsAsWholeSeconds) {
    startMonitor(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                 QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                 QStringLiteral("GetIdletime"), QStringLiteral("t"), QStringLiteral("4999"));
    auto idle = createDBusIdleTime(bus);
    ASSERT_TRUE(idle);
    // 4999 milliseconds give 4, not 5: the count is cut down to whole seconds, not rounded.
    EXPECT_EQ(idle->idleSeconds(), 4u);
}

TEST_F(IdleMonitorTest, FallsBackToTheScreenSaverInterface) {
    startMonitor(QStringLiteral("org.freedesktop.ScreenSaver"),
                 QStringLiteral("/org/freedesktop/ScreenSaver"),
                 QStringLiteral("GetSessionIdleTime"), QStringLiteral("u"), QStringLiteral("999"));
    auto idle = createDBusIdleTime(bus);
    ASSERT_TRUE(idle);
    // 999 gives 0, so this interface's value is also cut down from milliseconds to whole seconds.
    EXPECT_EQ(idle->idleSeconds(), 0u);
}

TEST_F(IdleMonitorTest, WaylandWithoutAnyMonitorCountsTheUserAsActive) {
    // No mock is started in this test, so no monitor answers and the D-Bus factory returns
    // nothing.
    EXPECT_FALSE(createDBusIdleTime(bus));
    qputenv("XDG_SESSION_TYPE", "wayland");
    auto idle = createIdleTime();
    // Unset at once so the session type cannot leak into the tests that follow.
    qunsetenv("XDG_SESSION_TYPE");
    ASSERT_TRUE(idle);
    // Even with an X server that has been idle for a while: its counter misses Wayland input.
    QTest::qWait(1100);
    // Over a second has passed, yet the count stays 0: with no way to measure on Wayland the user
    // is counted as active.
    EXPECT_EQ(idle->idleSeconds(), 0u);
}

} // namespace
