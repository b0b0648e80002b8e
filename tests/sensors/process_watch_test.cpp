// The process watch against real processes this test starts and ends itself.
#include "sensors/process_watch.h"
#include "sensors/process_watch_linux.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qz;

namespace {

// The two ways each test runs; watch() turns ByPidfd into the default pidfd budget and ByStartTime
// into a budget of zero.
enum class Following { ByPidfd, ByStartTime };

// Every TEST_P below runs once for each Following value listed in INSTANTIATE_TEST_SUITE_P, so
// each case checks both budgets.
class ProcessWatchTest : public ::testing::TestWithParam<Following> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Kills and reaps every child still recorded, so a test that stops at a failed assertion
    // leaves no running process. It also reaps the zombies endAsZombie leaves, since those stay in
    // m_children.
    void TearDown() override {
        for (pid_t pid : m_children) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // Closing the write ends held for children started with input lets any child still blocked
        // on its standard input see end of file.
        for (int fd : m_pipes)
            ::close(fd);
    }

    WatchStart watch(const QString& nameOrPid) {
        return procwatch::watchProcesses(
            nameOrPid, GetParam() == Following::ByPidfd ? procwatch::defaultPidfdBudget() : 0);
    }

    // A copy of sleep under `name`; the PID is part of it, as cases run side by side in
    // processes of this same user.
    QString program(const QString& name) {
        // The copy is made once per name; later calls with the same name reuse it, so many
        // children can share one file.
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
            // Anyone may run the copy, which the other-user test also needs, together with the
            // folder's own mode.
            EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        }
        return path;
    }
    static QString uniqueName(const char* base) {
        // For base "twice started" in a test process 4242 this gives "twice started 4242.bin"; the
        // blank and the ".bin" are part of the name the watch must match.
        return QStringLiteral("%1 %2.bin").arg(QLatin1String(base)).arg(::getpid());
    }

    // Starts `argv` and waits until its program, `runs`, has replaced this test's copy. With
    // `input`, its standard input is a pipe this test holds open.
    pid_t start(const QStringList& argv, const QString& runs = {}, bool input = false) {
        // The encoded arguments must outlive the call to execv, because args only points into
        // their buffers.
        std::vector<QByteArray> encoded;
        for (const QString& arg : argv)
            encoded.push_back(QFile::encodeName(arg));
        std::vector<char*> args;
        for (QByteArray& arg : encoded)
            args.push_back(arg.data());
        // execv needs the argument array ended by a null pointer.
        args.push_back(nullptr);
        int pipe[2] = {-1, -1};
        if (input) {
            // O_CLOEXEC keeps both ends from reaching the new program; only the copy dup2 puts on
            // standard input survives exec, since a duplicate does not keep the flag.
            EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        }
        // Taken before fork, so the child can tell that the parent died before PR_SET_PDEATHSIG
        // took hold.
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The parent has already gone; exit code 126 here keeps the exec from running at all.
            if (::getppid() != parent)
                ::_exit(126);
            if (input)
                ::dup2(pipe[0], STDIN_FILENO);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        // Recorded even before it is seen running, so TearDown ends it whatever happens next.
        EXPECT_GT(pid, 0);
        m_children.push_back(pid);
        // The parent keeps only the write end, so a child reading its input blocks until this test
        // closes it or kills the child.
        if (input) {
            ::close(pipe[0]);
            m_pipes.push_back(pipe[1]);
        }
        // The exe link turns first; the new arguments follow a moment later.
        const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
        // For a script the exe link names the interpreter, and for setpriv it names the program it
        // runs, so callers pass that as runs.
        const QString expected = runs.isEmpty() ? argv.front() : runs;
        const auto started = [&] {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            return QFile::symLinkTarget(exe) == expected && cmdline.open(QIODevice::ReadOnly) &&
                   !cmdline.readAll().isEmpty();
        };
        // Polls every 2 ms for up to 5 s. On timeout only an expectation fails, and the pid is
        // still returned and recorded.
        QDeadlineTimer deadline(5000);
        while (!started() && !deadline.hasExpired())
            QThread::msleep(2);
        EXPECT_TRUE(started()) << argv.join(u' ').toStdString();
        return pid;
    }

    // Ends a child and reaps it, leaving no zombie.
    void end(pid_t pid) {
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        // Removing the pid keeps TearDown from signalling a number the system may already have
        // given to another process.
        std::erase(m_children, pid);
    }

    // Ends a child and leaves it a zombie: waited for, not reaped.
    static void endAsZombie(pid_t pid) {
        ::kill(pid, SIGKILL);
        siginfo_t info{};
        // WNOWAIT waits for the exit but leaves the child unreaped, so it stays a zombie in the
        // process table.
        ASSERT_EQ(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);
    }

    // Returns a pointer into programs, valid only while that vector lives, or nullptr when no
    // entry has the name.
    static const RunningProgram* listed(const std::vector<RunningProgram>& programs,
                                        const QString& name) {
        const auto it = std::find_if(programs.begin(), programs.end(),
                                     [&](const RunningProgram& p) { return p.name == name; });
        return it == programs.end() ? nullptr : &*it;
    }

    QTemporaryDir m_dir;
    std::vector<pid_t> m_children;
    std::vector<int> m_pipes;
};

