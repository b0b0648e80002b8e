/*
 * Tests the text side of keeping the computer awake: cleanLockText turns any string into one
 * showable line within a limit, lockKindOf and blockersOf choose which other programs' inhibitor
 * locks stand in a power action's way, and blockerLine and keepAwakeRefusalText build the window's
 * messages from a lookup of translated strings by message id. expectShowable is the shared check
 * run on the lines produced. The BlockerLine fixture reads the program's own translation table
 * before each test, while the fixture-free tests pass a lookup that returns empty strings to reach
 * the fallbacks used when a table lacks the rows.
 */
#include "awake/awake_text.h"
#include "awake/blockers.h"
#include "i18n/language_index.h"
#include "i18n/program_translation.h"
#include "i18n/translation_table.h"
#include "schedule/power_action.h"

#include <QElapsedTimer>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using qz::Blocker;
using qz::InhibitorLock;
using qz::PowerAction;

// A single-character ellipsis, so a cut line spends one unit of its limit on it.
const QString kEllipsis = QString(QChar(0x2026));

// Nothing that changes how a line shows: no control or format characters, no blank at
// either end or two in a row, no half of a pair.
void expectShowable(const QString& text) {
    // Walks UTF-16 code units, so a character outside the basic plane is two units and each half
    // must stand beside its partner.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        EXPECT_NE(c.category(), QChar::Other_Control) << i;
        EXPECT_NE(c.category(), QChar::Other_Format) << i;
        if (c.isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1].isLowSurrogate()) << i;
        }
        if (c.isLowSurrogate()) {
            EXPECT_TRUE(i > 0 && text[i - 1].isHighSurrogate()) << i;
        }
        // Because i must be above zero and below the last index, a blank at either end fails, and
        // the check on the next unit rejects two blanks in a row.
        if (c.isSpace()) {
            EXPECT_EQ(c, QLatin1Char(' ')) << i;
            EXPECT_TRUE(i > 0 && i + 1 < text.size() && !text[i + 1].isSpace()) << i;
        }
    }
}

// One table row: cleaning in with limit max must give exactly out; name labels a failure.
struct CleanCase {
    const char* name;
    QString in;
    qsizetype max;
    QString out;
};

TEST(CleanLockText, KeepsOneShowableLineOfAtMostTheLimit) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString eAcute = QStringLiteral("e\u0301"); // e and its combining accent
    // Cuts count UTF-16 units with the ellipsis included, e.g. nine x with limit 8 leave seven x
    // plus the ellipsis, and "abcdef" plus a two-unit emoji would need 6 + 2 + 1 = 9, so the emoji
    // is dropped whole.
    const CleanCase cases[] = {
        {"plain", "Backup", 80, "Backup"},
        {"blanks of every kind collapse", "  copying\t\tfiles\r\n now \u00a0\u2028 ", 80,
         "copying files now"},
        {"controls and bidi overrides go", "ev\x01il\u202Etxt.exe\u200B\x7F", 80, "eviltxt.exe"},
        {"a control between blanks leaves one blank", "a \x1b b", 80, "a b"},
        {"exactly the limit is not cut", QString(8, 'x'), 8, QString(8, 'x')},
        {"one over is cut with the ellipsis", QString(9, 'x'), 8, QString(7, 'x') + kEllipsis},
        {"no blank before the ellipsis", "abcdef ghij", 8, "abcdef" + kEllipsis},
        {"a pair is not split", "abcdef" + emoji + "zz", 8, "abcdef" + kEllipsis},
        {"a letter keeps its accent", "abcdef" + eAcute + "z", 8, "abcdef" + kEllipsis},
        {"marks pile up to four", "a" + QString(9, QChar(0x0301)) + "b", 80,
         "a" + QString(4, QChar(0x0301)) + "b"},
        {"a letter longer than the room is cut between its marks", "a" + QString(4, QChar(0x0301)),
         3, "a" + QString(QChar(0x0301)) + kEllipsis},
        {"a lone half of a pair goes", QString(QChar(0xD800)) + "ok", 80, "ok"},
        {"only controls leave nothing", "\x01\x02 \t", 80, ""},
        {"no room", "text", 0, ""},
        {"room for the ellipsis only", "text", 1, kEllipsis},
    };
    // Each output is also held to the limit and the showable rules, so a wrong expected row cannot
    // hide an overlong or unclean line.
    for (const CleanCase& c : cases) {
        const QString out = qz::cleanLockText(c.in, c.max);
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_LE(out.size(), c.max) << c.name;
        expectShowable(out);
    }
}

