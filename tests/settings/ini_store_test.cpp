// The settings store over the per-user INI file, and what it does with a bad file.

#include "fake_harness.h"
#include "linux_harness.h"
#include "settings/file_identity.h"
#include "settings/ini_registry.h"
#include "settings/settings_keys.h"
#include "settings/user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include <unistd.h>

namespace qz::test {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreScenarios,
    ::testing::Values(fakeHarnessParam(),
                      HarnessParam{"Ini", [] { return std::make_unique<LinuxHarness>(); }}),
    HarnessName);

QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& fileName, const QByteArray& bytes) {
    QDir().mkpath(fileName.section(QLatin1Char('/'), 0, -2));
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class IniStore : public ::testing::Test {
protected:
    LinuxHarness home;
};

TEST_F(IniStore, OnlyTextDecodesAsText) {
    const struct {
        const char* raw;
        RegistryReadStatus status;
        const char* text;
    } cases[] = {
        {"1", RegistryReadStatus::Text, "1"},
        {"\" 1\"", RegistryReadStatus::Text, " 1"},
        {"", RegistryReadStatus::Text, ""},
        {"@String(a\\0b)", RegistryReadStatus::Text, "a"}, // ends at the NUL, like the registry
        {"@ByteArray(1)", RegistryReadStatus::OtherType, ""},
        {"1, 2", RegistryReadStatus::OtherType, ""}, // a list
        {"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)", RegistryReadStatus::OtherType, ""},
        {"@Invalid()", RegistryReadStatus::OtherType, ""},
        {"@Rect(0 0 1 1)", RegistryReadStatus::OtherType, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        ASSERT_TRUE(
            writeAll(home.settingsFile(), QByteArray("[General]\nswUstte=") + c.raw + "\n"));
        auto key = IniRegistry().openKey(settings_keys::kSettingsKeyLevels);
        ASSERT_TRUE(key);
        const RegistryRead read = key->read("swUstte");
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(key->read("gorev").status, RegistryReadStatus::Missing);
    }
}

TEST_F(IniStore, WritesOnlyWhatChanges) {
    // The comment is lost whenever the file is rewritten.
    const QByteArray stored("; by hand\n[General]\ngorev=restart\ndil=1\n");
    ASSERT_TRUE(writeAll(home.settingsFile(), stored));
    {
        auto key = IniRegistry().openKey(settings_keys::kSettingsKeyLevels);
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->writeText("gorev", "restart"));
        EXPECT_TRUE(key->writeText("dil", "1"));
    }
    EXPECT_EQ(readAll(home.settingsFile()), stored);

    auto key = IniRegistry().openKey(settings_keys::kSettingsKeyLevels);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->writeText("dil", "2"));
    EXPECT_TRUE(key->writeText("gorev", "restart"));
    EXPECT_FALSE(readAll(home.settingsFile()).contains("; by hand"));
    auto reopened = IniRegistry().openKey(settings_keys::kSettingsKeyLevels);
    EXPECT_EQ(reopened->read("dil").text, "2");
    EXPECT_EQ(reopened->read("gorev").text, "restart");
}

TEST_F(IniStore, OtherKeyPathsDoNotOpen) {
    EXPECT_EQ(IniRegistry().openKey({"Software", "QZ Software"}), nullptr);
}

