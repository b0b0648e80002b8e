#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qz {

// One of the signed-in user's running programs, as the window's chooser lists them.
struct RunningProgram {
    QString name;             // the executable's file name, whole (not a 15-character short name)
    std::vector<qint64> pids; // ascending
};

// The user's own running programs by name, sorted by name; this program left out.
std::vector<RunningProgram> runningPrograms();

// Follows the processes a program-ends task waits for, through handles taken when it is armed
// (a pidfd on Linux, a process handle on Windows): a PID reused later is not the process
// followed, and a zombie has ended.
class ProcessWatch {
public:
    virtual ~ProcessWatch() = default;
    // How many of the followed processes still run.
    virtual int remaining() = 0;
    // What is awaited, as the user chose it: the program's name (or, for a PID, that
    // process's program name).
    virtual QString name() const = 0;
};

enum class WatchRefusal {
    None,
    EmptyName,
    NotAProcess, // a number that is no running process of this user
    NoMatch,     // a name no running program of this user has
};

struct WatchStart {
    std::unique_ptr<ProcessWatch> watch; // set when refusal is None
    WatchRefusal refusal = WatchRefusal::None;
    QStringList closeNames; // with NoMatch: running program names close to the one asked for
};

// `nameOrPid`: all digits is a PID, anything else a program name matched on the whole
// executable file name of the user's own processes.
WatchStart watchProcesses(const QString& nameOrPid);

} // namespace qz
