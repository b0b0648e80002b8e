/*
 * Holds the fixed phrase tables of the two languages and finds them by the translation component's
 * index. Each Phrases table is filled by position in the order of the struct's fields, so a field
 * added to the struct needs a value at the same place in both tables. kLanguagePhrases lists the
 * tables that phrasesFor searches, and phrasesOf adds the English fallback. A static_assert checks
 * at compile time that the trigger and action rows of every listed language stand at their enum
 * values, which composeDescription relies on when it indexes them by mode and action.
 */
#include "schedule/phrases.h"

#include "i18n/language_index.h"
#include "schedule/description.h"

namespace qz {

namespace {

// Turkish puts the time label before the verb, and turkishLocativeSuffix fills the "%1" of the
// everyday row's before-verb phrase. Each trigger row reads mode, subject, before-verb,
// after-verb, then the work-done time label. Each action row reads verb, then the noun that
// messages use.
constexpr Phrases kTurkishPhrases{
    kTurkish,
    QLocale::Turkish,
    true,
    &turkishLocativeSuffix,
    {{
        {TriggerMode::FromNow, "Bilgisayarınız ", " sonra ", ""},
        {TriggerMode::SpecifiedTime, "Bilgisayarınız ", " tarihinde ", ""},
        {TriggerMode::IdleTime, "Bilgisayarınız ", " işlem yapılmadığında ", ""},
        {TriggerMode::Everyday, "Bilgisayarınız her gün, saat ", "%1 ", ""},
        {TriggerMode::ProgramEnds, "Bilgisayarınız ", " bir dakika sonra ", "", "%1 kapandıktan"},
        {TriggerMode::ProcessorQuiet, "Bilgisayarınız ", " ", "",
         "işlemci kullanımı %1 boyunca %2 altında kaldığında"},
        {TriggerMode::NetworkQuiet, "Bilgisayarınız ", " ", "",
         "ağ trafiği %1 boyunca %2 altında kaldığında"},
        {TriggerMode::DisksQuiet, "Bilgisayarınız ", " ", "",
         "disk etkinliği %1 boyunca %2 altında kaldığında"},
    }},
    {{
        {PowerAction::Shutdown, "kapatılacaktır.", "kapatma"},
        {PowerAction::Restart, "yeniden başlatılacaktır.", "yeniden başlatma"},
        {PowerAction::Lock, "kilitlenecektir", "kilitleme"},
        {PowerAction::Suspend, "hazırda bekletilecektir", "hazırda bekletme"},
        {PowerAction::Hibernate, "uyku moduna geçecektir.", "uyku moduna geçiş"},
        {PowerAction::Signout, "oturumu kapatacaktır.", "oturum kapatma"},
    }},
    " Gün ",
    " Saat ",
    " Dakika ",
    " Saniye ",
    " Saniye ",
    "Kalan Süre",
    "Görevi Başlat",
    "Görevi Durdur",
    "%%1",
    "%1 KB/sn",
    "%1 MB/sn",
    "%1, 1 işlem",
    "%1, %2 işlem",
    "sakin süre %1 / %2",
    "%1 bekleniyor",
};

// English puts the time after the verb and has no suffix function, so composeDescription leaves
// the suffix empty. The action nouns are empty because the button captions already name the
// actions.
constexpr Phrases kEnglishPhrases{
    kEnglish,
    QLocale::English,
    false,
    nullptr,
    {{
        {TriggerMode::FromNow, "Your computer ", " will ", " after "},
        {TriggerMode::SpecifiedTime, "Your computer ", " will ", " at "},
        {TriggerMode::IdleTime, "Your computer", " will ", " if idle "},
        {TriggerMode::Everyday, "Your computer ", " will ", " everyday at "},
        {TriggerMode::ProgramEnds, "Your computer", " will ", " a minute after ", "%1 ends"},
        {TriggerMode::ProcessorQuiet, "Your computer", " will ", " once ",
         "the processor stays below %2 for %1"},
        {TriggerMode::NetworkQuiet, "Your computer", " will ", " once ",
         "the network stays below %2 for %1"},
        {TriggerMode::DisksQuiet, "Your computer", " will ", " once ",
         "the disks stay below %2 for %1"},
    }},
    {{
        {PowerAction::Shutdown, "shutdown", ""},
        {PowerAction::Restart, "restart", ""},
        {PowerAction::Lock, "lock", ""},
        {PowerAction::Suspend, "standby", ""},
        {PowerAction::Hibernate, "sleep", ""},
        {PowerAction::Signout, "signout", ""},
    }},
    " Day ",
    " Hours ",
    " Minutes ",
    " Seconds ",
    " Secounds ",
    "Remaining Time",
    "Start Progress",
    "Stop Progress",
    "%1 %",
    "%1 KB/s",
    "%1 MB/s",
    "%1, 1 process",
    "%1, %2 processes",
    "quiet for %1 of %2",
    "waiting for %1",
};

// The order here is the search order of phrasesFor, and a language left out of this array is never
// found.
constexpr std::array kLanguagePhrases{&kTurkishPhrases, &kEnglishPhrases};

// Runs at compile time inside the static_assert below, and fails the build when a row is out of
// place.
constexpr bool everyLanguageSaysEveryRow() {
    for (const Phrases* phrases : kLanguagePhrases) {
        if (!rowsStandAtTheirValue<&TriggerPhrases::mode>(phrases->triggers) ||
            !rowsStandAtTheirValue<&ActionPhrases::action>(phrases->actions))
            return false;
    }
    return true;
}
static_assert(everyLanguageSaysEveryRow(),
              "each language says every trigger and action, at its value");

} // namespace

const Phrases* phrasesFor(int language) {
    // Returns the first table whose index matches, or null when none does.
    for (const Phrases* phrases : kLanguagePhrases) {
        if (phrases->language == language)
            return phrases;
    }
    return nullptr;
}

const Phrases& phrasesOf(int language) {
    const Phrases* phrases = phrasesFor(language);
    // The English table stands in for an unknown index.
    return phrases ? *phrases : kEnglishPhrases;
}

} // namespace qz
