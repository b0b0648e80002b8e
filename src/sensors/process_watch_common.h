#pragma once

// The parts of the process watch every platform shares, free of any system call: how a
// request reads, which names match, what a script is known by, the list and the close names.

#include "sensors/process_watch.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qz::procwatch {

struct Request {
    enum Kind { Empty, Pid, Name };
    Kind kind = Empty;
    qint64 pid = -1;   // with Pid; -1 for a number too large to be any PID
    QStringList names; // with Name: the text as given, then without its outer blanks
};

// All digits (blanks around them aside) ask for a PID, blanks alone for nothing.
Request parseRequest(const QString& text);

// Whether a running program's name is the one asked for: the whole file name, compared as
// the platform's file system does (Windows ignores case, Linux does not).
bool sameName(const QString& running, const QString& asked);

// Whether `exeName` is a script interpreter whose script the watch looks for (shells, python,
// perl, ruby, node, php, lua, tcl, R), any version.
bool isInterpreter(const QString& exeName);

// The file name of the script an interpreter runs, from the process's arguments (argv[0]
// first); empty when `exeName` is no interpreter this program knows or it runs no script
// file (inline code, a module, standard input, an interactive session). A script started
// through `#!` shows this way too: the kernel runs its interpreter with the script's path.
QString scriptName(const QString& exeName, const QStringList& args);

// Up to `most` of the running names nearest to the one asked for, ignoring case, nearest
// first: names that start with it, then names that hold it or that it holds, then names a
// few typing slips away (an edit distance of at most 2, or a third of its length).
QStringList closeNames(const QString& asked, const QStringList& running, int most = 3);

struct NamedPid {
    QString name;
    qint64 pid = 0;
};

// One entry per name, sorted by name (ignoring case first), its PIDs ascending.
std::vector<RunningProgram> groupByName(std::vector<NamedPid> processes);

} // namespace qz::procwatch