// What a first start does with a settings file it cannot use: the load fails before any
// control, nothing is shown, and the saves that follow never destroy what was there.
TEST_F(IniStore, CorruptFileFailsTheLoadAndIsMovedAsideOnTheNextSave) {
    const QByteArray corrupt("[General\nswUstte=1\n\xff\xfe\x01garbage\n[x]]]\n=\n");
    ASSERT_TRUE(writeAll(home.settingsFile(), corrupt));

    SettingsStore store(home.registry(), home.runAtStartup(), "/opt/qz/qzscheduler");
    EXPECT_FALSE(store.load().complete);

    const SettingsRecord record; // the switches off, shutdown
    EXPECT_TRUE(store.save(record));
    EXPECT_EQ(readAll(home.settingsFile() + QStringLiteral(".corrupt")), corrupt);
    EXPECT_EQ(home.storedText("swUstte"), "0");
    EXPECT_EQ(home.storedText("gorev"), "shutdown");

    // A second bad file does not overwrite the first one kept aside.
    ASSERT_TRUE(writeAll(home.settingsFile(), corrupt + "again"));
    store.save(record);
    EXPECT_EQ(readAll(home.settingsFile() + QStringLiteral(".corrupt-2")), corrupt + "again");
    EXPECT_EQ(readAll(home.settingsFile() + QStringLiteral(".corrupt")), corrupt);
}

TEST_F(IniStore, UnreadableFileFailsTheLoadAndIsNeverReplaced) {
    const QByteArray stored("[General]\nswUstte=0\ngorev=lock\n");
    ASSERT_TRUE(writeAll(home.settingsFile(), stored));
    // Root reads any file, so there a folder stands in the file's place instead.
    const bool asFolder = ::geteuid() == 0;
    if (asFolder) {
        QFile::remove(home.settingsFile());
        ASSERT_TRUE(QDir().mkpath(home.settingsFile()));
    } else {
        ASSERT_TRUE(QFile::setPermissions(home.settingsFile(), QFileDevice::WriteOwner));
    }

    SettingsStore store(home.registry(), home.runAtStartup(), "/opt/qz/qzscheduler");
    EXPECT_FALSE(store.load().complete);
    SettingsRecord record;
    record.everydayTime = "23:00";
    EXPECT_FALSE(store.save(record));

    if (asFolder) {
        EXPECT_TRUE(QFileInfo(home.settingsFile()).isDir());
    } else {
        QFile::setPermissions(home.settingsFile(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(readAll(home.settingsFile()), stored);
    }
    EXPECT_EQ(home.runEntry(), std::nullopt);
}

// A start opens the file several times; while it stays as it was, only the first open reads
// it, and a save that repeats it neither reads nor writes it.
TEST_F(IniStore, UnchangedFileIsReadOnceAcrossOpens) {
    const QByteArray padding(64 * 1024, 'x');
    ASSERT_TRUE(writeAll(home.settingsFile(), "[General]\ngorev=lock\npad=" + padding + "\n"));
    waitUntilSettled();
    const std::optional<FileIdentity> written = FileIdentity::ofPath(home.settingsFile(), true);

    IniRegistry registry;
    const qint64 start = bytesReadByThisThread();
    if (start < 0)
        GTEST_SKIP() << "no read count for this thread";
    auto first = registry.openKey(settings_keys::kSettingsKeyLevels);
    const qint64 firstOpen = bytesReadByThisThread();
    EXPECT_GE(firstOpen - start, padding.size());
    first.reset();

    auto second = registry.openKey(settings_keys::kSettingsKeyLevels);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->read("gorev").text, "lock");
    EXPECT_EQ(second->read("pad").text, padding.toStdString());
    EXPECT_TRUE(second->writeTexts({{"gorev", "lock"}}));
    EXPECT_LT(bytesReadByThisThread() - firstOpen, padding.size() / 4);
    EXPECT_EQ(FileIdentity::ofPath(home.settingsFile(), true), written);

    // Two keys of the one parse: once the first has changed the file, a save of the second
    // that repeats the parse is no repeat of the file, and goes through.
    auto third = registry.openKey(settings_keys::kSettingsKeyLevels);
    EXPECT_TRUE(second->writeTexts({{"gorev", "restart"}}));
    EXPECT_TRUE(third->writeTexts({{"gorev", "lock"}}));
    second.reset();
    third.reset();
    EXPECT_EQ(home.storedText("gorev"), "lock");
    EXPECT_EQ(registry.openKey(settings_keys::kSettingsKeyLevels)->read("gorev").text, "lock");
}

// Whatever happens to the file between two opens of one registry, the second open sees it, even
// a rewrite of the same size with the times put back.
TEST_F(IniStore, ChangeFromOutsideBetweenOpensIsSeen) {
    using Change = bool (*)(const QString& file);
    const Change rewrite = [](const QString& f) {
        return rewriteKeepingTimes(f, "[General]\ndil=2\n");
    };
    const Change replace = [](const QString& f) {
        return writeAll(f + ".new", "[General]\ndil=2\n") &&
               std::rename(QFile::encodeName(f + ".new").constData(),
                           QFile::encodeName(f).constData()) == 0;
    };
    const Change corrupt = [](const QString& f) {
        return rewriteKeepingTimes(f, "[General\ndil=2\n\n");
    };
    const Change remove = [](const QString& f) { return QFile::remove(f); };
    const Change folder = [](const QString& f) { return QFile::remove(f) && QDir().mkpath(f); };
    const QByteArray good("[General]\ndil=1\n"); // as long as each rewrite

    const struct {
        const char* name;
        Change change;
        RegistryReadStatus status; // of dil at the next open
        const char* text;
        bool saved; // a save of dil=1 after it went through
        const char* keptAside;
    } cases[] = {
        {"rewritten in place", rewrite, RegistryReadStatus::Text, "2", true, ""},
        {"replaced", replace, RegistryReadStatus::Text, "2", true, ""},
        {"corrupted in place", corrupt, RegistryReadStatus::AccessFailure, "", true,
         "[General\ndil=2\n\n"},
        {"removed", remove, RegistryReadStatus::Missing, "", true, ""},
        {"replaced by a folder", folder, RegistryReadStatus::AccessFailure, "", false, ""},
    };
    const auto fileOf = [&](int i) { return home.root() + QStringLiteral("/case-%1.ini").arg(i); };
    for (int i = 0; i < int(std::size(cases)); ++i)
        ASSERT_TRUE(writeAll(fileOf(i), good));
    waitUntilSettled();

    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString file = fileOf(i);
        IniRegistry registry(file);
        EXPECT_EQ(registry.openKey(settings_keys::kSettingsKeyLevels)->read("dil").text, "1");
        ASSERT_TRUE(c.change(file));

        auto key = registry.openKey(settings_keys::kSettingsKeyLevels);
        const RegistryRead read = key->read("dil");
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(key->writeTexts({{"dil", "1"}}), c.saved);
        if (c.saved) {
            EXPECT_EQ(readAll(file), good);
        }
        EXPECT_EQ(readAll(file + QStringLiteral(".corrupt")), c.keptAside);
    }
}

