#pragma once

// What the process watch reads from Linux's /proc/<pid> files, parsed from their text alone
// so that every odd case can be tried without a running process.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace qz::proc {

// The fields of /proc/<pid>/stat the watch needs.
struct StatFields {
    QByteArray comm;       // the kernel's short name: at most 15 bytes, may hold blanks and ')'
    char state = 0;        // R, S, D, T, Z (zombie), X (dead), ...
    quint64 flags = 0;     // the kernel's PF_* bits
    quint64 startTime = 0; // clock ticks after boot: with the PID it names one process for good
};

// Nothing when the text is cut short or malformed.
std::optional<StatFields> parseStat(QByteArrayView text);

// A kernel thread: no program of anyone's, though root's /proc lists them as root's.
bool isKernelThread(const StatFields& stat);

// Whether the process read now (nothing when its stat file is gone) is still the one followed
// since `startTime` and still runs. A zombie has ended; a different start time means the PID
// went to a new process after the followed one ended.
bool stillRuns(quint64 startTime, const std::optional<StatFields>& now);

// The fields of /proc/<pid>/status the watch needs; -1 where missing.
// Read first, as it tells whose a process is: a scan of every process reads the other files
// only for the user's own.
struct StatusFields {
    qint64 realUid = -1;
    qint64 tgid = -1;          // differs from the PID for a thread other than the process's first
    char state = 0;            // as in StatFields
    bool kernelThread = false; // told by kernels from 6.6 on
};

StatusFields parseStatus(QByteArrayView text);

// A zombie or a dead process: ended, whatever its parent has yet to do.
bool hasEnded(char state);

// The file name of /proc/<pid>/exe's target, without the " (deleted)" the kernel appends once
// the file was replaced or removed (as an update does to a running program).
QByteArray exeFileName(QByteArrayView linkTarget);

// /proc/<pid>/cmdline's NUL-separated arguments.
QList<QByteArray> cmdlineArguments(QByteArrayView cmdline);

// The program's name when /proc/<pid>/exe cannot be read: argv[0]'s file name, whole when
// it agrees with the kernel's short name (a name longer than 15 bytes is cut there), else its
// first word (a program that rewrote its title, "name: what it does"); the short name only
// when argv[0] gives nothing.
QByteArray nameFromArguments(const QList<QByteArray>& args, const QByteArray& comm);

} // namespace qz::proc
