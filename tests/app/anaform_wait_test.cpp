// The idle-time row's chooser: what the row waits for, the fields each choice brings, the
// running programs it offers, and what the ring shows while such a task is armed.
#include "anaform_fixture.h"

#include "i18n/language_index.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_edit_combo_box.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_number_edit.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_time_edit.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace qz::test {
namespace {

// Every field of the idle-time row, whichever choice shows it.
const char* const kRowFields[] = {"qzTimeEdit3", "cmbProgram",    "edtIslemciSiniri",
                                  "edtAgSiniri", "edtDiskSiniri", "timeEditSakinSure"};

// Fixture for the idle-time row. Its helpers open the wait chooser, pick an entry as a click
// would, and read which of the row's fields are shown, so each test can drive the row as a user
// does.
class WaitRowTest : public AnaformTest {
protected:
    // Shown and active, so that the fields take the keyboard focus.
    void startActive() {
        // Because ASSERT sits in a void helper, a failure ends only this helper, and the test goes
        // on unless it checks for the fatal failure.
        start();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QMenu* openChooser() {
        // Menus are looked up by object name, so a chooser closed earlier must be gone first, or
        // the lookup could return the old menu instead of the one opened now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed ones
        window->btnBeklemeTuruClick();
        return child<QMenu>("waitChoices");
    }
    // Chooses through the chooser's list, as a click on its entry does.
    void choose(TriggerMode mode) {
        // The menu's entries are taken to follow kWaitChoices in order, so entry i of the table is
        // action i of the menu; a mode with no table entry triggers nothing.
        QMenu* list = openChooser();
        ASSERT_NE(list, nullptr);
        for (std::size_t i = 0; i < window_rows::kWaitChoices.size(); ++i) {
            if (window_rows::kWaitChoices[i].mode == mode)
                list->actions().at(static_cast<qsizetype>(i))->trigger();
        }
        // Closing and flushing here leaves no menu behind for the next openChooser.
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reads entry texts in menu order; used for the chooser and for the program box's popup list
    // alike.
    static QStringList entries(const QMenu* list) {
        QStringList texts;
        for (const QAction* entry : list->actions())
            texts << entry->text();
        return texts;
    }
    TqzRadioButton* radio() { return child<TqzRadioButton>("radioBostaKalma"); }
    TqzCircledProgressBar* ring() { return child<TqzCircledProgressBar>("progress"); }
    // Names come back in kRowFields order, so every expected vector must follow that order.
    // isHidden reports an explicit hide even when the window is not on screen.
    std::vector<std::string> shownRowFields() {
        std::vector<std::string> shown;
        for (const char* name : kRowFields) {
            if (!child<QWidget>(name)->isHidden())
                shown.emplace_back(name);
        }
        return shown;
    }
};

// One chooser entry: the radio's expected caption in English and Turkish, and the fields it shows,
// listed in kRowFields order.
struct ChoiceCase {
    TriggerMode mode;
    const char* english;
    const char* turkish;
    std::vector<std::string> fields;
};

TEST_F(WaitRowTest, EachChoiceChecksTheRadioNamesItAndShowsItsFields) {
    const ChoiceCase cases[] = {
        {TriggerMode::ProgramEnds, "Program Ends", "Program Kapanınca", {"cmbProgram"}},
        {TriggerMode::ProcessorQuiet,
         "Processor Quiet",
         "İşlemci Boşta",
         {"edtIslemciSiniri", "timeEditSakinSure"}},
        {TriggerMode::NetworkQuiet,
         "Network Quiet",
         "Ağ Sessiz",
         {"edtAgSiniri", "timeEditSakinSure"}},
        {TriggerMode::DisksQuiet,
         "Disks Quiet",
         "Diskler Sessiz",
         {"edtDiskSiniri", "timeEditSakinSure"}},
        {TriggerMode::IdleTime, "Idle Time", "Boşta Kalma Süresi", {"qzTimeEdit3"}},
    };
    start();
    // Before any choice the row shows only the idle-time field, though another radio is checked.
    ASSERT_EQ(window->selectedMode(), TriggerMode::FromNow);
    EXPECT_EQ(shownRowFields(), std::vector<std::string>{"qzTimeEdit3"});
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.english);
        // Each case starts from From Now, so choose() must check the idle radio by itself; the
        // window's radio handler is then called directly, as a click would call it.
        child<TqzRadioButton>("radioSuandanitibaren")->setChecked(true);
        window->radioSuandanitibarenClick();
        choose(c.mode);
        EXPECT_TRUE(radio()->isChecked());
        EXPECT_EQ(window->selectedMode(), c.mode);
        // The controller's plan follows the chosen mode at once, with no Start needed.
        EXPECT_EQ(window->controller().plan().mode, c.mode);
        EXPECT_EQ(radio()->caption(), QString::fromUtf8(c.english));
        EXPECT_EQ(shownRowFields(), c.fields);
        for (const std::string& name : c.fields)
            EXPECT_TRUE(child<QWidget>(name.c_str())->isEnabled()) << name;
        // With the idle radio checked, the From Now time field is disabled.
        EXPECT_FALSE(child<QWidget>("TimeeditSuandanitibaren")->isEnabled());

        // A language switch retranslates the caption to the chosen trigger's name, and switching
        // back restores the English one.
        window->controller().setLanguage(kTurkish);
        EXPECT_EQ(radio()->caption(), QString::fromUtf8(c.turkish));
        window->controller().setLanguage(kEnglish);
        EXPECT_EQ(radio()->caption(), QString::fromUtf8(c.english));

        // Another radio keeps the row as chosen, its fields disabled; back, it waits for the
        // same again.
        child<TqzRadioButton>("radiohergun")->setChecked(true);
        window->radioSuandanitibarenClick();
        // While another radio is checked the row keeps its trigger, caption and shown fields, but
        // every field is disabled.
        EXPECT_EQ(window->selectedMode(), TriggerMode::Everyday);
        EXPECT_EQ(radio()->caption(), QString::fromUtf8(c.english));
        EXPECT_EQ(shownRowFields(), c.fields);
        for (const std::string& name : c.fields)
            EXPECT_FALSE(child<QWidget>(name.c_str())->isEnabled()) << name;
        radio()->setChecked(true);
        window->radioSuandanitibarenClick();
        // Checking the row again gives the trigger chosen before, not the default idle time.
        EXPECT_EQ(window->selectedMode(), c.mode);
    }
}

// The list's order matches kWaitChoices. The idle entry (index 0) is checked by default; after
// Network Quiet is chosen, index 3 is checked.
TEST_F(WaitRowTest, TheListNamesEachChoiceInTheLanguageAndMarksTheChosenOne) {
    start();
    QMenu* list = openChooser();
    EXPECT_EQ(entries(list),
              QStringList({"When the keyboard and mouse are idle", "When a program ends",
                           "When the processor is quiet", "When the network is quiet",
                           "When the disks are quiet"}));
    EXPECT_TRUE(list->actions().at(0)->isChecked());
    // The first menu is closed before choose() opens another one.
    list->close();
    choose(TriggerMode::NetworkQuiet);
    window->controller().setLanguage(kTurkish);
    list = openChooser();
    EXPECT_EQ(entries(list), QStringList({"Klavye ve fare boşta kaldığında",
                                          "Bir program kapandığında", "İşlemci boşta kaldığında",
                                          "Ağ trafiği azaldığında", "Disk etkinliği azaldığında"}));
    EXPECT_TRUE(list->actions().at(3)->isChecked());
}

TEST_F(WaitRowTest, FieldsFillThePlanAndTheSentence) {
    startActive();
    choose(TriggerMode::ProcessorQuiet);
    auto* share = child<TqzNumberEdit>("edtIslemciSiniri");
    auto* quiet = child<TqzTimeEdit>("timeEditSakinSure");
    // Defaults: 10 % processor share and a 00:05 quiet time, already written into the sentence
    // label.
    EXPECT_EQ(share->value(), 10);
    EXPECT_EQ(quiet->time(), "00:05");
    EXPECT_EQ(share->suffix(), " %");
    EXPECT_TRUE(child<TqzLabel>("lbltarihEn")->caption().contains("10 %"));

    share->setFocus(Qt::TabFocusReason); // the whole number selected: typing replaces it
    // Tab focus selects the whole 10, so typing 25 gives 25, not 1025.
    QTest::keyClicks(share, "25");
    quiet->setTimeValue(QTime(0, 12));
    const Plan plan = window->controller().plan();
    EXPECT_EQ(plan.mode, TriggerMode::ProcessorQuiet);
    EXPECT_EQ(plan.fields.processorPercent, 25);
    EXPECT_EQ(plan.fields.quietFor, QTime(0, 12));
    EXPECT_TRUE(child<TqzLabel>("lbltarihEn")->caption().contains("25 %"));

    // The duration is the three quiet triggers' one value; each threshold is its own.
    choose(TriggerMode::DisksQuiet);
    // Moving from Processor Quiet to Disks Quiet keeps the 00:12 quiet time. The disks threshold
    // has its own default of 1, and the processor's 25 stays stored.
    EXPECT_EQ(window->controller().plan().fields.quietFor, QTime(0, 12));
    EXPECT_EQ(window->controller().plan().fields.disksMBps, 1);
    EXPECT_EQ(window->controller().plan().fields.processorPercent, 25);

    window->controller().setLanguage(kTurkish);
    // In Turkish the percent sign moves in front with no space, and the disks unit becomes "
    // MB/sn".
    EXPECT_EQ(child<TqzNumberEdit>("edtIslemciSiniri")->prefix(), "%");
    EXPECT_EQ(child<TqzNumberEdit>("edtDiskSiniri")->suffix(), " MB/sn");
}

// A field and keystrokes typed into it after tab focus, which selects the old value; kept is the
// text that remains.
struct RangeCase {
    TriggerMode mode;
    const char* field;
    const char* typed;
    const char* kept; // what the field takes of it
};

TEST_F(WaitRowTest, ThresholdsAboveTheRangeCannotBeTypedAndAnEmptyOneIsRefused) {
    // Digits that would take the value past the maximum are refused, and so are all the digits
    // after them. For processor, "100" stops at "10" (over 99). For network, "20000000" stops at
    // "200000". For disks, "01000001" leaves "100000" with no leading 0, and the trailing "01" is
    // refused.
    const RangeCase cases[] = {
        {TriggerMode::ProcessorQuiet, "edtIslemciSiniri", "100", "10"},
        {TriggerMode::NetworkQuiet, "edtAgSiniri", "20000000", "200000"},
        {TriggerMode::DisksQuiet, "edtDiskSiniri", "01000001", "100000"},
    };
    startActive();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.field);
        choose(c.mode);
        auto* field = child<TqzNumberEdit>(c.field);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), QLatin1String(c.kept));
    }

    // An emptied field holds no number: Start says why and arms nothing.
    auto* disks = child<TqzNumberEdit>("edtDiskSiniri");
    // Focus leaves and comes back so the whole "100000" is selected again; one Backspace then
    // empties the field.
    child<QWidget>("timeEditSakinSure")->setFocus(Qt::TabFocusReason);
    disks->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disks, Qt::Key_Backspace);
    EXPECT_EQ(disks->text(), "");
    window->btnStartStopClick();
    EXPECT_FALSE(window->controller().status().armed);
    // One refusal names all three ranges, whichever field is at fault.
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors.back().text,
              "The value is out of range: processor 1-99 %, network 1-1,000,000 KB/s, disks "
              "1-100,000 MB/s");
    // The sentence keeps the last number.
    EXPECT_TRUE(child<TqzLabel>("lbltarihEn")->caption().contains("100,000 MB/s"));

    // The empty disks field now holds 3, a valid threshold, so this second refusal comes from the
    // 00:00 quiet time alone.
    QTest::keyClicks(disks, "3");
    child<TqzTimeEdit>("timeEditSakinSure")->setTimeValue(QTime(0, 0));
    window->btnStartStopClick();
    EXPECT_FALSE(window->controller().status().armed);
    ASSERT_EQ(prompts->errors.size(), 2u);
    EXPECT_EQ(prompts->errors.back().text, "The quiet time must be longer than 00:00");
}

