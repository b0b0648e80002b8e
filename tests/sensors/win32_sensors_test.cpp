// The Windows sensors as far as Wine implements them: the processor's times, the network's
// table, and a process followed through its handle.
#include "sensors/activity_sensor.h"
#include "sensors/process_watch.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace qz {
namespace {

TEST(Win32Sensors, ProcessorGivesAShareFromItsSecondSample) {
    const std::unique_ptr<ActivitySensor> processor = createActivitySensor(Activity::Processor);
    ASSERT_TRUE(processor);
    EXPECT_FALSE(processor->sample()); // no earlier counters
    QThread::msleep(300);
    const std::optional<double> share = processor->sample();
    ASSERT_TRUE(share);
    EXPECT_GE(*share, 0.0);
    EXPECT_LE(*share, 100.0);
}

TEST(Win32Sensors, NetworkRateIsNeverNegative) {
    // Wine lists the host's interfaces or none; either way a rate is never below zero.
    const std::unique_ptr<ActivitySensor> network = createActivitySensor(Activity::Network);
    if (!network)
        GTEST_SKIP() << "no network interface table here";
    network->sample();
    QThread::msleep(200);
    if (const std::optional<double> rate = network->sample()) {
        EXPECT_GE(*rate, 0.0);
    }
}

// A command interpreter that waits on its open standard input until the test ends it.
struct Child {
    QProcess process;
    Child() {
        process.start(QStringLiteral("cmd.exe"), {QStringLiteral("/k")});
        process.waitForStarted(10'000);
    }
    ~Child() {
        process.kill();
        process.waitForFinished(10'000);
    }
    QString pid() const { return QString::number(process.processId()); }
};

TEST(Win32Sensors, ProcessIsFollowedByItsHandleUntilItEnds) {
    Child child;
    ASSERT_EQ(child.process.state(), QProcess::Running);

    const std::vector<RunningProgram> programs = runningPrograms();
    const auto listed = std::find_if(programs.begin(), programs.end(), [&](const auto& p) {
        return std::find(p.pids.begin(), p.pids.end(), child.process.processId()) != p.pids.end();
    });
    ASSERT_NE(listed, programs.end());
    EXPECT_EQ(listed->name.toLower(), QStringLiteral("cmd.exe"));

    WatchStart byPid = watchProcesses(child.pid());
    ASSERT_EQ(byPid.refusal, WatchRefusal::None);
    EXPECT_EQ(byPid.watch->name().toLower(), QStringLiteral("cmd.exe"));
    EXPECT_EQ(byPid.watch->remaining(), 1);

    child.process.kill();
    child.process.waitForFinished(10'000);
    QDeadlineTimer deadline(10'000);
    while (byPid.watch->remaining() != 0 && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(byPid.watch->remaining(), 0);
    // Ended, its number names no process of this user any more.
    EXPECT_EQ(watchProcesses(child.pid()).refusal, WatchRefusal::NotAProcess);
}

TEST(Win32Sensors, NamesNoProgramHasAreRefusedWithCloseOnes) {
    Child child;
    const WatchStart start = watchProcesses(QStringLiteral("cmd.ex"));
    EXPECT_EQ(start.refusal, WatchRefusal::NoMatch);
    EXPECT_TRUE(start.closeNames.contains(QStringLiteral("cmd.exe"), Qt::CaseInsensitive));
    EXPECT_EQ(watchProcesses(QStringLiteral("  ")).refusal, WatchRefusal::EmptyName);
}

} // namespace
} // namespace qz
