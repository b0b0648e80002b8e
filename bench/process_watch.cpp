// Times the process watch with many processes running: one count of the processes still
// running (the program-ends task takes one a second; target under 1 ms), the list the window's
// chooser shows, and taking hold of a program by name or PID.
//
// Usage: bench_process_watch [processes]   (1000 by default)
// Starts that many copies of sleep (600 s) under one name, ends them all at the end.
#include "sensors/process_watch.h"
#include "sensors/process_watch_linux.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The median of `runs` timings of `work`, in microseconds.
double medianMicroseconds(int runs, const std::function<void()>& work) {
    // Each of the `runs` timings is kept, so the result needs at least one run; every call here
    // passes 21 or more.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // The steady clock is used so that a change to the wall clock during a run cannot stretch
        // or shorten the timing.
        const auto started = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
                .count());
    }
    std::sort(times.begin(), times.end());
    // After sorting, index size/2 is the middle of an odd count: 21 runs give index 10, the 11th
    // smallest of the 21 timings.
    return times[times.size() / 2];
}

void report(const char* what, double micros, const char* note = "") {
    // The label is padded to 52 columns so the medians line up. The flush makes each line appear
    // as soon as it is measured, even when stdout goes to a pipe.
    std::printf("%-52s median %9.1f us  %s\n", what, micros, note);
    std::fflush(stdout);
}

// Children end with this program, however it ends.
pid_t startSleeper(const QByteArray& program) {
    // The parent's PID is read before the fork so the child can compare it with its own parent
    // after asking for the death signal.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between the fork and the prctl call, the child has already been
        // reparented and would never get the signal. It leaves with 126 instead of sleeping 600 s
        // on its own.
        if (::getppid() != parent)
            ::_exit(126);
        ::execl(program.constData(), program.constData(), "600", nullptr);
        ::_exit(127);
    }
    // In the parent this is the child's PID, or -1 when the fork failed, which main takes as the
    // point to stop starting children. A child whose execl fails ends with 127.
    return pid;
}

} // namespace

int main(int argc, char* argv[]) {
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 1000;
    rlimit processes{};
    ::getrlimit(RLIMIT_NPROC, &processes);
    // The soft RLIMIT_NPROC is raised to the wanted count plus 200 spare, but never above the hard
    // limit. For example, a soft limit of 1024 with 1000 wanted becomes 1200 if the hard limit
    // allows it. An unlimited soft limit is left as it is.
    if (processes.rlim_cur != RLIM_INFINITY && processes.rlim_cur < rlim_t(wanted) + 200) {
        processes.rlim_cur = std::min<rlim_t>(processes.rlim_max, rlim_t(wanted) + 200);
        ::setrlimit(RLIMIT_NPROC, &processes);
    }

    // The copy of sleep under one distinctive name, with spaces, lets every child be found by that
    // name. The directory is removed when `dir` goes out of scope at the end of main.
    QTemporaryDir dir;
    const QString name = QStringLiteral("qz bench sleep");
    const QString path = dir.filePath(name);
    if (!dir.isValid() || !QFile::copy(QStringLiteral("/bin/sleep"), path) ||
        ::chmod(QFile::encodeName(path).constData(), 0755) != 0) {
        std::fprintf(stderr, "cannot copy /bin/sleep into a temporary folder\n");
        return 1;
    }
    const QByteArray program = QFile::encodeName(path);

    std::vector<pid_t> children;
    // The loop stops at the first failed fork and keeps the children already started, so the
    // benchmark runs with fewer processes instead of failing.
    for (int i = 0; i < wanted; ++i) {
        const pid_t pid = startSleeper(program);
        if (pid < 0) {
            std::perror("fork");
            break;
        }
        children.push_back(pid);
    }
    // Every child has become the program once its exe link names it.
    QDeadlineTimer deadline(60000);
    for (pid_t pid : children) {
        const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
        while (QFile::symLinkTarget(exe) != path && !deadline.hasExpired())
            QThread::usleep(200);
    }
    std::printf("%zu processes of \"%s\" running (file descriptors: pidfd budget %d)\n",
                children.size(), qPrintable(name), qz::procwatch::defaultPidfdBudget());

    std::size_t listed = 0;
    report("runningPrograms()",
           medianMicroseconds(21, [&] { listed = qz::runningPrograms().size(); }));
    std::printf("  (%zu names listed)\n", listed);

    int followed = 0;
    report("watchProcesses(name) of all of them",
           medianMicroseconds(21, [&] { followed = qz::watchProcesses(name).watch->remaining(); }));
    std::printf("  (%d followed)\n", followed);
    report("watchProcesses(PID) of one of them",
           medianMicroseconds(21, [&] { qz::watchProcesses(QString::number(children.front())); }));
    // `refused` lives outside the lambda so the close names from the last run can be printed. The
    // name asked for differs from the real one by a single letter.
    qz::WatchStart refused;
    report("watchProcesses(name) matching none, close names", medianMicroseconds(21, [&] {
               refused = qz::watchProcesses(QStringLiteral("qz bench slep"));
           }));
    std::printf("  (offered: %s)\n", qPrintable(refused.closeNames.join(QStringLiteral(", "))));

    // The watches are made once, outside the timed lambdas, so only remaining() is timed, not the
    // setup.
    const auto all = qz::watchProcesses(name);
    report("remaining() of all of them, by pidfd",
           medianMicroseconds(1001, [&] { all.watch->remaining(); }), "(target < 1000 us)");
    const auto one = qz::watchProcesses(QString::number(children.front()));
    report("remaining() of one of them, by pidfd",
           medianMicroseconds(1001, [&] { one.watch->remaining(); }), "(target < 1000 us)");
    // Passing 0 as the second argument gives the watch that the label calls "by start time". It
    // gets 101 runs for all the processes because it is slower than the pidfd one.
    const auto allByTime = qz::procwatch::watchProcesses(name, 0);
    report("remaining() of all of them, by start time",
           medianMicroseconds(101, [&] { allByTime.watch->remaining(); }),
           "(without pidfd_open, or past the budget)");
    const auto oneByTime = qz::procwatch::watchProcesses(QString::number(children.front()), 0);
    report("remaining() of one of them, by start time",
           medianMicroseconds(1001, [&] { oneByTime.watch->remaining(); }));

    // Every child is killed first and then reaped with waitpid, so none is left as a zombie before
    // the watches are asked again.
    for (pid_t pid : children)
        ::kill(pid, SIGKILL);
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    const int left = all.watch->remaining();
    std::printf("after ending them: %d remaining by pidfd, %d by start time\n", left,
                allByTime.watch->remaining());
    // The exit status is 1 when the pidfd watch still counts any process after all of them were
    // killed and reaped.
    return left == 0 ? 0 : 1;
}