TEST_F(WaitRowTest, ProgramListOffersTheRunningProgramsAndEachProcessOfADuplicate) {
    // Maps program names to their process ids, as the fixture's process lister reports them.
    runningPrograms = {{"firefox", {1200, 1300, 1450}}, {"gedit", {900}}};
    start();
    choose(TriggerMode::ProgramEnds);
    EXPECT_EQ(programLookups, 0); // only when the list opens
    auto* box = child<TqzEditComboBox>("cmbProgram");
    box->showPopup();
    ASSERT_NE(box->popupList(), nullptr);
    EXPECT_EQ(programLookups, 1);
    // A name with several processes is listed bare, then once per process as "name (pid)". A name
    // with one process is listed only by name.
    EXPECT_EQ(entries(box->popupList()), QStringList({"firefox", "firefox (1200)", "firefox (1300)",
                                                      "firefox (1450)", "gedit"}));

    // A process of several is awaited by its number; a name by itself.
    box->popupList()->actions().at(2)->trigger();
    EXPECT_EQ(box->text(), "1300");
    EXPECT_EQ(window->controller().plan().fields.program, "1300");
    box->hidePopup();
    // The popup is hidden and deleted, so the next opening builds a new list from a new lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again, it asks again.
    runningPrograms = {{"vlc", {77}}};
    // Alt+Down opens the list as showPopup does, and it too asks for the running programs again.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(box->popupList(), nullptr);
    EXPECT_EQ(programLookups, 2);
    ASSERT_EQ(box->popupList()->actions().size(), 1);
    box->popupList()->actions().at(0)->trigger();
    EXPECT_EQ(window->controller().plan().fields.program, "vlc");
    // The sentence names the awaited program.
    EXPECT_TRUE(child<TqzLabel>("lbltarihEn")->caption().contains("vlc"));

    // Typed, the name is the plan's without the blanks around it.
    box->setText("  make ");
    EXPECT_EQ(window->controller().plan().fields.program, "make");
}