TEST_F(IniStore, UnwritableFolderStartsLikeAFirstStartAndSavesNothing) {
    // The settings folder cannot be created: a file has its name.
    ASSERT_TRUE(writeAll(home.settingsDir(), "not a folder"));

    SettingsStore store(home.registry(), home.runAtStartup(), "/opt/qz/qzscheduler");
    const StoredSettings stored = store.load();
    EXPECT_TRUE(stored.complete);
    EXPECT_FALSE(stored.stayOnTop);
    EXPECT_EQ(stored.language, 0);
    SettingsRecord record;
    record.stayOnTop = true;
    EXPECT_FALSE(store.save(record));
    EXPECT_EQ(readAll(home.settingsDir()), "not a folder");
}

TEST(UserSettings, CurrentUsersStoreUsesTheConfigFolderAndThisProgramsPath) {
    LinuxHarness home;
    auto store = createUserSettingsStore();
    EXPECT_EQ(store->executablePath(), QCoreApplication::applicationFilePath().toStdString());

    SettingsRecord record;
    record.runAtStartup = true;
    EXPECT_TRUE(store->save(record));
    store->RegisterRunAtStartup();
    EXPECT_EQ(home.storedText("swBaslangic"), "1");
    EXPECT_EQ(home.runEntry(), store->executablePath());
    EXPECT_EQ(IniRegistry::userFileName(), home.settingsFile());
}

} // namespace
} // namespace qz::test
