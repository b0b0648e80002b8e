/*
 * Tests the platform-independent parts of the process watcher: reading what the user typed as a
 * PID, a name or nothing, recognising interpreters and the script they run, comparing names,
 * suggesting close names for a mistyped one, and grouping running programs by name for a list.
 * Each test feeds a table of inputs to one pure function and checks its result case by case.
 */
#include "sensors/process_watch_common.h"

#include <gtest/gtest.h>

using namespace qz;
using namespace qz::procwatch;

namespace {

TEST(ProcessRequest, DigitsAskForAPidBlanksForNothingTheRestForAName) {
    struct Case {
        QString text;
        Request::Kind kind;
        qint64 pid;
        QStringList names;
    };
    // Digits are read after trimming; digits too many to fit stay a Pid request with pid -1; a
    // sign, a letter or non-ASCII digits make it a name; " sleep " offers both the text as typed
    // and the trimmed name, in that order.
    const Case cases[] = {
        {"", Request::Empty, -1, {}},
        {"  \t ", Request::Empty, -1, {}},
        {"1234", Request::Pid, 1234, {}},
        {" 77 ", Request::Pid, 77, {}},
        {"0", Request::Pid, 0, {}},
        {"99999999999999999999999", Request::Pid, -1, {}},
        {"12a", Request::Name, -1, {"12a"}},
        {"-5", Request::Name, -1, {"-5"}},
        {QString::fromUtf8("\u0661\u0662"), Request::Name, -1, {QString::fromUtf8("\u0661\u0662")}},
        {"long running task name.bin", Request::Name, -1, {"long running task name.bin"}},
        {" sleep ", Request::Name, -1, {" sleep ", "sleep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Request request = parseRequest(c.text);
        EXPECT_EQ(request.kind, c.kind);
        // pid is compared only for Pid requests; the -1 in the other rows is never checked.
        if (c.kind == Request::Pid) {
            EXPECT_EQ(request.pid, c.pid);
        }
        EXPECT_EQ(request.names, c.names);
    }
}

TEST(ProcessNames, AnInterpreterIsAlsoKnownByItsScript) {
    struct Case {
        QString exe;
        QStringList args;
        QString script;
    };
    // Interpreter options are skipped, including those that take a value (-o pipefail, -W ignore,
    // -r module, -d setting) and "--", and the file name of the first argument left over is the
    // script. Code given with -c, -e, -ec, -m or --eval, a lone "-", or no argument at all gives
    // an empty name.
    const Case cases[] = {
        {"dash", {"/bin/sh", "/home/a/nightly backup.sh"}, "nightly backup.sh"},
        {"dash", {"/bin/sh", "-e", "/etc/init.d/job"}, "job"}, // "#!/bin/sh -e"
        {"bash", {"bash", "-x", "--", "run.sh", "arg"}, "run.sh"},
        {"bash", {"bash", "-o", "pipefail", "run.sh"}, "run.sh"},
        {"bash", {"bash", "-c", "sleep 5"}, ""},
        {"dash", {"sh", "-ec", "sleep 5"}, ""},
        {"bash", {"-bash"}, ""},
        {"bash", {"bash", "-"}, ""},
        {"python3.11", {"/usr/bin/python3", "-u", "/srv/job.py", "--fast"}, "job.py"},
        {"python3.11", {"python3", "-W", "ignore", "job.py"}, "job.py"},
        {"python3.11", {"python3", "-m", "http.server"}, ""},
        {"python3.11", {"python3", "-c", "print(1)"}, ""},
        {"python3.11", {"python3"}, ""},
        {"pypy3", {"pypy3", "solve.py"}, "solve.py"},
        {"perl", {"perl", "-Ilib/perl", "tool.pl"}, "tool.pl"},
        {"perl", {"perl", "-ne", "print"}, ""},
        {"perl5.36.0", {"perl", "-w", "report.pl"}, "report.pl"},
        {"node", {"node", "--max-old-space-size=4096", "server.js"}, "server.js"},
        {"node", {"node", "-r", "ts-node/register", "app.ts"}, "app.ts"},
        {"node", {"node", "--eval", "1"}, ""},
        {"ruby3.1", {"ruby", "-e", "sleep"}, ""},
        {"php8.2", {"php", "-d", "memory_limit=1G", "cron.php"}, "cron.php"},
        {"lua5.4", {"lua", "game.lua"}, "game.lua"},
        {"sleep", {"sleep", "30"}, ""}, // no interpreter
        {"python-config", {"python-config", "x.py"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.exe + u' ' + c.args.join(u' ')).toStdString());
        // Versioned executables such as python3.11, perl5.36.0, php8.2 and lua5.4 still count as
        // interpreters; sleep and python-config do not.
        EXPECT_EQ(isInterpreter(c.exe), c.exe != u"sleep" && c.exe != u"python-config");
        EXPECT_EQ(scriptName(c.exe, c.args), c.script);
    }
}

TEST(ProcessNames, AWholeFileNameMatchesNotAPartOfIt) {
    // Names must match whole: a cut-off name or a trailing blank does not match, and letter case
    // counts except on Windows.
    EXPECT_TRUE(sameName("long running task name.bin", "long running task name.bin"));
    EXPECT_FALSE(sameName("long running task name.bin", "long running ta"));
    EXPECT_FALSE(sameName("sleep", "sleep "));
#ifdef Q_OS_WIN
    EXPECT_TRUE(sameName("Notepad.exe", "notepad.EXE"));
#else
    EXPECT_FALSE(sameName("Sleep", "sleep"));
#endif
}

TEST(CloseNames, NamesStartingWithItThenHoldingItThenTypingSlips) {
    const QStringList running = {"bash",      "long running task name.bin",
                                 "sleep",     "firefox-esr",
                                 "sleeper",   "xsleep",
                                 "ssh-agent", "python3.11",
                                 "sh",        "Xvfb"};
    struct Case {
        QString asked;
        QStringList close;
    };
    // Names starting with the asked text come first, then names holding it, then ones a slip away:
    // for "ssh", ssh-agent starts with it, sh is one deleted letter away and bash two. Letter case
    // does not keep a name out, and blanks or a lone letter find nothing.
    const Case cases[] = {
        {"long running task nam", {"long running task name.bin"}},
        {"firefox", {"firefox-esr"}},
        {"slep", {"sleep", "xsleep"}}, // "sleeper" is three letters longer: too far
        {"SLEEP.bin", {"sleep"}},
        {"sleepy", {"sleep", "sleeper", "xsleep"}},
        {"pyhton3.11", {"python3.11"}},
        {"xvfb", {"Xvfb"}},
        {"ssh", {"ssh-agent", "sh", "bash"}},
        {"zzzzzzzz", {}},
        {"q", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        EXPECT_EQ(closeNames(c.asked, running), c.close);
    }
}

TEST(CloseNames, AtMostTheNumberAskedForEachNameOnce) {
    const QStringList running = {"worker1", "worker2", "worker1", "worker3", "worker4"};
    // worker1 appears twice in the running list but only once in the result; with four distinct
    // matches the default gives three, and an explicit limit of 1 gives one.
    EXPECT_EQ(closeNames("worker", running), (QStringList{"worker1", "worker2", "worker3"}));
    EXPECT_EQ(closeNames("worker", running, 1), QStringList{"worker1"});
}

TEST(RunningProgramList, OneEntryPerNameSortedWithPidsAscending) {
    // The duplicate "sleep" with PID 900 is folded into a single PID, and the order bash, long
    // name.bin, sleep, Xvfb shows that names sort without regard to letter case, since in byte
    // order "Xvfb" would come first.
    const std::vector<RunningProgram> programs = groupByName({{"sleep", 900},
                                                              {"bash", 12},
                                                              {"Xvfb", 40},
                                                              {"sleep", 31},
                                                              {"sleep", 900},
                                                              {"long name.bin", 5},
                                                              {"bash", 7}});
    ASSERT_EQ(programs.size(), 4u);
    EXPECT_EQ(programs[0].name, "bash");
    EXPECT_EQ(programs[0].pids, (std::vector<qint64>{7, 12}));
    EXPECT_EQ(programs[1].name, "long name.bin");
    EXPECT_EQ(programs[2].name, "sleep");
    EXPECT_EQ(programs[2].pids, (std::vector<qint64>{31, 900}));
    EXPECT_EQ(programs[3].name, "Xvfb");
    // No programs give an empty list.
    EXPECT_TRUE(groupByName({}).empty());
}

} // namespace
