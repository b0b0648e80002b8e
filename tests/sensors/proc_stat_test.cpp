/*
 * Tests the parsers for per-process text under /proc: the stat line, whose short name is found
 * inside parentheses, the key and value lines of status, the executable link target and the
 * NUL-separated command line. It also tests the helpers built on them: kernel-thread detection,
 * whether a PID still holds the same process, and which program name to show. statLine fixes every
 * field except the ones under test, so each case changes one thing only.
 */
#include "sensors/proc_stat.h"

#include <gtest/gtest.h>

using namespace qz::proc;

namespace {

// A stat line of a sleeping process with short name `comm`, flags and start time given.
QByteArray statLine(const QByteArray& comm, char state = 'S', const QByteArray& flags = "4194560",
                    const QByteArray& startTime = "123456") {
    // After the pid and the parenthesised name come the state, five fields up to tpgid, then
    // flags; twelve more fields follow before the start time, which is therefore the 22nd field
    // counting the pid as the first.
    return "4242 (" + comm + ") " + state + " 1 4242 4242 0 -1 " + flags +
           " 139 0 0 0 0 0 0 0 20 0 1 0 " + startTime +
           " 5763072 250 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n";
}

TEST(ProcStat, ReadsStateFlagsAndStartTimeWhateverTheShortName) {
    struct Case {
        QByteArray comm;
    };
    // These names contain blanks, a ')' and text shaped like the fields that follow, so the parser
    // cannot end the name at the first ')' it meets or split the line at blanks; the empty name
    // must parse too.
    const Case cases[] = {
        {"sleep"},
        {"long running ta"}, // blanks, cut at 15 bytes
        {"a) b"},            // a ')' inside
        {") S 1 2 3 ("},     // a name that reads like the fields after it
        {""},
        {"(("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comm.toStdString());
        const auto stat = parseStat(statLine(c.comm));
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->comm, c.comm);
        EXPECT_EQ(stat->state, 'S');
        EXPECT_EQ(stat->flags, 4194560u);
        EXPECT_EQ(stat->startTime, 123456u);
        // These flags are not a kernel thread's, so every case here is an ordinary process.
        EXPECT_FALSE(isKernelThread(*stat));
    }
}

TEST(ProcStat, RefusesTextCutShortOrMalformed) {
    const QByteArray whole = statLine("sleep");
    // Each entry must be refused: empty text, a name without parentheses, a line cut before the
    // start time, a negative start time, non-numeric flags, and a line whose mid() skips ") S" so
    // that the state field is missing.
    const QByteArray broken[] = {
        "",
        "4242 sleep S 1",
        whole.left(whole.indexOf(" 123456")), // ends before the start time
        statLine("sleep", 'S', "4194560", "-5"),
        statLine("sleep", 'S', "x", "123456"),
        QByteArray("4242 (sleep)") + whole.mid(whole.indexOf(')') + 3), // no state
    };
    for (const QByteArray& text : broken) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(parseStat(text));
    }
}

TEST(ProcStat, KernelThreadsAreKnownByTheirFlag) {
    const auto kworker = parseStat(statLine("kworker/0:1", 'I', "69238880"));
    ASSERT_TRUE(kworker);
    EXPECT_TRUE(isKernelThread(*kworker));
}

TEST(ProcStat, AProcessStillRunsOnlyUnderItsOwnStartTimeAndNotAsAZombie) {
    struct Case {
        const char* what;
        std::optional<StatFields> now;
        bool runs;
    };
    // Against a recorded start time of 123456, a higher start time (a reused PID) and a lower one
    // both fail; states R, S and T still run, Z and X count as ended, and no stat at all means
    // gone.
    const Case cases[] = {
        {"the same process", parseStat(statLine("sleep", 'S')), true},
        {"running", parseStat(statLine("sleep", 'R')), true},
        {"stopped", parseStat(statLine("sleep", 'T')), true},
        {"the PID went to a new process", parseStat(statLine("sleep", 'S', "0", "123457")), false},
        {"an older start time", parseStat(statLine("sleep", 'S', "0", "99")), false},
        {"a zombie", parseStat(statLine("sleep", 'Z')), false},
        {"dead", parseStat(statLine("sleep", 'X')), false},
        {"gone", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stillRuns(123456, c.now), c.runs);
    }
}