TEST(CleanLockText, TenKilobytesOfOddTextComeToOneShortCleanLine) {
    // Letters under piles of combining marks, pairs, controls and overrides.
    QString odd;
    // Repeats the pattern until the input reaches at least 10,000 units.
    while (odd.size() < 10'000) {
        odd += QStringLiteral("Z");
        odd += QString(50, QChar(0x0301));
        odd += QString::fromUcs4(U"\U0001F4BE\u202E\t\n\x01 ");
    }
    const QString out = qz::cleanLockText(odd);
    EXPECT_LE(out.size(), qz::kBlockerTextMax);
    EXPECT_TRUE(out.endsWith(kEllipsis));
    // The first Z keeps four of its fifty marks, the emoji pair survives, and the override, tab,
    // newline, control and blank after it leave a single space before the next Z.
    EXPECT_TRUE(out.startsWith(QStringLiteral("Z") + QString(4, QChar(0x0301)) +
                               QString::fromUcs4(U"\U0001F4BE Z")))
        << qPrintable(out);
    expectShowable(out);
}

TEST(LockKinds, ShutdownAndRestartByShutdownLocksSleepsBySleepLocksTheSessionByNone) {
    EXPECT_STREQ(qz::lockKindOf(PowerAction::Shutdown), "shutdown");
    EXPECT_STREQ(qz::lockKindOf(PowerAction::Restart), "shutdown");
    EXPECT_STREQ(qz::lockKindOf(PowerAction::Suspend), "sleep");
    EXPECT_STREQ(qz::lockKindOf(PowerAction::Hibernate), "sleep");
    EXPECT_EQ(qz::lockKindOf(PowerAction::Lock), nullptr);
    EXPECT_EQ(qz::lockKindOf(PowerAction::Signout), nullptr);
}

// Each lock row gives its colon-separated kinds, program, reason, mode, a number and a process
// number; the last two carry into the Blocker.
TEST(BlockersOf, OnlyOtherProgramsBlockLocksOfTheActionsKind) {
    constexpr quint32 kOwn = 4242;
    const std::vector<InhibitorLock> locks = {
        {"shutdown", "Backup", "copying files", "block", 1000, 10},
        {"sleep:shutdown:idle", "Player", "playing", "block-weak", 1000, 11},
        {"sleep", "Editor", "saving", "delay", 1000, 12},                          // delays only
        {"handle-power-key:handle-lid-switch", "Desktop", "keys", "block", 0, 13}, // keys
        {"shutdown", "QZ", "armed", "block", 1000, kOwn}, // the program's own
        {"idle", "Video", "watching", "block", 1000, 14},
        {"shutdownx:sleepy", "Odd", "near names", "block", 1000, 15}, // whole kinds only
        {"sleep", "Sync", "  up\nloading ", "block", 0, 16},
        {"shutdown", "Later", "unknown mode", "blocking", 1000, 17},
    };
    const auto whoOf = [&](PowerAction action) {
        QStringList who;
        for (const Blocker& b : qz::blockersOf(locks, action, kOwn))
            who << b.who;
        return who;
    };
    // Editor only delays, QZ has the program's own process number, Odd names no whole kind and
    // Later has an unknown mode, so for shutdown only Backup (block) and Player (block-weak)
    // remain.
    EXPECT_EQ(whoOf(PowerAction::Shutdown), QStringList({"Backup", "Player"}));
    EXPECT_EQ(whoOf(PowerAction::Restart), QStringList({"Backup", "Player"}));
    EXPECT_EQ(whoOf(PowerAction::Suspend), QStringList({"Player", "Sync"}));
    EXPECT_EQ(whoOf(PowerAction::Hibernate), QStringList({"Player", "Sync"}));
    EXPECT_TRUE(whoOf(PowerAction::Lock).isEmpty());
    EXPECT_TRUE(whoOf(PowerAction::Signout).isEmpty());

    const auto sleepers = qz::blockersOf(locks, PowerAction::Suspend, kOwn);
    ASSERT_EQ(sleepers.size(), 2u);
    // Sync's reason comes back cleaned, its blanks and newline collapsed and trimmed, with process
    // number 16 and number 0 kept.
    EXPECT_EQ(sleepers[1], (Blocker{"Sync", "up loading", 16, 0}));
}

