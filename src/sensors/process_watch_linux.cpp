#include "sensors/process_watch_linux.h"

#include "sensors/proc_stat.h"
#include "sensors/process_watch_common.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434 // the same number on every architecture
#endif

namespace qz {

namespace procwatch {

namespace {

// Set once pidfd_open turns out missing (a kernel older than 5.3): no use asking again.
std::atomic<bool> pidfdMissing{false};

// A /proc/<pid> file's first `size` bytes; -1 when it cannot be read (the process is gone).
// One read gives these files whole, or as much as fits: all the fields used come early.
qsizetype readProcFile(qint64 pid, const char* file, char* buffer, qsizetype size) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/%s", static_cast<long long>(pid), file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t length = 0;
    do {
        length = ::read(fd, buffer, size_t(size));
    } while (length < 0 && errno == EINTR);
    ::close(fd);
    return length;
}

std::optional<proc::StatFields> readStat(qint64 pid) {
    char buffer[2048];
    const qsizetype length = readProcFile(pid, "stat", buffer, sizeof buffer);
    if (length <= 0)
        return std::nullopt;
    return proc::parseStat(QByteArrayView(buffer, length));
}

// One of the user's processes as a scan of /proc found it.
struct Seen {
    qint64 pid = 0;
    QString program; // the executable's file name
    QString script;  // with an interpreter: the script's file name, if it runs one
};

bool knownAs(const Seen& process, const QString& asked) {
    return sameName(process.program, asked) ||
           (!process.script.isEmpty() && sameName(process.script, asked));
}

// The process `pid` when it is a running program of the user `uid`: not a zombie, not a
// kernel thread, not a thread of another process, and not this program itself. Its status
// alone tells whose it is, so other users' processes cost one read.
std::optional<Seen> readOwnProcess(qint64 pid, uid_t uid) {
    if (pid <= 0 || pid == ::getpid())
        return std::nullopt;
    char buffer[4096];
    qsizetype length = readProcFile(pid, "status", buffer, sizeof buffer);
    if (length <= 0)
        return std::nullopt;
    const proc::StatusFields status = proc::parseStatus(QByteArrayView(buffer, length));
    if (status.realUid != qint64(uid) || status.tgid != pid || proc::hasEnded(status.state) ||
        status.kernelThread)
        return std::nullopt;

    Seen seen;
    seen.pid = pid;
    std::optional<QList<QByteArray>> args;
    const auto arguments = [&]() -> const QList<QByteArray>& {
        if (!args) {
            length = readProcFile(pid, "cmdline", buffer, sizeof buffer);
            args = proc::cmdlineArguments(QByteArrayView(buffer, qMax<qsizetype>(length, 0)));
        }
        return *args;
    };

    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/exe", static_cast<long long>(pid));
    char target[PATH_MAX];
    const ssize_t targetLength = ::readlink(path, target, sizeof target);
    QByteArray name;
    if (targetLength > 0) {
        name = proc::exeFileName(QByteArrayView(target, targetLength));
    } else {
        // Not ours to inspect (a set-user-ID program the user started, say) or no program
        // at all: a kernel thread has no arguments (kernels before 6.6 do not say otherwise).
        if (arguments().isEmpty())
            return std::nullopt;
        const auto stat = readStat(pid);
        if (!stat)
            return std::nullopt;
        name = proc::nameFromArguments(arguments(), stat->comm);
    }
    if (name.isEmpty())
        return std::nullopt;
    seen.program = QFile::decodeName(name);
    if (isInterpreter(seen.program)) {
        QStringList decoded;
        for (const QByteArray& arg : arguments())
            decoded.append(QFile::decodeName(arg));
        seen.script = scriptName(seen.program, decoded);
    }
    return seen;
}

// Every running program of this user but this one.
std::vector<Seen> scanOwnProcesses() {
    std::vector<Seen> found;
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return found;
    const uid_t uid = ::getuid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (*name < '1' || *name > '9')
            continue;
        char* end = nullptr;
        const long long pid = std::strtoll(name, &end, 10);
        if (*end != '\0')
            continue;
        if (auto seen = readOwnProcess(pid, uid))
            found.push_back(std::move(*seen));
    }
    ::closedir(dir);
    return found;
}

struct Followed {
    qint64 pid = 0;
    quint64 startTime = 0;
    int pidfd = -1; // -1: followed by its start time
};

class LinuxProcessWatch final : public ProcessWatch {
public:
    LinuxProcessWatch(QString name, std::vector<Followed> followed)
        : m_name(std::move(name)), m_followed(std::move(followed)) {}
    ~LinuxProcessWatch() override {
        for (const Followed& process : m_followed) {
            if (process.pidfd >= 0)
                ::close(process.pidfd);
        }
    }
    LinuxProcessWatch(const LinuxProcessWatch&) = delete;
    LinuxProcessWatch& operator=(const LinuxProcessWatch&) = delete;

