/*
 * Keeps the user's settings as text values of one registry key and passes the logon entry's work
 * to the RunAtStartup it owns. load opens the key, reads every value through readText, and turns
 * the texts into a StoredSettings by exact comparison with the switch, language and action words.
 * Every way out of load goes through keepEveryday, which remembers the raw hergun text. save
 * builds the whole list of named texts and hands it to a single writeTexts call, writing the
 * remembered text back when the record leaves the everyday flag unset.
 */
#include "settings/settings_store.h"

#include "i18n/language_index.h"
#include "settings/settings_keys.h"

#include <utility>

namespace qz {

namespace keys = settings_keys;

namespace {

// A missing value reads as the empty text, and so does a value of another type: one damaged
// value must not cost the others. False only when the store could not be read at all.
// missing, when given, tells whether nothing of that name is stored.
bool readText(RegistryKey& key, std::string_view name, std::string& out, bool* missing = nullptr) {
    RegistryRead read = key.read(name);
    if (missing)
        *missing = read.status == RegistryReadStatus::Missing;
    switch (read.status) {
    case RegistryReadStatus::Text:
        out = std::move(read.text);
        return true;
    case RegistryReadStatus::Missing:
    case RegistryReadStatus::OtherType:
        out.clear();
        return true;
    // Only this status makes the read fail; the caller then stops reading further values.
    case RegistryReadStatus::AccessFailure:
        break;
    }
    return false;
}

std::string switchText(bool on) {
    return std::string(on ? keys::kSwitchOn : keys::kSwitchOff);
}

int languageOf(const std::string& text) {
    // The text must equal the number's decimal form exactly: "2" gives kEnglish when that is 2,
    // while " 2" or "02" gives 0.
    for (int language : {kTurkish, kEnglish}) {
        if (text == std::to_string(language))
            return language;
    }
    return 0;
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<Registry> registry,
                             std::unique_ptr<RunAtStartup> runAtStartup, std::string executablePath)
    : m_registry(std::move(registry)), m_runAtStartup(std::move(runAtStartup)),
      m_executablePath(std::move(executablePath)) {}

StoredSettings SettingsStore::load() noexcept {
    StoredSettings stored;
    std::unique_ptr<RegistryKey> key = m_registry->openKey(keys::kSettingsKeyLevels);
    // With no key nothing was read: complete stays false, and the remembered hergun text becomes
    // empty.
    if (!key)
        return keepEveryday(std::move(stored), {});
    std::string notifications, stayOnTop, runAtStartup, keepAwake, language, action, everydayFlag;
    bool notificationsMissing = false;
    bool keepAwakeMissing = false;
    // The everyday values are kept the moment they are read, so a later failed read still
    // leaves them for the start-up.
    if (!readText(*key, keys::kNotifications, notifications, &notificationsMissing) ||
        !readText(*key, keys::kStayOnTop, stayOnTop) ||
        !readText(*key, keys::kRunAtStartup, runAtStartup) ||
        !readText(*key, keys::kKeepAwake, keepAwake, &keepAwakeMissing) ||
        !readText(*key, keys::kLanguage, language) ||
        !readText(*key, keys::kEverydayFlag, everydayFlag) ||
        !readText(*key, keys::kEverydayTime, stored.savedEverydayTime) ||
        !readText(*key, keys::kAction, action))
        return keepEveryday(std::move(stored), std::move(everydayFlag));

    stored.complete = true;
    stored.action = actionOfStoredWord(action);
    stored.stayOnTop = stayOnTop == keys::kSwitchOn;
    stored.runAtStartup = runAtStartup == keys::kSwitchOn;
    // Only a value absent from the store reads as on; one of another type counts as present, reads
    // as the empty text and so is off.
    stored.notifications = notificationsMissing || notifications == keys::kSwitchOn;
    stored.keepAwake = keepAwakeMissing || keepAwake == keys::kSwitchOn;
    stored.language = languageOf(language);
    return keepEveryday(std::move(stored), std::move(everydayFlag));
}

StoredSettings SettingsStore::keepEveryday(StoredSettings stored, std::string everydayFlag) {
    // Only exactly "1" arms the everyday task; any other text is still remembered as it was, so a
    // later save can write it back unchanged.
    stored.everydayArmed = everydayFlag == keys::kSwitchOn;
    m_loadedEverydayFlag = std::move(everydayFlag);
    return stored;
}

bool SettingsStore::save(const SettingsRecord& record) noexcept {
    try {
        std::unique_ptr<RegistryKey> key = m_registry->openKey(keys::kSettingsKeyLevels);
        if (!key)
            return false;
        std::vector<RegistryKey::NamedText> values{
            {keys::kNotifications, switchText(record.notifications)},
            {keys::kStayOnTop, switchText(record.stayOnTop)},
            {keys::kRunAtStartup, switchText(record.runAtStartup)},
            {keys::kKeepAwake, switchText(record.keepAwake)},
            {keys::kEverydayFlag,
             record.everydayArmed ? switchText(*record.everydayArmed) : m_loadedEverydayFlag},
        };
        // Without a time, saat is left out of the written values.
        if (record.everydayTime)
            values.push_back({keys::kEverydayTime, *record.everydayTime});
        values.push_back({keys::kAction, std::string(namesOf(record.action).stored)});
        values.push_back({keys::kLanguage, std::to_string(record.language)});
        // All values go in one call, so the store takes them as one write or refuses them
        // together.
        return key->writeTexts(values);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the record was built: nothing was written.
        return false;
    }
}

void SettingsStore::RegisterRunAtStartup() {
    // Not noexcept: the RunAtStartupError of the registration reaches the caller.
    m_runAtStartup->registerEntry(m_executablePath);
}

bool SettingsStore::UnregisterRunAtStartup() noexcept {
    return m_runAtStartup->unregisterEntry(m_executablePath);
}

} // namespace qz