TEST_P(ProcessWatchTest, AChildUnderALongNameWithBlanksIsFollowedUntilItEnds) {
    const QString name = uniqueName("long running task name");
    const pid_t pid = start({program(name), QStringLiteral("30")});

    const std::vector<RunningProgram> programs = runningPrograms();
    const RunningProgram* child = listed(programs, name);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->pids, std::vector<qint64>{pid});
    // The listing must never include this test process itself, under any name.
    for (const RunningProgram& p : programs) {
        EXPECT_EQ(std::count(p.pids.begin(), p.pids.end(), qint64(::getpid())), 0)
            << "listed itself as " << p.name.toStdString();
    }
    // Names are expected in case-insensitive ascending order.
    EXPECT_TRUE(std::is_sorted(programs.begin(), programs.end(),
                               [](const RunningProgram& a, const RunningProgram& b) {
                                   return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                               }));

    const WatchStart started = watch(name);
    ASSERT_EQ(started.refusal, WatchRefusal::None);
    ASSERT_TRUE(started.watch);
    EXPECT_EQ(started.watch->name(), name);
    EXPECT_EQ(started.watch->remaining(), 1);
    // Asking twice gives the same count, so a query does not use up or change what is followed.
    EXPECT_EQ(started.watch->remaining(), 1);
    // Blanks typed around the name.
    const WatchStart padded = watch(QStringLiteral("  %1 ").arg(name));
    ASSERT_TRUE(padded.watch);
    EXPECT_EQ(padded.watch->name(), name);
    EXPECT_EQ(padded.watch->remaining(), 1);

    end(pid);
    // The count falls to zero once the only followed process has been reaped.
    EXPECT_EQ(started.watch->remaining(), 0);
    // New processes of the same name, one of which may get the old PID, are not the one
    // followed.
    for (int i = 0; i < 20; ++i)
        start({program(name), QStringLiteral("30")});
    // The watch follows only the processes found when it started, so new ones under the same name,
    // even one with the old PID, never raise the count again.
    EXPECT_EQ(started.watch->remaining(), 0);
}

TEST_P(ProcessWatchTest, TwoProcessesOfOneNameAreBothWaitedFor) {
    const QString name = uniqueName("twice started");
    const pid_t first = start({program(name), QStringLiteral("30")});
    const pid_t second = start({program(name), QStringLiteral("30")});

    const std::vector<RunningProgram> programs = runningPrograms();
    const RunningProgram* both = listed(programs, name);
    ASSERT_TRUE(both);
    // Both PIDs are listed under one name in ascending order, whichever started first.
    EXPECT_EQ(both->pids, (std::vector<qint64>{std::min(first, second), std::max(first, second)}));

    const WatchStart started = watch(name);
    ASSERT_TRUE(started.watch);
    EXPECT_EQ(started.watch->remaining(), 2);
    // Ending the later process first shows the count does not depend on start order.
    end(second);
    EXPECT_EQ(started.watch->remaining(), 1);
    end(first);
    EXPECT_EQ(started.watch->remaining(), 0);
}

