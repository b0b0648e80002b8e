#include "sensors/proc_stat.h"

#include <cctype>
#include <limits>

namespace qz::proc {

namespace {

constexpr quint64 kernelThreadFlag = 0x00200000; // PF_KTHREAD
constexpr qsizetype shortNameLength = 15;        // TASK_COMM_LEN less its NUL

std::optional<quint64> unsignedNumber(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    return value;
}

QByteArrayView fileName(QByteArrayView path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

// A name the kernel's short name was taken from: the same, or cut at 15 bytes.
bool agreesWithShortName(QByteArrayView name, const QByteArray& comm) {
    if (name.isEmpty() || comm.isEmpty())
        return false;
    return name == comm || (comm.size() == shortNameLength && name.startsWith(comm));
}

} // namespace

std::optional<StatFields> parseStat(QByteArrayView text) {
    // "pid (comm) state ppid ...": the name may hold ')' and blanks itself, so it runs to
    // the last ')'.
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    StatFields fields;
    fields.comm = text.sliced(open + 1, close - open - 1).toByteArray();

    // Fields from the third on, each after one blank; field n is rest[n - 3].
    QByteArrayView rest = text.sliced(close + 1);
    QByteArrayView field[20];
    for (QByteArrayView& f : field) {
        if (!rest.startsWith(' '))
            return std::nullopt;
        rest = rest.sliced(1);
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\n')
            ++end;
        f = rest.first(end);
        rest = rest.sliced(end);
    }
    if (field[0].size() != 1 || !std::isalpha(static_cast<unsigned char>(field[0].front())))
        return std::nullopt;
    fields.state = field[0].front();
    const auto flags = unsignedNumber(field[9 - 3]);
    const auto startTime = unsignedNumber(field[22 - 3]);
    if (!flags || !startTime)
        return std::nullopt;
    fields.flags = *flags;
    fields.startTime = *startTime;
    return fields;
}

bool isKernelThread(const StatFields& stat) {
    return (stat.flags & kernelThreadFlag) != 0;
}

bool hasEnded(char state) {
    return state == 'Z' || state == 'X';
}

bool stillRuns(quint64 startTime, const std::optional<StatFields>& now) {
    return now && !hasEnded(now->state) && now->startTime == startTime;
}

StatusFields parseStatus(QByteArrayView text) {
    // The name on the first line has its newlines escaped, so every field starts a line.
    StatusFields fields;
    const auto firstNumber = [](QByteArrayView line) -> qint64 {
        qsizetype at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        qsizetype end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        const auto value = unsignedNumber(line.sliced(at, end - at));
        return value && *value <= quint64(std::numeric_limits<qint64>::max()) ? qint64(*value) : -1;
    };
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        if (line.startsWith("Uid:"))
            fields.realUid = firstNumber(line.sliced(4));
        else if (line.startsWith("Tgid:"))
            fields.tgid = firstNumber(line.sliced(5));
        else if (line.startsWith("State:") && line.size() > 7)
            fields.state = line[7];
        else if (line.startsWith("Kthread:"))
            fields.kernelThread = firstNumber(line.sliced(8)) == 1;
        at = end + 1;
    }
    return fields;
}

QByteArray exeFileName(QByteArrayView linkTarget) {
    constexpr QByteArrayView deleted(" (deleted)");
    if (linkTarget.endsWith(deleted))
        linkTarget.chop(deleted.size());
    return fileName(linkTarget).toByteArray();
}

QList<QByteArray> cmdlineArguments(QByteArrayView cmdline) {
    QList<QByteArray> args;
    qsizetype at = 0;
    while (at < cmdline.size()) {
        qsizetype end = cmdline.indexOf('\0', at);
        if (end < 0)
            end = cmdline.size();
        args.append(cmdline.sliced(at, end - at).toByteArray());
        at = end + 1;
    }
    return args;
}

QByteArray nameFromArguments(const QList<QByteArray>& args, const QByteArray& comm) {
    const QByteArrayView argv0 = args.isEmpty() ? QByteArrayView() : QByteArrayView(args.front());
    const auto firstWord = [](QByteArrayView text) {
        const qsizetype blank = text.indexOf(' ');
        QByteArrayView word = blank < 0 ? text : text.first(blank);
        if (word.endsWith(':')) // a rewritten title: "name: what it is doing now"
            word.chop(1);
        return word;
    };
    // The one the kernel's short name was taken from: the first word of a title, the first
    // word of the file name, or the whole file name, blanks and all. A word agrees only when
    // it is the short name or longer, so a name with blanks is not cut at its first one.
    const QByteArrayView candidates[] = {fileName(firstWord(argv0)), firstWord(fileName(argv0)),
                                         fileName(argv0)};
    for (QByteArrayView candidate : candidates) {
        if (agreesWithShortName(candidate, comm))
            return candidate.toByteArray();
    }
    // The process renamed itself: its title's first word still names the program better
    // than the 15-byte short name.
    if (!candidates[0].isEmpty())
        return candidates[0].toByteArray();
    return comm;
}

} // namespace qz::proc