TEST_F(WaitRowTest, WithoutAWayToListProgramsThereIsNoList) {
    listPrograms = false;
    start();
    choose(TriggerMode::ProgramEnds);
    auto* box = child<TqzEditComboBox>("cmbProgram");
    // With listing turned off the box has no source, and asking for its popup shows nothing.
    EXPECT_FALSE(box->hasSource());
    box->showPopup();
    EXPECT_EQ(box->popupList(), nullptr);
}

// The program field is hidden until its trigger is chosen: its line edit (and the default
// font it lays text out in) waits until then, and clicks into its text still close the
// settings panel as clicks on the window's other controls do.
TEST_F(WaitRowTest, ProgramFieldMakesItsLineEditWhenShownAndItsTextClosesThePanel) {
    start();
    auto* box = child<TqzEditComboBox>("cmbProgram");
    // The text is read while no line edit exists; the edit made later must start with this same
    // text.
    const QString text = box->text();
    EXPECT_EQ(box->findChild<QLineEdit*>(), nullptr);

    choose(TriggerMode::ProgramEnds);
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), text);

    auto* panel = child<TqzSplitView>("qzSplitView1");
    // With animation off, opened() changes at once instead of after a slide.
    panel->setAnimation(false);
    window->btnUpdateClick();
    ASSERT_TRUE(panel->opened());
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(panel->opened());
}

