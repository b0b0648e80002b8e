/*
 * Tests TqzLang, which reads a table of delimiter-separated rows (a key, the Turkish cell, the
 * English cell) and applies the active language's cells to the window's children found by object
 * name. One fixture builds a fake component for every key in the program's own table and checks
 * switching, font charsets, message strings and the errors for bad values. The other loads small
 * hand-made tables through beginLoading, setLangNames, setActiveLanguage, readTranslationData and
 * loaded. It checks the load-time clean-up, exclusions, font rules, message lookup and the upgrade
 * of tab-separated tables. A last test checks the default language chosen from the locale.
 */
#include "i18n/language_choice.h"
#include "i18n/program_translation.h"
#include "i18n/qz_lang.h"
#include "lang_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using qz::TranslationTable;

namespace {

// Every row built here ends with this delimiter, so a row is key, Turkish and English, each
// followed by D.
constexpr QChar D = TranslationTable::kDefaultDelimiter;

// For example, row("lblOne", "bir", "one") gives "lblOne" D "bir" D "one" D. Cell 1 is Turkish and
// cell 2 is English, the same order as the names given to setLangNames.
QString row(const QString& key, const QString& tr, const QString& en) {
    return key + D + tr + D + en + D;
}

// The window with one component for every name the program's table uses, each showing the
// stored (English, else Turkish) text as the layout would.
class I18nProgramWindow : public ::testing::Test {
protected:
    // Every component is created before loadProgramTable, because the load-time clean-up drops
    // rows that name no component. Each starting caption is the English cell, or the Turkish one
    // when English is empty, so the window starts as English would show it.
    void SetUp() override {
        window.setObjectName(QStringLiteral("Anaform"));
        window.setWindowTitle(QStringLiteral("QZ Duvodoro Ruruzovad"));
        TranslationTable table;
        table.read(qz::programTranslationData());
        for (TranslationTable::TStringsType type :
             {TranslationTable::stCaptions, TranslationTable::stFonts}) {
            for (const QString& r : *table.list(type)) {
                const QString key = qz::rowField(r, 0);
                // The TAnaform key addresses the window itself. A name found in both the caption
                // and font lists gets only one component.
                if (key == QLatin1String("TAnaform") || window.findChild<QObject*>(key))
                    continue;
                auto* control = new FakeControl(&window);
                control->setObjectName(key);
                const QString en = qz::rowField(r, 2);
                control->m_caption = en.isEmpty() ? qz::rowField(r, 1) : en;
            }
        }
        auto* tray = new FakeComponent(&window);
        tray->setObjectName(QStringLiteral("qzTrayIcon1"));
        tray->m_hint = QStringLiteral("qZ Duvodoro Ruruzovad");
        // The keep-awake switch has a hint row and no caption of its own.
        for (const char* name : {"qzStyledForm1", "httpClient1", "swUyanik"})
            (new FakeComponent(&window))->setObjectName(QString::fromLatin1(name));
        // The collection rows reach the language combo's items by index, so it must carry this
        // name.
        combo = new FakeCombo(&window);
        combo->setObjectName(QStringLiteral("cmbDil"));
        // The TqzLang comes last, after every component it will look up. A second TqzLang on the
        // same window throws, as RefusesInvalidLanguageNumbers shows.
        lang = new TqzLang(&window);
        lang->loadProgramTable();
    }

    QString caption(const char* name) const {
        return window.findChild<QObject*>(QString::fromLatin1(name))
            ->property("Caption")
            .toString();
    }
    QObject* component(const char* name) const {
        return window.findChild<QObject*>(QString::fromLatin1(name));
    }