TEST_P(ProcessWatchTest, AZombieHasEnded) {
    const QString name = uniqueName("soon a zombie");
    const pid_t pid = start({program(name), QStringLiteral("30")});
    const WatchStart started = watch(name);
    ASSERT_TRUE(started.watch);
    EXPECT_EQ(started.watch->remaining(), 1);

    endAsZombie(pid);
    // A zombie counts as ended, is refused by number, matches no name and is not listed.
    EXPECT_EQ(started.watch->remaining(), 0);
    EXPECT_EQ(watch(QString::number(pid)).refusal, WatchRefusal::NotAProcess);
    EXPECT_EQ(watch(name).refusal, WatchRefusal::NoMatch);
    EXPECT_FALSE(listed(runningPrograms(), name));

    // A forked child that exits at once and is never waited for.
    const pid_t forked = ::fork();
    if (forked == 0)
        ::_exit(0);
    ASSERT_GT(forked, 0);
    // Recorded so TearDown reaps it.
    m_children.push_back(forked);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(forked), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(watch(QString::number(forked)).refusal, WatchRefusal::NotAProcess);
}

TEST_P(ProcessWatchTest, APidIsFollowedUnderItsProgramsName) {
    const QString name = uniqueName("asked by number");
    const pid_t pid = start({program(name), QStringLiteral("30")});
    // A PID is accepted both bare and with blanks around it.
    for (const QString& text : {QString::number(pid), QStringLiteral(" %1 ").arg(pid)}) {
        const WatchStart started = watch(text);
        ASSERT_EQ(started.refusal, WatchRefusal::None);
        EXPECT_EQ(started.watch->name(), name);
        EXPECT_EQ(started.watch->remaining(), 1);
    }
    const WatchStart started = watch(QString::number(pid));
    end(pid);
    EXPECT_EQ(started.watch->remaining(), 0);
    EXPECT_EQ(watch(QString::number(pid)).refusal, WatchRefusal::NotAProcess);
}

TEST_P(ProcessWatchTest, AScriptIsKnownByItsOwnFileName) {
    // For a test process 4242 the name becomes "nightly backup 4242.sh".
    const QString name =
        uniqueName("nightly backup").replace(QLatin1String(".bin"), QLatin1String(".sh"));
    const QString path = m_dir.filePath(name);
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Waits on its input in the shell itself: no child that is a copy of it for a moment.
    script.write("#!/bin/sh\nread line\n");
    script.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    // The exe link shows the resolved path, so start must compare against the canonical path of
    // /bin/sh.
    const QString shell = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
    // With input, the shell's read blocks on the held pipe and the script keeps running until it
    // is ended.
    const pid_t pid = start({path}, shell, true);

    const std::vector<RunningProgram> programs = runningPrograms();
    const RunningProgram* listedScript = listed(programs, name);
    ASSERT_TRUE(listedScript);
    EXPECT_EQ(listedScript->pids, std::vector<qint64>{pid});
    const WatchStart started = watch(name);
    ASSERT_TRUE(started.watch);
    EXPECT_EQ(started.watch->remaining(), 1);
    // Looked up by number, the process is still named after the script, not after the shell.
    EXPECT_EQ(watch(QString::number(pid)).watch->name(), name);
    end(pid);
    EXPECT_EQ(started.watch->remaining(), 0);
}