    int remaining() override {
        // One poll for every pidfd: a pidfd turns readable when its process has ended,
        // zombie or reaped.
        m_polls.clear();
        for (const Followed& process : m_followed) {
            if (process.pidfd >= 0)
                m_polls.push_back({process.pidfd, POLLIN, 0});
        }
        if (!m_polls.empty()) {
            int ready = 0;
            do {
                ready = ::poll(m_polls.data(), nfds_t(m_polls.size()), 0);
            } while (ready < 0 && errno == EINTR);
            if (ready < 0) {
                // Unknown this time: still running, so the task waits rather than fires.
                for (pollfd& poll : m_polls)
                    poll.revents = 0;
            }
        }
        size_t polled = 0;
        size_t kept = 0;
        for (Followed& process : m_followed) {
            bool ended = false;
            if (process.pidfd >= 0) {
                const short events = m_polls[polled++].revents;
                if (events & (POLLERR | POLLNVAL)) {
                    ::close(process.pidfd); // no longer a usable pidfd: the start time decides
                    process.pidfd = -1;
                } else {
                    ended = (events & (POLLIN | POLLHUP)) != 0;
                }
            }
            if (process.pidfd < 0)
                ended = !proc::stillRuns(process.startTime, readStat(process.pid));
            if (ended) {
                if (process.pidfd >= 0)
                    ::close(process.pidfd);
            } else {
                m_followed[kept++] = process;
            }
        }
        m_followed.resize(kept);
        return int(m_followed.size());
    }

    QString name() const override { return m_name; }

private:
    const QString m_name;
    std::vector<Followed> m_followed;
    std::vector<pollfd> m_polls; // kept between counts: no allocation at every second's count
};

// Takes hold of the processes found by a scan; those that ended since are left out.
std::vector<Followed> follow(const std::vector<Seen>& processes, int pidfdBudget) {
    std::vector<Followed> followed;
    for (const Seen& process : processes) {
        const auto before = readStat(process.pid);
        if (!before || proc::hasEnded(before->state))
            continue;
        int pidfd = -1;
        if (pidfdBudget > 0 && !pidfdMissing.load(std::memory_order_relaxed)) {
            pidfd = int(::syscall(SYS_pidfd_open, pid_t(process.pid), 0));
            if (pidfd < 0 && errno == ESRCH)
                continue; // ended since
            if (pidfd < 0 && errno == ENOSYS)
                pidfdMissing.store(true, std::memory_order_relaxed);
            // Any other failure (no descriptor free, say): followed by its start time.
        }
        // The PID may have gone to a new process since it was read: a pidfd taken then holds
        // the new one. The same start time after taking it shows it is the process read
        // before, which held the PID all along.
        if (!proc::stillRuns(before->startTime, readStat(process.pid))) {
            if (pidfd >= 0)
                ::close(pidfd);
            continue;
        }
        if (pidfd >= 0)
            --pidfdBudget;
        followed.push_back({process.pid, before->startTime, pidfd});
    }
    return followed;
}

} // namespace

int defaultPidfdBudget() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 256;
    const rlim_t most = 1 << 16;
    return int(std::min(limit.rlim_cur, most) / 2);
}

WatchStart watchProcesses(const QString& nameOrPid, int pidfdBudget) {
    const Request request = parseRequest(nameOrPid);
    WatchStart start;
    switch (request.kind) {
    case Request::Empty:
        start.refusal = WatchRefusal::EmptyName;
        return start;
    case Request::Pid: {
        const auto process = readOwnProcess(request.pid, ::getuid());
        std::vector<Followed> followed;
        if (process)
            followed = follow({*process}, pidfdBudget);
        if (followed.empty()) {
            start.refusal = WatchRefusal::NotAProcess;
            return start;
        }
        const QString name = process->script.isEmpty() ? process->program : process->script;
        start.watch = std::make_unique<LinuxProcessWatch>(name, std::move(followed));
        return start;
    }
    case Request::Name:
        break;
    }

    const std::vector<Seen> running = scanOwnProcesses();
    for (const QString& asked : request.names) {
        std::vector<Seen> matching;
        std::copy_if(running.begin(), running.end(), std::back_inserter(matching),
                     [&](const Seen& process) { return knownAs(process, asked); });
        std::vector<Followed> followed = follow(matching, pidfdBudget);
        if (!followed.empty()) {
            start.watch = std::make_unique<LinuxProcessWatch>(asked, std::move(followed));
            return start;
        }
    }
    start.refusal = WatchRefusal::NoMatch;
    QStringList names;
    for (const Seen& process : running) {
        // One that matched has ended since the scan: no use offering its name.
        if (std::any_of(request.names.begin(), request.names.end(),
                        [&](const QString& asked) { return knownAs(process, asked); }))
            continue;
        names.append(process.program);
        if (!process.script.isEmpty())
            names.append(process.script);
    }
    start.closeNames = closeNames(nameOrPid, names);
    return start;
}

} // namespace procwatch

std::vector<RunningProgram> runningPrograms() {
    std::vector<procwatch::NamedPid> named;
    for (procwatch::Seen& process : procwatch::scanOwnProcesses()) {
        if (!process.script.isEmpty() && process.script != process.program)
            named.push_back({process.script, process.pid});
        named.push_back({std::move(process.program), process.pid});
    }
    return procwatch::groupByName(std::move(named));
}

WatchStart watchProcesses(const QString& nameOrPid) {
    return procwatch::watchProcesses(nameOrPid, procwatch::defaultPidfdBudget());
}

} // namespace qz