// Reports the time rather than asserting a bound; process number 99999 matches none of 0 to 999,
// so all 1000 locks are kept.
TEST(BlockersOf, ManyLocksWithLongTextsCostLittle) {
    const QString odd = QString::fromUcs4(U"W\u0301\u0301\u0301\u0301\u0301\u0301 "
                                          U"\U0001F4BE\u202e\x01\t\n")
                            .repeated(1000)
                            .left(10'000);
    std::vector<InhibitorLock> locks;
    for (quint32 i = 0; i < 1000; ++i)
        locks.push_back({"shutdown:sleep", odd, odd, "block", 1000, i});
    QElapsedTimer took;
    took.start();
    const auto blockers = qz::blockersOf(locks, PowerAction::Shutdown, 99999);
    const qint64 us = took.nsecsElapsed() / 1000;
    ASSERT_EQ(blockers.size(), 1000u);
    EXPECT_LE(blockers.back().who.size(), qz::kBlockerTextMax);
    // The 10,000-unit reason is cut to the limit, so it ends in the ellipsis.
    EXPECT_TRUE(blockers.back().why.endsWith(kEllipsis));
    std::cout << "1000 locks of 2 x 10 kB sorted and cleaned in " << us << " us\n";
}

// The program's own table, as the window reads it.
class BlockerLine : public ::testing::Test {
protected:
    // Loads the built-in table that the window itself reads.
    void SetUp() override { table.read(qz::programTranslationData()); }
    QString line(const std::vector<Blocker>& blockers, int language,
                 qsizetype max = qz::kBlockerLineMax) const {
        // The lookup turns a message id into that message's string in the chosen language.
        return qz::blockerLine(
            blockers,
            [&](qz::MessageId id) {
                return qz::messageString(table, qz::messageKey(id), language);
            },
            max);
    }
    // The first blocker is Backup with process number 10; the others are "Other i" with process
    // number 10 + i, so n blockers give n - 1 others.
    static std::vector<Blocker> many(int n) {
        std::vector<Blocker> blockers{{"Backup", "copying files", 10, 1000}};
        for (int i = 1; i < n; ++i)
            blockers.push_back({QStringLiteral("Other %1").arg(i), "busy", quint32(10 + i), 1000});
        return blockers;
    }
    qz::TranslationTable table;
};

TEST_F(BlockerLine, NamesTheFirstLockAndCountsTheOthers) {
    EXPECT_EQ(line({}, qz::kEnglish), "");
    EXPECT_EQ(line(many(1), qz::kEnglish), "Blocked by Backup: copying files");
    EXPECT_EQ(line(many(2), qz::kEnglish), "Blocked by Backup: copying files and one other");
    EXPECT_EQ(line(many(4), qz::kEnglish), "Blocked by Backup: copying files and 3 others");
    EXPECT_EQ(line(many(1), qz::kTurkish), QString::fromUtf8("Engelleyen: Backup: copying files"));
    EXPECT_EQ(line(many(2), qz::kTurkish),
              QString::fromUtf8("Engelleyen: Backup: copying files ve bir tane daha"));
    // 300 blockers leave 299 counted after the named one.
    EXPECT_EQ(line(many(300), qz::kTurkish),
              QString::fromUtf8("Engelleyen: Backup: copying files ve 299 tane daha"));
    // A lock without words: its program alone, or its process number.
    EXPECT_EQ(line({{"Backup", "", 10, 0}}, qz::kEnglish), "Blocked by Backup");
    // Without a program name the process number stands in, after "PID".
    EXPECT_EQ(line({{"", "copying", 77, 0}}, qz::kEnglish), "Blocked by PID 77: copying");
}

TEST_F(BlockerLine, AnotherProgramsWordsAreNeverReadAsPlaceholders) {
    std::vector<Blocker> blockers = many(3);
    // Placeholder-like text in another program's name or reason comes out as it is, not filled
    // with other arguments.
    blockers[0] = {"%1 %2", "%3 50%", 10, 0};
    EXPECT_EQ(line(blockers, qz::kEnglish), "Blocked by %1 %2: %3 50% and 2 others");
}

TEST_F(BlockerLine, ALongNameIsShortenedAndTheCountKept) {
    std::vector<Blocker> blockers = many(500);
    // Name and reason are each already at kBlockerTextMax, so the line must shorten them to reach
    // exactly kBlockerLineMax while keeping the count at its end.
    blockers[0].who = QString(qz::kBlockerTextMax - 1, 'W') + kEllipsis;
    blockers[0].why = QString(qz::kBlockerTextMax - 1, 'y') + kEllipsis;
    for (int language : {qz::kEnglish, qz::kTurkish}) {
        const QString text = line(blockers, language);
        EXPECT_EQ(text.size(), qz::kBlockerLineMax) << language;
        EXPECT_TRUE(
            text.endsWith(language == qz::kEnglish ? "… and 499 others" : "… ve 499 tane daha"))
            << qPrintable(text);
        expectShowable(text);
    }
    // However short the room, the line keeps to it.
    for (qsizetype max : {40, 20, 5, 1})
        EXPECT_LE(line(blockers, qz::kEnglish, max).size(), max) << max;
}

TEST(BlockerLineWithoutRows, AnOlderTableStillNamesTheLock) {
    // Empty strings for every id stand for a table without these rows; the line falls back to
    // "who: why" and a "(+n)" count.
    const auto none = [](qz::MessageId) { return QString(); };
    EXPECT_EQ(qz::blockerLine({{"Backup", "copying", 1, 0}}, none), "Backup: copying");
    EXPECT_EQ(qz::blockerLine({{"A", "", 1, 0}, {"B", "", 2, 0}, {"C", "", 3, 0}}, none), "A (+2)");
}

TEST_F(BlockerLine, ARefusalSaysTheComputerMaySleepWithTheSystemsWordsAfter) {
    const auto text = [&](const QString& words, int language) {
        return qz::keepAwakeRefusalText(words, [&](qz::MessageId id) {
            return qz::messageString(table, qz::messageKey(id), language);
        });
    };
    // The system's own words follow on a new line in parentheses, and are left out when empty.
    const QString words = "Inhibit: no (org.freedesktop.DBus.Error.ServiceUnknown)";
    EXPECT_EQ(text(words, qz::kEnglish),
              "The computer cannot be kept awake, so it may sleep before the task is due\n(" +
                  words + ")");
    EXPECT_TRUE(text(words, qz::kTurkish).startsWith(QString::fromUtf8("Bilgisayar uyanık")));
    EXPECT_EQ(text("", qz::kEnglish),
              "The computer cannot be kept awake, so it may sleep before the task is due");
    // With no translated rows only the system's words remain.
    EXPECT_EQ(qz::keepAwakeRefusalText(words, [](qz::MessageId) { return QString(); }), words);
}

} // namespace
