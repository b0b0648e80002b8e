#include "schedule/phrases.h"

#include "i18n/language_index.h"
#include "schedule/description.h"

namespace qz {

namespace {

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
};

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
};

constexpr std::array kLanguagePhrases{&kTurkishPhrases, &kEnglishPhrases};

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
    for (const Phrases* phrases : kLanguagePhrases) {
        if (phrases->language == language)
            return phrases;
    }
    return nullptr;
}

const Phrases& phrasesOf(int language) {
    const Phrases* phrases = phrasesFor(language);
    return phrases ? *phrases : kEnglishPhrases;
}

} // namespace qz