// One quiet trigger, a sampled reading, and how the ring's sub-caption prints it. Turkish puts %
// in front and uses a decimal comma (0,3).
struct ReadingCase {
    TriggerMode mode;
    double reading;
    const char* english;
    const char* turkish;
};

TEST_F(WaitRowTest, ArmedQuietTaskShowsItsReadingUnderTheTimeLeft) {
    const ReadingCase cases[] = {
        {TriggerMode::ProcessorQuiet, 4.0, "4 %", "%4"},
        {TriggerMode::NetworkQuiet, 12.0, "12 KB/s", "12 KB/sn"},
        {TriggerMode::DisksQuiet, 0.3, "0.3 MB/s", "0,3 MB/sn"},
    };
    start();
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.english);
        choose(c.mode);
        // The first sample, taken when armed, primes the counters.
        work->shared->readings = {std::nullopt, c.reading};
        window->btnStartStopClick();
        ASSERT_TRUE(window->controller().status().armed);
        tickAfter(1000);
        // One second after arming, the reading stands under the time left, whose seconds have
        // already dropped by one.
        EXPECT_EQ(ring()->subCaption(), QString::fromUtf8(c.english));
        EXPECT_TRUE(ring()->caption().startsWith("Remaining Time"));
        EXPECT_TRUE(ring()->caption().contains("59 Seconds"));
        EXPECT_TRUE(ring()->showProgressText());
        window->controller().setLanguage(kTurkish);
        EXPECT_EQ(ring()->subCaption(), QString::fromUtf8(c.turkish));
        window->controller().setLanguage(kEnglish);
        window->btnStartStopClick();
        // Stopping the task clears the reading from the ring.
        EXPECT_EQ(ring()->subCaption(), QString());
    }
}