    TAnaform window;
    FakeCombo* combo = nullptr;
    TqzLang* lang = nullptr;
};

// English is already active after loading, so setting 2 again emits no OnChangeLanguage. The
// charset property staying invalid shows that no font row has been applied yet.
TEST_F(I18nProgramWindow, LoadsEnglishWithoutApplying) {
    EXPECT_EQ(lang->activeLanguage(), 2);
    EXPECT_EQ(lang->language(), "English");
    EXPECT_EQ(lang->langNames(), (QStringList{"Türkçe", "English"}));
    EXPECT_GE(lang->table().rowCount(), 122);
    QSignalSpy changed(lang, &TqzLang::OnChangeLanguage);
    lang->setActiveLanguage(2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(caption("btnshutdown"), "Shutdown");
    EXPECT_FALSE(component("btnshutdown")->property(qz::kFontCharsetProperty).isValid());
}

// Each real switch emits OnChangeLanguage once. It updates captions, the window title, the tray
// hint, message strings and the font rows.
TEST_F(I18nProgramWindow, SwitchesToTurkishAndBack) {
    QSignalSpy changed(lang, &TqzLang::OnChangeLanguage);
    lang->setActiveLanguage(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(lang->language(), "Türkçe");
    EXPECT_EQ(caption("btnshutdown"), "Kapat");
    EXPECT_EQ(caption("radioBostaKalma"), "Boşta Kalma Süresi");
    EXPECT_EQ(caption("qzLabel1"), "Dil");
    EXPECT_EQ(caption("lblBil"), "Bilgisayarınız ");
    EXPECT_EQ(caption("lblCaption"), "QZ Duvodoro Ruruzovad");
    EXPECT_EQ(window.windowTitle(), "QZ Duvodoro Ruruzovad");
    EXPECT_EQ(component("qzTrayIcon1")->property("Hint").toString(), "qZ Duvodoro Ruruzovad");
    EXPECT_EQ(lang->messageString("2"), "Belirttiğiniz tarih ,şuanki tarihten daha küçük olamaz");
    EXPECT_EQ(component("CloseButton")->property("Hint").toString(), "Kapat");

    // Charset values differ per component and per language: lblUrl reads 0 in Turkish and 1 after
    // switching back to English.
    for (const char* name : {"lblUrl", "lblBil", "lblTarih", "lblislem"})
        EXPECT_EQ(component(name)->property(qz::kFontCharsetProperty).toInt(), 0) << name;
    for (const char* name : {"btnshutdown", "qzTimeEdit1", "radiohergun"})
        EXPECT_EQ(component(name)->property(qz::kFontCharsetProperty).toInt(), 1) << name;
    EXPECT_EQ(window.property(qz::kFontCharsetProperty).toInt(), 1);
    EXPECT_EQ(component("qzTimeEdit1")->property("Font").value<QFont>().family(), "Tahoma");
    EXPECT_EQ(window.font().family(), "Tahoma");

    lang->setActiveLanguage(2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(caption("btnshutdown"), "Shutdown");
    EXPECT_EQ(caption("lblBil"), "Computer");
    EXPECT_EQ(caption("lbltarihEn"), "Computer"); // empty English cell keeps the value
    EXPECT_EQ(caption("panelClient"), "panelClient");
    EXPECT_EQ(component("lblUrl")->property(qz::kFontCharsetProperty).toInt(), 1);
    // The combo's item captions come from the collection rows.
    EXPECT_EQ(combo->m_items->m_items.at(0)->m_caption, "Türkçe");
    EXPECT_EQ(combo->m_items->m_items.at(1)->m_caption, "English");
    EXPECT_EQ(component("qzStyledForm1")->property("StylesMenuCaption").toString(), "Styles");
    EXPECT_EQ(component("httpClient1")->property("UserAgent").toString(), "QZ URI Client/1.0");
    EXPECT_EQ(lang->messageString("2"),
              "The date you specified cannot be smaller than the current date");
    EXPECT_EQ(component("CloseButton")->property("Hint").toString(), "Close");
    // The clean-up removed nothing: 124 rows of the window and the message strings.
    EXPECT_EQ(lang->table().rowCount(),
              124 + lang->table().list(qz::TranslationTable::stStrings)->size());
}

// Each number outside [1..2] throws ELanguageError with the range in its message. It leaves
// language 2 (English) in place, so a failed set changes nothing.
TEST_F(I18nProgramWindow, RefusesInvalidLanguageNumbers) {
    for (int bad : {0, 3, -1}) {
        try {
            lang->setActiveLanguage(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ELanguageError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("TAnaform: %1 - is not a valid property "
                                                  "value!\rValue must be within [1..2]!")
                                       .arg(bad));
        }
        EXPECT_EQ(lang->activeLanguage(), 2);
        EXPECT_EQ(lang->language(), "English");
    }
    // An unknown language name, zero languages and a second TqzLang on the same window are refused
    // the same way.
    EXPECT_THROW(lang->setLanguage(QStringLiteral("Deutsch")), ELanguageError);
    EXPECT_THROW(lang->setNumOfLanguages(0), ELanguageError);
    EXPECT_THROW(TqzLang second(&window), ELanguageError);
}

// A handler that sets *allow to false cancels the switch before anything is applied.
TEST_F(I18nProgramWindow, ChangingHandlerCanRefuse) {
    QObject::connect(lang, &TqzLang::OnLanguageChanging, [](int, bool* allow) { *allow = false; });
    lang->setActiveLanguage(1);
    EXPECT_EQ(lang->activeLanguage(), 2);
    EXPECT_EQ(caption("btnshutdown"), "Shutdown");
}

// A hand-made table on a small window: the clean-up, exclusions and the property rules.
class I18nSmallWindow : public ::testing::Test {
protected:
    // The label has its own caption. The follower has m_parentFont set. PlainWidget gets no font
    // from the table, as the font test shows. Nothing is loaded until a test calls load.
    void SetUp() override {
        label = new FakeControl(&window);
        label->setObjectName(QStringLiteral("lblOne"));
        label->m_caption = QStringLiteral("one");
        follower = new FakeControl(&window);
        follower->setObjectName(QStringLiteral("lblParent"));
        follower->m_parentFont = true;
        plain = new PlainWidget(&window);
        plain->setObjectName(QStringLiteral("plain"));
        combo = new FakeCombo(&window);
        combo->setObjectName(QStringLiteral("cmbDil"));
        lang = new TqzLang(&window);
    }

    // Fills the four lists, serialises them with write and feeds them in between beginLoading and
    // loaded. The clean-up runs at that point, as ExclusionsAndDoNotTranslate shows by rerunning
    // the pair.
    void load(const QStringList& captions, const QStringList& fonts = {},
              const QStringList& charsets = {}, const QStringList& collections = {}) {
        TranslationTable table;
        *table.list(TranslationTable::stCaptions) = captions;
        *table.list(TranslationTable::stFonts) = fonts;
        *table.list(TranslationTable::stCharSets) = charsets;
        *table.list(TranslationTable::stCollections) = collections;
        lang->beginLoading();
        lang->setLangNames({QStringLiteral("Türkçe"), QStringLiteral("English")});
        lang->setActiveLanguage(2);
        lang->readTranslationData(table.write());
        lang->loaded();
    }

    TAnaform window;
    FakeControl* label = nullptr;
    FakeControl* follower = nullptr;
    PlainWidget* plain = nullptr;
    FakeCombo* combo = nullptr;
    TqzLang* lang = nullptr;
};

// "LBLONE" survives and keeps its stored case, with its trailing empty cells trimmed. The rows for
// "missing", "plain" and "lblParent" are dropped. Among the collection rows, index 5 beyond the
// two items, the non-numeric index and the unknown property "Nope" are all dropped.
TEST_F(I18nSmallWindow, CleanUpDropsRowsThatCannotApply) {
    load({row("LBLONE", "bir", "one") + D + D, row("missing", "x", "y"), row("plain", "", ""),
          row("lblParent", "", "")},
         {}, {},
         {row("cmbDil.Items[0].Caption", "Türkçe!", ""), row("cmbDil.Items[5].Caption", "x", ""),
          row("cmbDil.Items[x].Caption", "x", ""), row("cmbDil.Items[1].Nope", "x", "")});
    lang->setActiveLanguage(1);
    EXPECT_EQ(label->m_caption, "bir"); // component names match whatever their case
    EXPECT_EQ(*lang->getPropListByType(TranslationTable::stCaptions),
              QStringList{row("LBLONE", "bir", "one")});
    EXPECT_EQ(*lang->getPropListByType(TranslationTable::stCollections),
              QStringList{row("cmbDil.Items[0].Caption", "Türkçe!", "")});
    EXPECT_EQ(combo->m_items->m_items.at(0)->m_caption, "Türkçe!");
}

// Only lblOne gets Tahoma and a charset. The plain widget and the parent-font follower keep
// Courier, and the follower gets no charset even though it has a row. The lower-case charset name
// yields the same 162 as the upper-case one used for the form.
TEST_F(I18nSmallWindow, FontsOnlyThroughDeclaredFontAndNotForParentFont) {
    plain->setFont(QFont(QStringLiteral("Courier")));
    follower->setFont(QFont(QStringLiteral("Courier")));
    load({},
         {row("TAnaform", "Tahoma", "Tahoma"), row("lblOne", "Tahoma", ""),
          row("plain", "Tahoma", ""), row("lblParent", "Tahoma", "")},
         {row("TAnaform", "TURKISH_CHARSET", ""), row("lblOne", "turkish_charset", ""),
          row("lblParent", "GREEK_CHARSET", "")});
    lang->setActiveLanguage(1);
    EXPECT_EQ(label->font().family(), "Tahoma");
    EXPECT_EQ(label->property(qz::kFontCharsetProperty).toInt(), 162); // rows match any case
    EXPECT_EQ(window.property(qz::kFontCharsetProperty).toInt(), 162);
    EXPECT_EQ(plain->font().family(), "Courier");
    EXPECT_EQ(follower->font().family(), "Courier");
    EXPECT_FALSE(follower->property(qz::kFontCharsetProperty).isValid());
}

// smartExcludeProps removes the lblParent caption row at load. doNotTranslate, matched whatever
// the case, keeps lblOne's row in the list but never applies it.
TEST_F(I18nSmallWindow, ExclusionsAndDoNotTranslate) {
    lang->smartExcludeProps() = {QStringLiteral("lblParent.Caption")};
    lang->doNotTranslate() = {QStringLiteral("LBLONE")};
    load({row("lblOne", "bir", "one"), row("lblParent", "ana", "parent")});
    EXPECT_EQ(*lang->getPropListByType(TranslationTable::stCaptions),
              QStringList{row("lblOne", "bir", "one")});
    lang->setActiveLanguage(1);
    EXPECT_EQ(label->m_caption, "one");

    // Excluding the whole Caption property takes effect only at the next beginLoading/loaded pair,
    // which then empties the caption list.
    lang->excludedProperties().append(QStringLiteral("Caption"));
    lang->beginLoading();
    lang->loaded();
    EXPECT_TRUE(lang->getPropListByType(TranslationTable::stCaptions)->isEmpty());
}

// Lookup takes only the active language's cell. An empty English cell gives "" rather than the
// Turkish text, and so does an unknown key.
TEST_F(I18nSmallWindow, MessageStringFollowsActiveLanguageWithoutFallback) {
    TranslationTable table;
    *table.list(TranslationTable::stStrings) = {row("1", "bir", "one"), row("7", "yedi", "")};
    lang->beginLoading();
    lang->setLangNames({QStringLiteral("Türkçe"), QStringLiteral("English")});
    lang->setActiveLanguage(2);
    lang->readTranslationData(table.write());
    lang->loaded();
    EXPECT_EQ(lang->messageString("1"), "one");
    EXPECT_EQ(lang->messageString("7"), "");
    EXPECT_EQ(lang->messageString("8"), "");
    lang->setActiveLanguage(1);
    EXPECT_EQ(lang->messageString("7"), "yedi");
}

// setLangDelim(9) declares tab-separated rows. After loading, langDelim reports 1, and the stored
// row equals one built with D, so the row is rewritten and still applies.
TEST_F(I18nSmallWindow, OlderTabSeparatedTableIsUpgradedAtLoad) {
    TranslationTable table;
    *table.list(TranslationTable::stCaptions) = {QStringLiteral("lblOne\tbir\tone\t")};
    lang->beginLoading();
    lang->setLangNames({QStringLiteral("Türkçe"), QStringLiteral("English")});
    lang->setLangDelim(9);
    lang->setActiveLanguage(2);
    lang->readTranslationData(table.write());
    lang->loaded();
    EXPECT_EQ(lang->langDelim(), 1);
    EXPECT_EQ(*lang->getPropListByType(TranslationTable::stCaptions),
              QStringList{row("lblOne", "bir", "one")});
    lang->setActiveLanguage(1);
    EXPECT_EQ(label->m_caption, "bir");
}

// The stored "dil" itself is the settings store's to read (its scenarios cover it); the
// language without one is Turkish only for Turkish as used in Turkey.
TEST(I18nLanguageChoice, DefaultIsTurkishOnlyInTurkey) {
    // Only tr_TR gives 1: Turkish in another country (tr_CY) and the C locale give English.
    const std::pair<const char*, int> cases[] = {
        {"tr_TR", 1}, {"en_US", 2}, {"de_DE", 2}, {"tr_CY", 2}, {"C", 2}};
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(qz::defaultLanguage(QLocale(QString::fromLatin1(locale))), language) << locale;
}

} // namespace