TEST_P(ProcessWatchTest, WhatIsNoProcessOfThisUserIsRefused) {
    // A thread of this process gives a number that is a thread id but not a process of its own.
    std::atomic<pid_t> threadId{0};
    std::atomic<bool> done{false};
    std::thread thread([&] {
        threadId = ::gettid();
        while (!done)
            QThread::msleep(1);
    });
    // The id is only read once the thread has stored it, so the case below never uses zero.
    while (threadId == 0)
        QThread::msleep(1);

    struct Case {
        QString text;
        WatchRefusal refusal;
    };
    const Case cases[] = {
        {QString(), WatchRefusal::EmptyName},
        {QStringLiteral(" \t "), WatchRefusal::EmptyName},
        {QStringLiteral("0"), WatchRefusal::NotAProcess},
        {QString::number(::getpid()), WatchRefusal::NotAProcess}, // this program itself
        {QString::number(threadId), WatchRefusal::NotAProcess},   // one of its threads
        {QStringLiteral("4194305"), WatchRefusal::NotAProcess},   // above any pid_max
        {QStringLiteral("99999999999999999999"), WatchRefusal::NotAProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const WatchStart started = watch(c.text);
        EXPECT_EQ(started.refusal, c.refusal);
        EXPECT_FALSE(started.watch);
    }
    // The thread is stopped and joined before the test returns, since it captures locals by
    // reference.
    done = true;
    thread.join();
}

TEST_P(ProcessWatchTest, ANameMatchingNothingListsTheCloseOnes) {
    const QString name = uniqueName("long running task name");
    start({program(name), QStringLiteral("30")});
    // Dropping "bin" leaves "long running task name 4242." with its dot, which matches nothing
    // exactly.
    const WatchStart started = watch(name.chopped(3));
    EXPECT_EQ(started.refusal, WatchRefusal::NoMatch);
    EXPECT_FALSE(started.watch);
    ASSERT_FALSE(started.closeNames.isEmpty());
    // The running program's full name comes first among at most three close names.
    EXPECT_EQ(started.closeNames.front(), name);
    EXPECT_LE(started.closeNames.size(), 3);
}

TEST_P(ProcessWatchTest, AnotherUsersProcessIsNotMatched) {
    // Only root can start a process under user 65534.
    if (::getuid() != 0)
        GTEST_SKIP() << "starting a process as another user needs root";
    // The other user must be able to run the copy.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString name = uniqueName("another user's task");
    const QString path = program(name);
    // setpriv runs the copy in its own place, so start waits for the copy, not for setpriv, in the
    // exe link.
    const pid_t pid = start({QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                             path, QStringLiteral("30")},
                            path);
    // If setpriv failed, the link never turned to the copy during the wait, and the case is
    // skipped instead of failing.
    if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != path)
        GTEST_SKIP() << "setpriv could not start the program as user 65534";

    const WatchStart byName = watch(name);
    // A name run only by another user is a plain NoMatch and is not even offered as a close name.
    EXPECT_EQ(byName.refusal, WatchRefusal::NoMatch);
    EXPECT_FALSE(byName.closeNames.contains(name));
    EXPECT_EQ(watch(QString::number(pid)).refusal, WatchRefusal::NotAProcess);
    EXPECT_FALSE(listed(runningPrograms(), name));
}

INSTANTIATE_TEST_SUITE_P(Following, ProcessWatchTest,
                         ::testing::Values(Following::ByPidfd, Following::ByStartTime),
                         [](const ::testing::TestParamInfo<Following>& info) {
                             // These names become the suffix of each test name, for example
                             // "/ByPidfd".
                             return info.param == Following::ByPidfd ? "ByPidfd" : "ByStartTime";
                         });

// The program's own entry point, with the descriptors it has.
TEST(ProcessWatchDefault, FollowsThroughTheSystemsOwnEntry) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The test process's PID keeps this name apart from the names of other test runs of the same
    // user.
    const QString path = dir.filePath(QStringLiteral("default entry %1.bin").arg(::getpid()));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    const QByteArray encoded = QFile::encodeName(path);
    const pid_t pid = ::fork();
    // This child has no death signal and no start wait, unlike the children made by start.
    if (pid == 0) {
        ::execl(encoded.constData(), encoded.constData(), "30", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    QDeadlineTimer deadline(5000);
    // A default WatchStart holds no watch, which starts the loop.
    WatchStart started;
    // Right after fork the child may still run under the test's own name, so the watch is retried
    // until the copy shows up or 5 s pass.
    while (!started.watch && !deadline.hasExpired())
        started = watchProcesses(QFileInfo(path).fileName());
    ASSERT_TRUE(started.watch);
    EXPECT_EQ(started.watch->remaining(), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The watch made with the default arguments also sees the reaped process as ended.
    EXPECT_EQ(started.watch->remaining(), 0);
}

} // namespace
