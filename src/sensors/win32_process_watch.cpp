#include "sensors/process_watch.h"

#include "sensors/process_watch_common.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Windows gives no other process's arguments without reading its memory: a script is known
// here by its interpreter's name only (python.exe, wscript.exe, ...).

namespace qz {

namespace {

// A process handle opened for waiting and for reading its image name and user.
class ProcessHandle {
public:
    explicit ProcessHandle(DWORD pid)
        : m_handle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {}
    ~ProcessHandle() { reset(); }
    ProcessHandle(ProcessHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    ProcessHandle& operator=(ProcessHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Signalled once the process has ended, even while handles keep it listed.
    bool ended() const { return WaitForSingleObject(m_handle, 0) == WAIT_OBJECT_0; }
    void reset() {
        if (m_handle)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

// The TOKEN_USER of a process's token (its user's SID inside); empty when not readable.
std::vector<BYTE> tokenUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    CloseHandle(token);
    return user;
}

bool sameUser(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    if (a.empty() || b.empty())
        return false;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(a.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(b.data())->User.Sid) != FALSE;
}

const std::vector<BYTE>& ownUser() {
    static const std::vector<BYTE> user = tokenUser(GetCurrentProcess());
    return user;
}

// The executable's file name from its full image name (no 260-character limit there), or
// from the snapshot's entry when that cannot be read.
QString imageFileName(HANDLE process, const wchar_t* snapshotName) {
    std::vector<wchar_t> path(32768);
    DWORD size = DWORD(path.size());
    QString name;
    if (QueryFullProcessImageNameW(process, 0, path.data(), &size))
        name = QString::fromWCharArray(path.data(), int(size));
    else if (snapshotName)
        name = QString::fromWCharArray(snapshotName);
    return name.mid(name.lastIndexOf(u'\\') + 1);
}

struct Seen {
    DWORD pid = 0;
    QString program;
    ProcessHandle handle;
};

// The process `pid` when it is a running program of this user other than this one.
std::optional<Seen> openOwnProcess(DWORD pid, const wchar_t* snapshotName) {
    if (pid == 0 || pid == GetCurrentProcessId())
        return std::nullopt;
    ProcessHandle handle(pid);
    if (!handle || handle.ended() || !sameUser(tokenUser(handle.get()), ownUser()))
        return std::nullopt;
    // The name is read through the handle, so it is the opened process's own even if the
    // PID was reused since the snapshot.
    QString program = imageFileName(handle.get(), snapshotName);
    if (program.isEmpty())
        return std::nullopt;
    return Seen{pid, std::move(program), std::move(handle)};
}

std::vector<Seen> scanOwnProcesses() {
    std::vector<Seen> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (auto seen = openOwnProcess(entry.th32ProcessID, entry.szExeFile))
            found.push_back(std::move(*seen));
    }
    CloseHandle(snapshot);
    return found;
}

// A process handle keeps its process's PID from being reused, and it is signalled once the
// process has ended.
class Win32ProcessWatch final : public ProcessWatch {
public:
    Win32ProcessWatch(QString name, std::vector<ProcessHandle> handles)
        : m_name(std::move(name)), m_handles(std::move(handles)) {}

    int remaining() override {
        m_handles.erase(std::remove_if(m_handles.begin(), m_handles.end(),
                                       [](const ProcessHandle& h) { return h.ended(); }),
                        m_handles.end());
        return int(m_handles.size());
    }
    QString name() const override { return m_name; }

private:
    const QString m_name;
    std::vector<ProcessHandle> m_handles;
};

} // namespace

std::vector<RunningProgram> runningPrograms() {
    std::vector<procwatch::NamedPid> named;
    for (Seen& process : scanOwnProcesses())
        named.push_back({std::move(process.program), qint64(process.pid)});
    return procwatch::groupByName(std::move(named));
}

WatchStart watchProcesses(const QString& nameOrPid) {
    const procwatch::Request request = procwatch::parseRequest(nameOrPid);
    WatchStart start;
    switch (request.kind) {
    case procwatch::Request::Empty:
        start.refusal = WatchRefusal::EmptyName;
        return start;
    case procwatch::Request::Pid: {
        std::optional<Seen> process;
        if (request.pid > 0 && request.pid <= qint64(std::numeric_limits<DWORD>::max()))
            process = openOwnProcess(DWORD(request.pid), nullptr);
        if (!process) {
            start.refusal = WatchRefusal::NotAProcess;
            return start;
        }
        std::vector<ProcessHandle> handles;
        handles.push_back(std::move(process->handle));
        start.watch = std::make_unique<Win32ProcessWatch>(process->program, std::move(handles));
        return start;
    }
    case procwatch::Request::Name:
        break;
    }

    std::vector<Seen> running = scanOwnProcesses();
    for (const QString& asked : request.names) {
        std::vector<ProcessHandle> handles;
        for (Seen& process : running) {
            if (process.handle && !process.handle.ended() &&
                procwatch::sameName(process.program, asked))
                handles.push_back(std::move(process.handle));
        }
        if (!handles.empty()) {
            start.watch = std::make_unique<Win32ProcessWatch>(asked, std::move(handles));
            return start;
        }
    }
    start.refusal = WatchRefusal::NoMatch;
    QStringList names;
    for (const Seen& process : running) {
        if (std::none_of(request.names.begin(), request.names.end(), [&](const QString& asked) {
                return procwatch::sameName(process.program, asked);
            }))
            names.append(process.program);
    }
    start.closeNames = procwatch::closeNames(nameOrPid, names);
    return start;
}

} // namespace qz
