/*
 * Runs each store scenario against whatever StoreHarness the parameterized fixture supplies. Every
 * store comes from storeOf, which takes fresh registry and run-at-startup objects from the
 * harness. The tests go one of two ways: they save or register through a store and read the raw
 * results with storedText and runEntry, or they plant raw text with storeText or storeOtherType
 * and read it back through load(). Stores are created anew, in a block or as temporaries, so later
 * reads see what reached disk rather than what one store holds in memory.
 */
#include "store_scenarios.h"

#include "settings/settings_store.h"

#include <vector>

namespace qz::test {
namespace {

// The record a first start stores: the layout's states with stay-on-top turned off.
SettingsRecord firstStartRecord() {
    // Only notifications, keepAwake and language are set. The first test shows how the rest is
    // stored: swBaslangic "0", an empty hergun, gorev "shutdown" and no saat at all.
    SettingsRecord r;
    r.notifications = true;
    r.keepAwake = true;
    r.language = 1;
    return r;
}

// Each call asks the harness for new backends, so two stores built from one harness share only
// what is on disk.
SettingsStore storeOf(StoreHarness& harness, const std::string& exe) {
    return SettingsStore(harness.registry(), harness.runAtStartup(), exe);
}

TEST_P(StoreScenarios, FirstStartReadsNothingAndStoresTheRecordWithoutSaat) {
    SettingsStore store = storeOf(*harness, harness->executablePath("Program Files"));
    const StoredSettings stored = store.load();
    // An empty store still loads as complete. The switches that default to on are checked just
    // below.
    EXPECT_TRUE(stored.complete);
    EXPECT_EQ(stored.action, std::nullopt);
    EXPECT_FALSE(stored.stayOnTop);
    EXPECT_FALSE(stored.runAtStartup);
    EXPECT_TRUE(stored.notifications); // nothing stored: reminders stay on
    EXPECT_TRUE(stored.keepAwake);     // and so does keeping the computer awake
    EXPECT_EQ(stored.language, 0);
    EXPECT_FALSE(stored.everydayArmed);
    EXPECT_EQ(stored.savedEverydayTime, "");

    EXPECT_TRUE(store.save(firstStartRecord()));
    EXPECT_EQ(harness->storedText("swBildirim"), "1");
    EXPECT_EQ(harness->storedText("swUstte"), "0");
    EXPECT_EQ(harness->storedText("swBaslangic"), "0");
    EXPECT_EQ(harness->storedText("swUyanik"), "1");
    // everydayArmed is unset, so hergun is written as empty text. There is no everydayTime, so
    // saat is not written at all and reads back as nullopt.
    EXPECT_EQ(harness->storedText("hergun"), "");
    EXPECT_EQ(harness->storedText("gorev"), "shutdown");
    EXPECT_EQ(harness->storedText("dil"), "1");
    EXPECT_EQ(harness->storedText("saat"), std::nullopt);
    EXPECT_EQ(harness->runEntry(), std::nullopt);
}

TEST_P(StoreScenarios, EverydayRecordIsReadBackAtTheNextStart) {
    const std::string exe = harness->executablePath("Program Files");
    {
        SettingsStore store = storeOf(*harness, exe);
        SettingsRecord r = firstStartRecord();
        r.runAtStartup = true;
        r.everydayArmed = true;
        r.everydayTime = "07:15";
        // Suspend is stored as "waitready", and the mapping test further down reads it back the
        // same way.
        r.action = PowerAction::Suspend;
        EXPECT_TRUE(store.save(r));
        store.RegisterRunAtStartup();
    }
    EXPECT_EQ(harness->storedText("swBaslangic"), "1");
    EXPECT_EQ(harness->storedText("saat"), "07:15");
    EXPECT_EQ(harness->storedText("hergun"), "1");
    EXPECT_EQ(harness->storedText("gorev"), "waitready");
    EXPECT_EQ(harness->storedText("dil"), "1");
    // The path contains a space, so this equality shows that the entry's quoting survives decoding
    // by programOfEntry.
    EXPECT_EQ(harness->runEntry(), exe);

    const StoredSettings next = storeOf(*harness, exe).load();
    EXPECT_EQ(next.action, PowerAction::Suspend);
    EXPECT_TRUE(next.runAtStartup);
    EXPECT_EQ(next.language, 1);
    EXPECT_TRUE(next.everydayArmed);
    EXPECT_EQ(next.savedEverydayTime, "07:15");
}

TEST_P(StoreScenarios, LogonEntryFollowsTheProgramAndIsRemovedWhoeverWroteIt) {
    const std::string oldExe = harness->executablePath("Program Files");
    const std::string newExe = harness->executablePath("Moved Elsewhere");
    // The temporary store is destroyed right away, yet its entry stays on disk.
    storeOf(*harness, oldExe).RegisterRunAtStartup();
    EXPECT_EQ(harness->runEntry(), oldExe);

    SettingsStore moved = storeOf(*harness, newExe);
    // Registering from a different path replaces the entry rather than adding a second one.
    moved.RegisterRunAtStartup(); // as the window is shown
    EXPECT_EQ(harness->runEntry(), newExe);
    EXPECT_TRUE(moved.UnregisterRunAtStartup());
    EXPECT_EQ(harness->runEntry(), std::nullopt);

    harness->storeForeignRunEntry();
    // The entry is removed even though another program wrote it.
    EXPECT_TRUE(moved.UnregisterRunAtStartup());
    EXPECT_EQ(harness->runEntry(), std::nullopt);
    EXPECT_TRUE(moved.UnregisterRunAtStartup()); // nothing left to remove
    // A store built with an empty program path reports false here, even with no entry present.
    EXPECT_FALSE(storeOf(*harness, "").UnregisterRunAtStartup());
}

TEST_P(StoreScenarios, OnlyExactlyOneTurnsASwitchOn) {
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"1", true},   {" 1", false}, {"1 ", false}, {"true", false},
                 {"01", false}, {"on", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("swUstte=\"") + c.text + "\"");
        // Each round overwrites the same key and loads through a new store, so no case sees an
        // earlier one.
        harness->storeText("swUstte", c.text);
        EXPECT_EQ(storeOf(*harness, "/qz").load().stayOnTop, c.on);
    }
}

