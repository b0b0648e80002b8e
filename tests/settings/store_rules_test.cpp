// Orders and failure semantics of the store that only a fake can provoke step by step.

#include "fake_registry.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

namespace qz::test {
namespace {

using Log = std::vector<std::string>;

// The fakes hold the same state objects as the fixture, so a test can arrange failures and read
// the write log through key and run while the store owns the fakes.
class StoreRules : public ::testing::Test {
protected:
    std::shared_ptr<FakeRegistryState> key = std::make_shared<FakeRegistryState>();
    std::shared_ptr<FakeRunAtStartupState> run = std::make_shared<FakeRunAtStartupState>();
    // store is declared after key and run, so it is initialized after them and can hand them to
    // its fakes.
    SettingsStore store{std::make_unique<FakeRegistry>(key),
                        std::make_unique<FakeRunAtStartup>(run), "/opt/qz/qzscheduler"};

    // stayOnTop is left unset, and the expected log shows it written as swUstte=0.
    static SettingsRecord everydayRecord() {
        SettingsRecord r;
        r.notifications = true;
        r.keepAwake = true;
        r.runAtStartup = true;
        r.everydayArmed = true;
        r.everydayTime = "07:15";
        r.action = PowerAction::Restart;
        r.language = 1;
        return r;
    }
};

// One record, in the order of the values.
const Log kEverydaySaveWrites{"swBildirim=1", "swUstte=0",  "swBaslangic=1", "swUyanik=1",
                              "hergun=1",     "saat=07:15", "gorev=restart", "dil=1"};

TEST_F(StoreRules, SaveWritesOneRecordAndTouchesNoLogonEntry) {
    EXPECT_TRUE(store.save(everydayRecord()));
    EXPECT_EQ(key->writeLog, kEverydaySaveWrites);
    EXPECT_EQ(run->entry, std::nullopt);
}

TEST_F(StoreRules, RefusedRecordIsToldWhereverItStops) {
    // allowed runs from 0 to 7, so each round refuses a different one of the eight writes. For
    // allowed = 3 the log must hold only swBildirim, swUstte and swBaslangic, with nothing written
    // after the refusal.
    for (int allowed = 0; allowed < int(kEverydaySaveWrites.size()); ++allowed) {
        SCOPED_TRACE(allowed);
        // One fixture serves every round, so the log and values are cleared before each one.
        key->writeLog.clear();
        key->values.clear();
        key->writesBeforeRefusal = allowed;
        EXPECT_FALSE(store.save(everydayRecord()));
        EXPECT_EQ(key->writeLog,
                  Log(kEverydaySaveWrites.begin(), kEverydaySaveWrites.begin() + allowed));
    }
}

// Until the start has decided on re-arming, the flag goes back byte for byte, whatever it
// holds; from then on it is "1" or "0".
TEST_F(StoreRules, EverydayFlagIsWrittenBackAsReadUntilTheRecordSaysIt) {
    // "yes" and " 1" are not exactly "1", so they load as off, yet an undecided save must write
    // them back unchanged.
    for (const char* loaded : {"1", "0", "", "yes", " 1"}) {
        SCOPED_TRACE(loaded);
        key->values["hergun"] = {true, loaded};
        EXPECT_EQ(store.load().everydayArmed, std::string(loaded) == "1");
        SettingsRecord r = everydayRecord();
        // An empty optional is the undecided state that writes back the loaded text.
        r.everydayArmed.reset();
        EXPECT_TRUE(store.save(r));
        EXPECT_EQ(key->values["hergun"].text, loaded);
        for (bool armed : {true, false}) {
            r.everydayArmed = armed;
            EXPECT_TRUE(store.save(r));
            EXPECT_EQ(key->values["hergun"].text, armed ? "1" : "0");
        }
    }
}

TEST_F(StoreRules, RefusedLogonEntryIsThrownWithTheSystemsWords) {
    run->registerFails = true;
    try {
        store.RegisterRunAtStartup();
        ADD_FAILURE() << "no error";
    } catch (const RunAtStartupError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'ZE Zivuzoziz'");
    }
    // Unregistering still succeeds after a failed register, and it removes an entry that points at
    // another program.
    run->entry = "/somewhere/else";
    EXPECT_TRUE(store.UnregisterRunAtStartup());
    EXPECT_EQ(run->entry, std::nullopt);
}

TEST_F(StoreRules, UnreadableKeyGivesAnIncompleteLoadWithTheEverydayValuesReadSoFar) {
    key->values["swUstte"] = {true, "1"};
    // When the key cannot be opened, load is incomplete and save fails before any write, leaving
    // the log empty.
    key->openFails = true;
    EXPECT_FALSE(store.load().complete);
    EXPECT_FALSE(store.save(everydayRecord()));
    EXPECT_EQ(key->writeLog, Log{});

    key->openFails = false;
    // With reads failing, the stored "1" does not reach stayOnTop.
    key->readsFail = true;
    const StoredSettings s = store.load();
    EXPECT_FALSE(s.complete);
    EXPECT_FALSE(s.stayOnTop);
}

} // namespace
} // namespace qz::test