TEST(ProcStatus, TakesTheRealUidAndTheThreadGroup) {
    // The first value holds an escaped "\n", so "Uid:\t7" is part of the name and must not be read
    // as a Uid line; the real uid is the first column of the actual Uid line, 1000, and Tgid 4242
    // is taken, not Pid 4243.
    const QByteArray text =
        "Name:\tfake\\nUid:\t7\n"
        "Umask:\t0022\nState:\tS (sleeping)\nTgid:\t4242\nNgid:\t0\n"
        "Pid:\t4243\nPPid:\t1\nUid:\t1000\t0\t0\t0\nGid:\t1000\t1000\t1000\t1000\n";
    const StatusFields status = parseStatus(text);
    EXPECT_EQ(status.realUid, 1000);
    EXPECT_EQ(status.tgid, 4242);
    EXPECT_EQ(status.state, 'S');
    EXPECT_FALSE(status.kernelThread);
    EXPECT_FALSE(hasEnded(status.state));

    // Keys missing from the text leave realUid and tgid at -1.
    const StatusFields zombie = parseStatus("Name:\tx\nState:\tZ (zombie)\n");
    EXPECT_EQ(zombie.realUid, -1);
    EXPECT_EQ(zombie.tgid, -1);
    EXPECT_TRUE(hasEnded(zombie.state));
    EXPECT_TRUE(hasEnded(parseStatus("State:\tX (dead)\n").state));

    // A "Kthread:\t1" line marks a kernel thread.
    EXPECT_TRUE(parseStatus("Name:\tkworker/0:1\nUmask:\t0000\nState:\tI (idle)\nTgid:\t9\n"
                            "Kthread:\t1\nUid:\t0\t0\t0\t0\n")
                    .kernelThread);
}

TEST(ProcNames, TheExecutableLinkGivesTheWholeFileName) {
    // The name is the last path part; a trailing " (deleted)" is dropped, but the same words
    // inside the name stay, and a target with no slash, or an empty one, comes back unchanged.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/usr/bin/sleep", "sleep"},
        {"/tmp/a b/long running task name.bin", "long running task name.bin"},
        {"/opt/tool/tool (deleted)", "tool"},
        {"/tmp/x/name with (deleted) inside", "name with (deleted) inside"},
        {"tool", "tool"},
        {"", ""},
    };
    for (const auto& [target, name] : cases)
        EXPECT_EQ(exeFileName(target), name) << target.toStdString();
}

TEST(ProcNames, WithoutTheLinkArgvZeroNamesTheProgramNotTheShortName) {
    struct Case {
        QByteArray cmdline;
        QByteArray comm;
        QByteArray name;
    };
    // The explicit lengths keep the embedded NULs: 37 bytes is 33 bytes of path, a NUL, "30" and a
    // final NUL.
    const Case cases[] = {
        {QByteArray("/tmp/x/long running task name.bin\0"
                    "30\0",
                    37),
         "long running ta", "long running task name.bin"},
        {QByteArray("sleep\0"
                    "30\0",
                    9),
         "sleep", "sleep"},
        {"sshd: alice@pts/0", "sshd", "sshd"}, // a title rewritten in place
        {"/usr/lib/some-daemon-with-long-name --flag", "some-daemon-wit",
         "some-daemon-with-long-name"},
        {QByteArray("/usr/bin/python3\0-u\0", 20), "worker", "python3"}, // renamed itself
        {"", "kthreadish", "kthreadish"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdline.toStdString());
        // A NUL-separated argv[0] gives its whole file name, blanks included; a single rewritten
        // title gives only the program at its start; an empty command line falls back to the short
        // name.
        EXPECT_EQ(nameFromArguments(cmdlineArguments(c.cmdline), c.comm), c.name);
    }
}

// Every NUL ends an argument, so two NULs in a row give an empty one, a trailing NUL adds none,
// text without a NUL is one argument, and empty text gives none.
TEST(ProcNames, CommandLineSplitsAtEveryNul) {
    EXPECT_EQ(cmdlineArguments(QByteArray("a b\0-c\0\0d\0", 10)),
              (QList<QByteArray>{"a b", "-c", "", "d"}));
    EXPECT_EQ(cmdlineArguments("unterminated"), QList<QByteArray>{"unterminated"});
    EXPECT_TRUE(cmdlineArguments("").isEmpty());
}

} // namespace
