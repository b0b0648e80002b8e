/*
 * Turns the user's text into a PID or name request, matches names the way the platform's file
 * system does, and finds the script file an interpreter runs by walking its arguments against a
 * static table of each interpreter's options. When no name matches, it ranks nearby running names
 * as hints; it also folds name and PID pairs into the sorted chooser list. The functions share
 * only the interpreter table, which is built on first use, and need no order of calls.
 */
#include "sensors/process_watch_common.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace qz::procwatch {

namespace {

// How an interpreter's arguments read: which options bring inline code (then there is no
// script file), which take the next argument as their value, and after which letters of a
// bundle ("-Ilib") the rest is that letter's value.
struct Interpreter {
    QStringList names; // without version digits or ".exe"
    QString codeLetters;
    QStringList valueOptions;
    QString attachedValueLetters;
};

// The function-local static is built once on first call, so interpreterOf can return pointers into
// it that stay valid for the program's life.
const std::vector<Interpreter>& interpreters() {
    static const std::vector<Interpreter> known = {
        {{"sh", "bash", "dash", "zsh", "ksh", "mksh", "fish", "csh", "tcsh"},
         "c",
         {"-o", "+o", "-O", "+O", "--rcfile", "--init-file"},
         ""},
        {{"python", "pythonw", "pypy"}, "cm", {"-W", "-X", "--check-hash-based-pycs"}, "WX"},
        {{"perl"}, "eE", {}, "IMmxl0CiDd"},
        {{"ruby"}, "e", {"-I", "-r", "-C", "-E"}, "IrCEx"},
        {{"node", "nodejs"}, "ep", {"-r", "--require", "--import", "--loader", "-C"}, ""},
        {{"php"}, "rBRE", {"-c", "-d", "-z", "-t"}, "cdzt"},
        {{"lua", "luajit"}, "e", {"-l"}, "l"},
        {{"tclsh", "wish"}, "", {"-encoding"}, ""},
        {{"Rscript"}, "e", {}, ""},
    };
    return known;
}

// "python3.11" and "python3.11.exe" read "python".
QString interpreterBase(QString exeName) {
    if (exeName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        exeName.chop(4);
    // Only the tail is stripped: "python3.11.exe" loses ".exe", then "3.11", leaving "python". A
    // name of nothing but digits and dots comes out empty and matches no interpreter.
    while (!exeName.isEmpty() && (exeName.back().isDigit() || exeName.back() == u'.'))
        exeName.chop(1);
    return exeName;
}

const Interpreter* interpreterOf(const QString& exeName) {
    const QString base = interpreterBase(exeName);
    for (const Interpreter& interpreter : interpreters()) {
        if (interpreter.names.contains(base, Qt::CaseInsensitive))
            return &interpreter;
    }
    return nullptr;
}

QString fileNameOf(const QString& path) {
    qsizetype cut = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    cut = qMax(cut, path.lastIndexOf(u'\\'));
#endif
    return path.mid(cut + 1);
}

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Levenshtein distance kept in a single row of b.size()+1 cells; `diagonal` carries the previous
// row's value at j-1 before it is overwritten. Example: "fierfox" against "firefox" gives 2, two
// substitutions.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

Request parseRequest(const QString& text) {
    Request request;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return request;
    // Because isDigits has already passed, toLongLong fails only on overflow, so
    // "99999999999999999999" yields pid -1.
    if (isDigits(trimmed)) {
        request.kind = Request::Pid;
        bool ok = false;
        const qint64 pid = trimmed.toLongLong(&ok);
        request.pid = ok ? pid : -1;
        return request;
    }
    request.kind = Request::Name;
    // The untrimmed text comes first so a program whose name really has outer blanks can still
    // match; the trimmed form is added only when it differs.
    request.names.append(text);
    if (trimmed != text)
        request.names.append(trimmed);
    return request;
}

bool sameName(const QString& running, const QString& asked) {
#ifdef Q_OS_WIN
    return running.compare(asked, Qt::CaseInsensitive) == 0;
#else
    return running == asked;
#endif
}

bool isInterpreter(const QString& exeName) {
    return interpreterOf(exeName) != nullptr;
}

QString scriptName(const QString& exeName, const QStringList& args) {
    const Interpreter* interpreter = interpreterOf(exeName);
    if (!interpreter)
        return {};
    // Starts at 1 to skip argv[0], the interpreter itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--"))
            return i + 1 < args.size() ? fileNameOf(args[i + 1]) : QString();
        if (arg == QLatin1String("-") || arg.isEmpty())
            return {}; // standard input
        // A value option consumes the next argument: in "python -W ignore run.py", "-W" skips
        // "ignore" and the result is "run.py".
        if (interpreter->valueOptions.contains(arg)) {
            ++i;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            if (arg == QLatin1String("--eval") || arg == QLatin1String("--print") ||
                arg == QLatin1String("--command"))
                return {};
            continue;
        }
        if (arg.startsWith(u'-') || arg.startsWith(u'+')) {
            // Bundle letters are read left to right: a code letter seen first means inline code,
            // while an attached-value letter ends the scan because the rest is its value, so
            // perl's "-Ie" is a library path, not code.
            for (qsizetype at = 1; at < arg.size(); ++at) {
                if (interpreter->codeLetters.contains(arg[at]))
                    return {};
                if (interpreter->attachedValueLetters.contains(arg[at]))
                    break;
            }
            continue;
        }
        // The first argument that is no option is the script; only its file name is returned.
        return fileNameOf(arg);
    }
    return {};
}

QStringList closeNames(const QString& asked, const QStringList& running, int most) {
    const QString wanted = asked.trimmed().toCaseFolded();
    if (wanted.isEmpty() || most <= 0)
        return {};
    // At least 2 slips, or a third of the length: "thunderbird" (11 letters) allows 3.
    const int allowed = std::max(2, int(wanted.size() / 3));
    struct Near {
        int kind;      // 0 starts with the name asked, 1 holds it or is held, 2 typing slips
        int closeness; // length difference or edit distance: less is nearer
        QString name;
    };
    std::vector<Near> near;
    QSet<QString> seen;
    for (const QString& name : running) {
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        const QString folded = name.toCaseFolded();
        const int lengthDifference = int(std::abs(folded.size() - wanted.size()));
        // Also true when the running name is a prefix of the request; it must then be at least 3
        // letters long, or as long as the request if that is shorter.
        if (folded.startsWith(wanted) || wanted.startsWith(folded)) {
            // A name it starts with must be more than a letter or two to be a hint.
            if (folded.size() >= std::min<qsizetype>(3, wanted.size()))
                near.push_back({0, lengthDifference, name});
        } else if (folded.contains(wanted) || (folded.size() >= 3 && wanted.contains(folded))) {
            near.push_back({1, lengthDifference, name});
        } else if (lengthDifference <= allowed) {
            const int distance = editDistance(folded, wanted);
            if (distance <= allowed && distance < wanted.size())
                near.push_back({2, distance, name});
        }
    }
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.closeness != b.closeness)
            return a.closeness < b.closeness;
        // Case-insensitive order first, then exact order, so the sort is total even for names that
        // differ only in case.
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    QStringList names;
    for (qsizetype i = 0; i < qsizetype(near.size()) && i < most; ++i)
        names.append(near[size_t(i)].name);
    return names;
}

std::vector<RunningProgram> groupByName(std::vector<NamedPid> processes) {
    // Sorting by folded name, then exact name, then PID puts equal names next to each other; names
    // that differ only in case stay separate but adjacent entries.
    std::sort(processes.begin(), processes.end(), [](const NamedPid& a, const NamedPid& b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        if (folded != 0)
            return folded < 0;
        if (a.name != b.name)
            return a.name < b.name;
        return a.pid < b.pid;
    });
    std::vector<RunningProgram> programs;
    for (NamedPid& process : processes) {
        if (programs.empty() || programs.back().name != process.name)
            programs.push_back({std::move(process.name), {}});
        std::vector<qint64>& pids = programs.back().pids;
        // A PID listed twice under the same name is kept once, since the sort made duplicates
        // adjacent.
        if (pids.empty() || pids.back() != process.pid)
            pids.push_back(process.pid);
    }
    return programs;
}

} // namespace qz::procwatch
