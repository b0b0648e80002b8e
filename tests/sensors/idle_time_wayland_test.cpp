#include "sensors/idle_from_notices.h"
#include "sensors/idle_time.h"
#include "sensors/idle_time_wayland.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace qz;

namespace {

TEST(IdleFromNotices, CountsFromTheNoticeLessItsTimeout) {
    IdleFromNotices idle(1000);
    const struct {
        const char* step;
        char notice; // 'i' idle, 'r' resumed, 0 none
        std::int64_t atMs;
        std::uint32_t seconds;
    } steps[] = {
        {"active before any notice", 0, 50'000, 0},
        {"idle notice: a second without input already", 'i', 60'000, 1},
        {"still idle, not yet a whole second more", 0, 60'999, 1},
        {"two whole seconds", 0, 61'000, 2},
        {"an hour on", 0, 60'000 - 1000 + 3'600'000, 3600},
        {"input again", 'r', 3'700'000, 0},
        {"no notice since the input", 0, 3'800'000, 0},
        {"idle again later: counted from the new notice only", 'i', 4'000'000, 1},
        {"a clock reading before the idle start", 0, 3'000'000, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.notice == 'i')
            idle.idled(s.atMs);
        else if (s.notice == 'r')
            idle.resumed();
        EXPECT_EQ(idle.idleSeconds(s.atMs), s.seconds);
    }
}

// A stand-in compositor (fake_compositor) in a private folder, for one case.
class FakeCompositor {
public:
    explicit FakeCompositor(const QStringList& offers) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QZ_FAKE_COMPOSITOR), offers);
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(5000))
            return;
        const QString name = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (!name.isEmpty())
            m_socket = m_dir.filePath(name);
    }
    ~FakeCompositor() { quit(); }

    // Absolute, as WAYLAND_DISPLAY takes it; empty when the compositor did not start.
    QString socket() const { return m_socket; }

    // The next line the compositor prints, within a few seconds.
    QString nextLine() {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return {};
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    // Sends a notice and waits until it is on the wire (past the reports before it).
    bool send(const char* notice) {
        m_process.write(QByteArray(notice) + '\n');
        for (QString line = nextLine(); !line.isEmpty(); line = nextLine()) {
            if (line == QStringLiteral("sent ") + QLatin1String(notice))
                return true;
        }
        return false;
    }

    // Stops the compositor where it stands (it keeps its socket), and lets it go on.
    void freeze(bool frozen) {
        ::kill(static_cast<pid_t>(m_process.processId()), frozen ? SIGSTOP : SIGCONT);
    }

    void quit() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        freeze(false);
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
};

class WaylandIdle : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("WAYLAND_DISPLAY");
        m_hadDisplay = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        if (m_hadDisplay)
            qputenv("WAYLAND_DISPLAY", m_saved);
        else
            qunsetenv("WAYLAND_DISPLAY");
    }
    static void useCompositor(const QString& socket) {
        qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
    }

private:
    QByteArray m_saved;
    bool m_hadDisplay = false;
};

// The newer protocol wherever it is offered, the older where it is alone: each counts from
// its notices, and input sets the count back to 0.
TEST_F(WaylandIdle, CountsFromEitherProtocolsNotices) {
    const struct {
        QStringList offers;
        const char* asked; // what the compositor sees asked for
    } cases[] = {
        {{"seat", "kwin", "ext"}, "ext 1000"},
        {{"seat", "kwin"}, "kwin 1000"},
        {{"ext", "seat"}, "ext 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offers.join(u' ').toStdString());
        FakeCompositor compositor(c.offers);
        ASSERT_FALSE(compositor.socket().isEmpty());
        useCompositor(compositor.socket());
        std::string why;
        auto idle = createWaylandIdleTime(why);
        ASSERT_TRUE(idle) << why;
        EXPECT_TRUE(idle->measurable());
        EXPECT_EQ(compositor.nextLine(), QLatin1String(c.asked));
        EXPECT_EQ(idle->idleSeconds(), 0u);

        ASSERT_TRUE(compositor.send("idle"));
        QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 1u, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 2u, 3000);
        ASSERT_TRUE(compositor.send("resume"));
        QTRY_COMPARE_WITH_TIMEOUT(idle->idleSeconds(), 0u, 3000);
    }
}

// The notices are read from Qt's event loop as they come, not only when the count is asked
// for: read late, the idle start would be counted from the reading.
TEST_F(WaylandIdle, NoticesAreReadAsTheyCome) {
    FakeCompositor compositor({"seat", "ext"});
    ASSERT_FALSE(compositor.socket().isEmpty());
    useCompositor(compositor.socket());
    std::string why;
    auto idle = createWaylandIdleTime(why);
    ASSERT_TRUE(idle) << why;
    ASSERT_TRUE(compositor.send("idle"));
    QTest::qWait(1500);
    EXPECT_GE(idle->idleSeconds(), 2u);
}

TEST_F(WaylandIdle, RefusedWithTheReasonWhereNothingCanMeasure) {
    const struct {
        QStringList offers;
        const char* why;
    } cases[] = {
        {{"seat"}, "neither ext-idle-notify-v1 nor org_kde_kwin_idle"},
        {{"ext", "kwin"}, "no seat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offers.join(u' ').toStdString());
        FakeCompositor compositor(c.offers);
        ASSERT_FALSE(compositor.socket().isEmpty());
        useCompositor(compositor.socket());
        std::string why;
        EXPECT_FALSE(createWaylandIdleTime(why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    {
        // One that hangs: given up after a while, so that the window does not hang with it.
        FakeCompositor compositor({"seat", "ext"});
        ASSERT_FALSE(compositor.socket().isEmpty());
        useCompositor(compositor.socket());
        compositor.freeze(true);
        QElapsedTimer waited;
        waited.start();
        std::string why;
        EXPECT_FALSE(createWaylandIdleTime(why));
        EXPECT_LT(waited.elapsed(), 4000);
        EXPECT_NE(why.find("did not answer"), std::string::npos) << why;
    }
    QTemporaryDir empty;
    useCompositor(empty.filePath(QStringLiteral("wayland-none")));
    std::string why;
    EXPECT_FALSE(createWaylandIdleTime(why));
    EXPECT_NE(why.find("no Wayland compositor answers"), std::string::npos) << why;
}

// A compositor gone away: the user counts as active, and a new idle task is refused.
TEST_F(WaylandIdle, ALostConnectionCountsAsActive) {
    FakeCompositor compositor({"seat", "kwin"});
    ASSERT_FALSE(compositor.socket().isEmpty());
    useCompositor(compositor.socket());
    std::string why;
    auto idle = createWaylandIdleTime(why);
    ASSERT_TRUE(idle) << why;
    ASSERT_TRUE(compositor.send("idle"));
    QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 1u, 3000);
    compositor.quit();
    QTRY_VERIFY_WITH_TIMEOUT(!idle->measurable(), 3000);
    EXPECT_EQ(idle->idleSeconds(), 0u);
    EXPECT_NE(idle->whyNotMeasurable().find("lost"), std::string::npos);
}

// Run through with_mocks.py: a private session bus with no idle monitor on it.
TEST_F(WaylandIdle, FactoryAsksTheCompositorFirstThenSaysWhatWasMissing) {
    ASSERT_FALSE(qgetenv("QZ_MOCK_SESSION_BUS").isEmpty()) << "run through with_mocks.py";
    qunsetenv("DISPLAY");
    {
        FakeCompositor compositor({"seat", "kwin"});
        ASSERT_FALSE(compositor.socket().isEmpty());
        useCompositor(compositor.socket());
        auto idle = createIdleTime();
        ASSERT_TRUE(idle->measurable());
        EXPECT_EQ(compositor.nextLine(), QStringLiteral("kwin 1000"));
        ASSERT_TRUE(compositor.send("idle"));
        QTRY_VERIFY_WITH_TIMEOUT(idle->idleSeconds() >= 1u, 3000);
    }
    FakeCompositor bare({"seat"});
    ASSERT_FALSE(bare.socket().isEmpty());
    useCompositor(bare.socket());
    auto idle = createIdleTime();
    EXPECT_FALSE(idle->measurable());
    EXPECT_EQ(idle->idleSeconds(), 0u);
    const std::string why = idle->whyNotMeasurable();
    EXPECT_NE(why.find("org_kde_kwin_idle"), std::string::npos) << why;
    EXPECT_NE(why.find("org.gnome.Mutter.IdleMonitor"), std::string::npos) << why;
}

} // namespace