TEST_P(StoreScenarios, OnlyAnExactActionWordNamesAnAction) {
    const struct {
        const char* text;
        std::optional<PowerAction> action;
    } cases[] = {{"restart", PowerAction::Restart},
                 {"signout", PowerAction::Signout},
                 {"shutdown", PowerAction::Shutdown},
                 {"waitready", PowerAction::Suspend},
                 {"sleep", PowerAction::Hibernate},
                 {"Restart", std::nullopt},
                 {"SLEEP", std::nullopt},
                 {"reboot", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("gorev=\"") + c.text + "\"");
        harness->storeText("gorev", c.text);
        EXPECT_EQ(storeOf(*harness, "/qz").load().action, c.action);
    }
}

TEST_P(StoreScenarios, LanguageOtherThanOneOrTwoReadsAsNone) {
    const struct {
        const char* text;
        int language;
    } cases[] = {{"1", 1}, {"2", 2}, {"0", 0}, {"3", 0}, {"01", 0}, {" 2", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("dil=\"") + c.text + "\"");
        harness->storeText("dil", c.text);
        EXPECT_EQ(storeOf(*harness, "/qz").load().language, c.language);
    }
}

TEST_P(StoreScenarios, ValueOfAnotherTypeCostsThatValueAlone) {
    // Each key in turn holds a value of another type; every other value reads as stored,
    // and the damaged one as if it were missing.
    const char* const names[] = {"swBildirim", "swUstte", "swBaslangic", "swUyanik",
                                 "dil",        "hergun",  "saat",        "gorev"};
    // Each round first rewrites all eight keys as valid text, then spoils only the one named, so
    // exactly one key is damaged per round.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        harness->storeText("swBildirim", "0");
        harness->storeText("swUstte", "1");
        harness->storeText("swBaslangic", "1");
        harness->storeText("swUyanik", "0");
        harness->storeText("dil", "1");
        harness->storeText("hergun", "1");
        harness->storeText("saat", "06:30");
        harness->storeText("gorev", "lock");
        harness->storeOtherType(name);
        const std::string damaged = name;

        const StoredSettings s = storeOf(*harness, "/qz").load();
        EXPECT_TRUE(s.complete);
        // With nothing stored, notifications default to on, as the first test shows. Here even a
        // damaged swBildirim reads as off.
        EXPECT_FALSE(s.notifications); // stored "0"; a damaged value is not a missing one
        EXPECT_FALSE(s.keepAwake);     // the same
        EXPECT_EQ(s.stayOnTop, damaged != "swUstte");
        EXPECT_EQ(s.runAtStartup, damaged != "swBaslangic");
        EXPECT_EQ(s.language, damaged == "dil" ? 0 : 1);
        EXPECT_EQ(s.everydayArmed, damaged != "hergun");
        EXPECT_EQ(s.savedEverydayTime, damaged == "saat" ? "" : "06:30");
        EXPECT_EQ(s.action, damaged == "gorev" ? std::nullopt
                                               : std::optional<PowerAction>(PowerAction::Lock));
    }
}

TEST_P(StoreScenarios, RefusedWriteIsToldAndKeepsWhatWasStored) {
    harness->storeText("swBildirim", "1");
    harness->storeText("gorev", "lock");
    harness->storeText("dil", "2");
    // The test is skipped only when the harness cannot lock the store at all.
    if (!harness->makeReadOnly())
        GTEST_SKIP() << "cannot make the store read-only here";

    SettingsRecord r = firstStartRecord();
    r.notifications = false;
    r.everydayArmed = true;
    r.everydayTime = "07:00";
    // The save must fail as a whole. The stored swBildirim stays "1" although the record turns it
    // off, and the new hergun and saat never appear.
    EXPECT_FALSE(storeOf(*harness, "/qz").save(r));

    EXPECT_EQ(harness->storedText("swBildirim"), "1");
    EXPECT_EQ(harness->storedText("gorev"), "lock");
    EXPECT_EQ(harness->storedText("dil"), "2");
    EXPECT_EQ(harness->storedText("hergun"), std::nullopt);
    EXPECT_EQ(harness->storedText("saat"), std::nullopt);
}

} // namespace
} // namespace qz::test