TEST_F(WaitRowTest, ArmedProgramTaskShowsWhatItAwaitsThenCountsTheLastMinute) {
    start();
    choose(TriggerMode::ProgramEnds);
    child<TqzEditComboBox>("cmbProgram")->setText("firefox");
    // The fixture reports three processes running under the awaited name.
    work->shared->processes = 3;
    window->btnStartStopClick();
    ASSERT_TRUE(window->controller().status().armed);
    tickAfter(1000);
    // While processes remain, the ring names the program and its process count instead of a time
    // left, with no progress text and an empty fill.
    EXPECT_EQ(ring()->caption(), "firefox, 3 processes");
    EXPECT_EQ(ring()->subCaption(), QString());
    EXPECT_FALSE(ring()->showProgressText());
    EXPECT_EQ(ring()->value(), ring()->minValue()); // no end yet: nothing to fill
    window->controller().setLanguage(kTurkish);
    EXPECT_EQ(ring()->caption(), "firefox, 3 işlem");
    window->controller().setLanguage(kEnglish);

    work->shared->processes = 0;
    // Two ticks after the count reaches zero, the ring shows a countdown again and starts to fill.
    tickAfter(1000);
    tickAfter(1000);
    EXPECT_TRUE(ring()->showProgressText());
    EXPECT_TRUE(ring()->caption().startsWith("Remaining Time"));
    EXPECT_GT(ring()->value(), ring()->minValue());

    window->btnStartStopClick();
    EXPECT_TRUE(ring()->showProgressText());
    // After stopping, progress text stays on and the caption is a bare "Remaining Time".
    EXPECT_EQ(ring()->caption(), "Remaining Time");
}

TEST_F(WaitRowTest, PlanFromElsewhereShowsItsChoiceAndIsNotArmedAgainAtTheNextStart) {
    start();
    // The request's value holds the network threshold and the quiet time, 300 and 00:10, which the
    // row's fields then show.
    ASSERT_EQ(window->controller().armRequest(PowerAction::Restart, TriggerMode::NetworkQuiet,
                                              "300 00:10"),
              ArmResult::Armed);
    EXPECT_EQ(window->selectedMode(), TriggerMode::NetworkQuiet);
    EXPECT_EQ(radio()->caption(), "Network Quiet");
    EXPECT_EQ(shownRowFields(), (std::vector<std::string>{"edtAgSiniri", "timeEditSakinSure"}));
    EXPECT_EQ(child<TqzNumberEdit>("edtAgSiniri")->value(), 300);
    EXPECT_EQ(child<TqzTimeEdit>("timeEditSakinSure")->time(), "00:10");
    EXPECT_FALSE(child<QWidget>("edtAgSiniri")->isEnabled()); // armed
    EXPECT_FALSE(child<QWidget>("btnBeklemeTuru")->isEnabled());
    // Stopping enables the fields and the chooser button again.
    window->btnStartStopClick();
    EXPECT_TRUE(child<QWidget>("edtAgSiniri")->isEnabled());
    EXPECT_TRUE(child<QWidget>("btnBeklemeTuru")->isEnabled());

    window->btnStartStopClick();
    ASSERT_TRUE(window->controller().status().armed);
    destroyWindow();
    // A task armed from this row is stored with "hergun" as 0, so the next start neither re-arms
    // it nor keeps the chosen row selected.
    EXPECT_EQ(stored("hergun"), "0");
    start();
    EXPECT_FALSE(window->controller().status().armed);
    EXPECT_EQ(window->selectedMode(), TriggerMode::FromNow);
}

} // namespace
} // namespace qz::test
