// Arming, disarming and the one-second tick, driven by a manual clock.
#include "anaform_fixture.h"
#include "app/window_requests.h"
#include "tray/qz_tray_icon.h"

#include "widgets/qz_button.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_time_edit.h"

#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace qz::test {
namespace {

// Tests TAnaform's countdown: arming and disarming in each trigger mode, the one-second tick that
// carries out the chosen power action, reminders with their postpone and cancel choices, refusals
// at start and at the end, and the tray menu. Each test starts the window at a fixed moment on a
// manual clock and moves time with tickAfter, so every deadline checked is plain arithmetic from
// that start. The recording power backend lists every call in order. The CountdownTest helpers arm
// a task and then empty that list, so each test sees only the calls its own steps caused.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 25));
// The call the recorded end sequence begins with. It is shared by every action, so each expected
// list in this file puts it first.
const std::string kPrivilege = "setTokenPrivilege SeShutdownPrivilege true";
// At the end: the privilege, the action's query, the action.
const std::vector<std::string> kShutdownCalls{kPrivilege, "canPowerOff", "shutdown"};

// Fixture helpers that drive the window through its named child widgets. Every test goes through
// startAt, which hands kNow to the base fixture's start when no moment is given.
class CountdownTest : public AnaformTest {
protected:
    TAnaform& startAt(const QDateTime& now = kNow) { return start(now); }
    // Clicks the mode radio button with this object name, the same way a user would pick a trigger
    // mode.
    void choose(const char* radio) {
        QTest::mouseClick(child<TqzRadioButton>(radio), Qt::LeftButton);
    }
    // Puts the from-now duration, such as "00:01" for one minute, into its field before arming, so
    // the deadline is kNow plus that duration.
    void armFromNow(const QString& duration) {
        child<TqzTimeEdit>("TimeeditSuandanitibaren")->setTime(duration);
        arm();
    }
    // Start: the action's query is asked before anything is armed; then the calls are
    // what the end of the countdown makes.
    void arm() {
        // Start has to arm and, while doing so, ask exactly one thing: the availability query for
        // the action, whose name begins with "can". The list is then emptied so later expectations
        // hold only the end sequence. The ASSERTs return only from this helper, not from the
        // calling test.
        window->btnStartStopClick();
        ASSERT_TRUE(window->controller().task().isArmed());
        ASSERT_EQ(power->calls.size(), 1u);
        EXPECT_EQ(power->calls[0].rfind("can", 0), 0u) << power->calls[0];
        power->calls.clear();
    }
    // A six-minute task a minute on: the five-minute reminder is shown.
    void remindFiveMinutesBefore() {
        // Six minutes from 14:25 is due at 14:31. The first reminder check sees six minutes left,
        // and the one after a 60 s tick sees five.
        armFromNow("00:06");
        window->timerBildirimTimer(); // the countdown's first sight never reminds
        tickAfter(60'000);
        window->timerBildirimTimer();
    }
    TqzCircledProgressBar* ring() { return child<TqzCircledProgressBar>("progress"); }
    TqzGlyphButton* startStop() { return child<TqzGlyphButton>("btnStartStop"); }
    // The 15 widgets that arming must disable: six action buttons, four mode radios and five time
    // or date fields. Disarming enables the buttons and radios again, but only the current mode's
    // fields.
    std::vector<QWidget*> scheduleInputs() {
        std::vector<QWidget*> inputs;
        for (const char* name :
             {"btnshutdown", "btnrestart", "btnwaitready", "btnSleep", "btnSignout", "btnLock",
              "radioSuandanitibaren", "radioBelirtilenSaat", "radioBostaKalma", "radiohergun",
              "TimeeditSuandanitibaren", "dateEditBelirtilenSure", "timeEditBelirtilenSure",
              "qzTimeEdit3", "qzTimeEdit1"})
            inputs.push_back(child<QWidget>(name));
        return inputs;
    }
};

// One row per trigger mode. ringMaximum is what the ring must count up to right after arming at
// 14:25.
struct ModeCase {
    const char* radio;
    TriggerMode mode;
    std::vector<const char*> fields; // enabled in this mode
    int ringMaximum;                 // seconds from 14:25 with the fields' first values
};

class ArmEveryMode : public CountdownTest, public ::testing::WithParamInterface<ModeCase> {};

// Clicking the start/stop button twice must arm and then disarm, with the button's glyph and
// caption flipping each time.
TEST_P(ArmEveryMode, ArmsWithTheStopLookAndDisarmsBackToTheMode) {
    const ModeCase& c = GetParam();
    TAnaform& w = startAt();
    choose(c.radio);
    ASSERT_EQ(w.selectedMode(), c.mode);

    QTest::mouseClick(startStop(), Qt::LeftButton);
    ASSERT_TRUE(w.controller().task().isArmed());
    EXPECT_TRUE(w.controller().task().isTicking());
    EXPECT_EQ(startStop()->glyphKind(), TqzGlyphButton::qzbgkCancel);
    EXPECT_EQ(startStop()->caption(), "Stop Progress");
    // Right after arming the ring is empty and its maximum is the whole span in seconds. For
    // example, from 14:25 to 15:00 gives 35 * 60 = 2100.
    EXPECT_EQ(ring()->maxValue(), c.ringMaximum);
    EXPECT_EQ(ring()->value(), 0);
    // While armed, every schedule input must be locked, so the task cannot be changed under the
    // countdown.
    for (QWidget* input : scheduleInputs())
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();

    QTest::mouseClick(startStop(), Qt::LeftButton);
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_FALSE(w.controller().task().isTicking());
    EXPECT_EQ(startStop()->glyphKind(), TqzGlyphButton::qzbgkOk);
    EXPECT_EQ(startStop()->caption(), "Start Progress");
    // Stopped, the ring shows full with the bare caption and no remaining time.
    EXPECT_EQ(ring()->value(), ring()->maxValue());
    EXPECT_EQ(ring()->caption(), "Remaining Time");
    for (QWidget* input : scheduleInputs()) {
        // Only time and date fields depend on the mode. Buttons and radios always come back
        // enabled, while a field comes back enabled only if this mode's row lists it.
        const bool field = input->inherits("TqzTimeEdit") || input->inherits("TqzDateEdit");
        const bool expected =
            !field || std::find_if(c.fields.begin(), c.fields.end(), [&](const char* n) {
                          return input->objectName() == QLatin1String(n);
                      }) != c.fields.end();
        EXPECT_EQ(input->isEnabled(), expected) << input->objectName().toStdString();
    }
}

// The first values give the spans: FromNow 1800 s (30 minutes), SpecifiedTime 2100 s (14:25 to
// 15:00), IdleTime 300 s, Everyday 30900 s (14:25 to 23:00).
INSTANTIATE_TEST_SUITE_P(
    Modes, ArmEveryMode,
    ::testing::Values(
        ModeCase{"radioSuandanitibaren", TriggerMode::FromNow, {"TimeeditSuandanitibaren"}, 1800},
        ModeCase{"radioBelirtilenSaat",
                 TriggerMode::SpecifiedTime,
                 {"dateEditBelirtilenSure", "timeEditBelirtilenSure"},
                 35 * 60},
        ModeCase{"radioBostaKalma", TriggerMode::IdleTime, {"qzTimeEdit3"}, 300},
        ModeCase{"radiohergun", TriggerMode::Everyday, {"qzTimeEdit1"}, (8 * 60 + 35) * 60}));

TEST_F(CountdownTest, SpecifiedTimeNotInTheFutureIsRefusedWithMessageTwo) {
    TAnaform& w = startAt();
    choose("radioBelirtilenSaat");
    // A time equal to now, 14:25 against a clock at 14:25, is not in the future, so even a
    // zero-second wait is refused.
    child<TqzTimeEdit>("timeEditBelirtilenSure")->setTime("14:25");
    w.btnStartStopClick();

    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].title, "QZ DuvoDoroRuruzovad");
    // The refusal shows a single error box, nothing gets armed, and the field stays editable so
    // the user can fix it.
    EXPECT_EQ(prompts->errors[0].text,
              "The date you specified cannot be smaller than the current date");
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_EQ(startStop()->caption(), "Start Progress");
    EXPECT_TRUE(child<QWidget>("timeEditBelirtilenSure")->isEnabled());
}

TEST_F(CountdownTest, StartLateInTheEveningOffersMidnightTodayWhichIsRefused) {
    // At 23:30 the specified-time fields offer 00:00 on the same date, which is already past.
    // Starting therefore gets the same past-date refusal.
    TAnaform& w = startAt(QDateTime(QDate(2026, 3, 10), QTime(23, 30)));
    choose("radioBelirtilenSaat");
    EXPECT_EQ(child<TqzTimeEdit>("timeEditBelirtilenSure")->time(), "00:00");
    EXPECT_EQ(child<TqzDateEdit>("dateEditBelirtilenSure")->date(), QDate(2026, 3, 10));
    w.btnStartStopClick();
    EXPECT_EQ(prompts->errors.size(), 1u);
    EXPECT_FALSE(w.controller().task().isArmed());
}

struct ActionCase {
    const char* button;
    std::vector<std::string> calls;
};

class EndOfCountdown : public CountdownTest, public ::testing::WithParamInterface<ActionCase> {};

// Each row presses one action button, arms a one-minute task and checks that this exact action's
// sequence runs at the deadline.
TEST_P(EndOfCountdown, CarriesOutTheDownActionOnceAndDisarms) {
    TAnaform& w = startAt();
    child<TqzButton>(GetParam().button)->setDown(true);
    armFromNow("00:01");
    // At 59 s nothing has been called yet. At 60 s the whole sequence runs in one tick.
    tickAfter(59'000);
    EXPECT_TRUE(power->calls.empty());
    tickAfter(1'000);
    EXPECT_EQ(power->calls, GetParam().calls);
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_FALSE(w.controller().task().isTicking());
    // The stored hergun value is written before the action runs. A task that is not everyday
    // records "0".
    EXPECT_EQ(stored("hergun"), "0"); // saved before the action
    // One more tick after the end must not call again, so the action runs once per task.
    tickAfter(1'000);
    EXPECT_EQ(power->calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EndOfCountdown,
    ::testing::Values(ActionCase{"btnshutdown", kShutdownCalls},
                      ActionCase{"btnrestart", {kPrivilege, "canReboot", "restart"}},
                      ActionCase{"btnLock", {kPrivilege, "canUseSession", "lock"}},
                      ActionCase{"btnwaitready", {kPrivilege, "canSuspend", "suspend"}},
                      ActionCase{"btnSleep", {kPrivilege, "canHibernate", "hibernate"}},
                      ActionCase{"btnSignout", {kPrivilege, "canUseSession", "signOut"}}));

// When the privilege step fails, the query and the action are not tried. The task stays armed, the
// clock keeps ticking and the ring stays full.
TEST_F(CountdownTest, FailedPrivilegeStepIsRetriedAtTheNextTick) {
    TAnaform& w = startAt();
    armFromNow("00:01");
    power->privilegeFails = true;
    tickAfter(60'000);
    EXPECT_EQ(power->calls, std::vector<std::string>{kPrivilege});
    EXPECT_TRUE(w.controller().task().isArmed());
    EXPECT_TRUE(w.controller().task().isTicking());
    EXPECT_EQ(ring()->value(), ring()->maxValue());

    power->privilegeFails = false;
    power->calls.clear();
    // On the very next tick the whole sequence starts again from the privilege step, and this time
    // it goes through.
    tickAfter(1'000);
    EXPECT_EQ(power->calls, kShutdownCalls);
    EXPECT_FALSE(w.controller().task().isArmed());
}

// The ring and the deadline are read from the clock, not counted in ticks. A tick that arrives
// late still runs the action, and the ring jumps straight to the elapsed seconds.
TEST_F(CountdownTest, RingFollowsTheClockSoLateTicksDoNotDelayTheAction) {
    startAt();
    armFromNow("00:01");
    tickAfter(10'000);
    // Ten seconds into a sixty-second task, the ring is at 10 and the caption reads 60 - 10 = 50
    // seconds left.
    EXPECT_EQ(ring()->value(), 10);
    EXPECT_EQ(ring()->caption(), "Remaining Time\r50 Seconds ");
    tickAfter(49'500); // 59.5 s: not yet
    EXPECT_TRUE(power->calls.empty());
    // 59.5 s + 5.5 s = 65 s. This one tick is past the 60 s deadline, so the action runs on it,
    // with no second tick needed.
    tickAfter(5'500); // one late tick, 65 s after arming
    EXPECT_EQ(power->calls, kShutdownCalls);
}

TEST_F(CountdownTest, RingInTheTrayCatchesUpWhenTheWindowComesBack) {
    startAt();
    armFromNow("00:01");
    tickAfter(10'000);
    window->hide(); // in the tray: the ring is not drawn and not kept up every second
    tickAfter(20'000);
    // While hidden, the ring keeps the value it had when the window was hidden (10), even though
    // 20 more seconds passed.
    EXPECT_EQ(ring()->value(), 10);
    window->show();
    // Showing the window updates the ring at once to 10 + 20 = 30 s elapsed, with 60 - 30 = 30 s
    // left.
    EXPECT_EQ(ring()->value(), 30);
    EXPECT_EQ(ring()->caption(), "Remaining Time\r30 Seconds ");

    // Stopped while in the tray: it comes back with the stopped look, not the last step.
    tickAfter(10'000);
    window->hide();
    tickAfter(10'000);
    // Stopped while hidden. The ring is not updated while hidden, so when shown it must take the
    // stopped look (full) rather than the last step it drew.
    window->btnStartStopClick();
    window->show();
    EXPECT_EQ(ring()->value(), ring()->maxValue());
}

TEST_F(CountdownTest, MissedDeadlineIsSkippedNotCarriedOutAndSaidSo) {
    TAnaform& w = startAt();
    armFromNow("00:01");
    // The first tick comes at 121 s, 61 s after the 60 s deadline. That counts as a missed
    // deadline, not a late tick.
    tickAfter(60'000 + 61'000); // the machine slept past the time
    EXPECT_TRUE(power->calls.empty());
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_EQ(startStop()->caption(), "Start Progress");
    // The notice names the action and the due moment, 14:25 + 1 minute, written in the English
    // date format.
    const QString said = "Shutdown due at 3/10/26 2:26 PM was not carried out: the computer "
                         "was asleep or the program was not running then";
    EXPECT_EQ(reminders, std::vector<QString>{said});
    // The bottom bar says it in place of the web address until clicked.
    EXPECT_EQ(child<TqzLabel>("lblNotice")->caption(), said);
    // The notice label takes the URL label's place on the bottom bar, and clicking it brings the
    // URL back.
    EXPECT_TRUE(child<TqzLabel>("lblNotice")->isVisibleTo(&w));
    EXPECT_FALSE(child<TqzLabel>("lblUrl")->isVisibleTo(&w));
    QTest::mouseClick(child<TqzLabel>("lblNotice"), Qt::LeftButton);
    EXPECT_TRUE(child<TqzLabel>("lblUrl")->isVisibleTo(&w));
}

TEST_F(CountdownTest, MissedDeadlineNoticeReadsToItsEndInBothLanguages) {
    // Language 2 is English and language 1 is the other one. The combo index used is language - 1.
    struct {
        int language;
        const char* said;
    } cases[] = {
        {2, "Shutdown due at 3/10/26 2:26 PM was not carried out: the computer was asleep or "
            "the program was not running then"},
        {1, "10.03.2026 14:26 için planlanan kapatma yapılmadı: o saatte bilgisayar uykudaydı "
            "ya da program çalışmıyordu"},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh window and, at the end of the loop, destroys it and empties
        // reminders, so the two cases do not see each other's notices.
        startAt();
        child<TqzComboBox>("cmbDil")->setItemIndex(c.language - 1);
        armFromNow("00:01");
        tickAfter(60'000 + 61'000);
        auto* notice = child<TqzLabel>("lblNotice");
        EXPECT_EQ(notice->caption(), QString::fromUtf8(c.said));
        // Every word on the bar, none cut: the bar is narrower than the sentence is long.
        EXPECT_EQ(notice->shownLines().join(QLatin1Char(' ')), notice->caption());
        EXPECT_TRUE(notice->toolTip().isEmpty());
        // Written again in the other language when the language changes.
        child<TqzComboBox>("cmbDil")->setItemIndex(2 - c.language);
        EXPECT_EQ(notice->caption(), QString::fromUtf8(cases[c.language - 1].said));
        destroyWindow();
        reminders.clear();
    }
}

TEST_F(CountdownTest, TurkishMessagesNameTheActionAsANoun) {
    TAnaform& w = startAt(QDateTime(QDate(2026, 3, 10), QTime(22, 59)));
    // Index 0 selects the language whose messages this test checks. Index 1, set further down,
    // gives the English tooltip.
    child<TqzComboBox>("cmbDil")->setItemIndex(0);
    child<TqzButton>("btnLock")->setDown(true);
    // Both of these availability queries answer impossible, each with its own system text. That
    // text is shown in brackets at the end of the tooltip.
    power->impossible.emplace_back("canSuspend", "CanSuspend: no");
    power->impossible.emplace_back("canHibernate", "CanHibernate: na");
    // Availability is asked some time after the window is up, so the test waits 1.3 s before
    // reading the tooltips.
    QTest::qWait(1'300); // asked once the window is up
    EXPECT_EQ(child<TqzButton>("btnSleep")->toolTip(),
              QString::fromUtf8("Bu bilgisayarda şu anda uyku moduna geçiş yapılamıyor. Sistemin "
                                "yanıtı:\nBu bilgisayarda uyku modu (belleği diske yazarak uyku) "
                                "kurulu değil\n(CanHibernate: na)"));
    EXPECT_EQ(child<TqzButton>("btnwaitready")->toolTip(),
              QString::fromUtf8("Bu bilgisayarda şu anda hazırda bekletme yapılamıyor. Sistemin "
                                "yanıtı:\nSistem bunu yapmanıza izin vermiyor\n(CanSuspend: no)"));
    // The tips follow a change of language.
    child<TqzComboBox>("cmbDil")->setItemIndex(1);
    EXPECT_EQ(child<TqzButton>("btnSleep")->toolTip(),
              "Sleep is not possible on this computer now. The system answered:\n"
              "Hibernation is not set up on this computer\n(CanHibernate: na)");
    child<TqzComboBox>("cmbDil")->setItemIndex(0);

    power->calls.clear();
    // Everyday at 22:59 with its first value of 23:00 means the lock is due one minute after
    // arming.
    choose("radiohergun");
    arm();
    // With holdOutcomes set, the action's answer is kept in pending instead of being delivered.
    // Calling pending[0] with a text delivers it as a refusal.
    power->holdOutcomes = true;
    tickAfter(60'000);
    ASSERT_EQ(power->pending.size(), 1u);
    power->pending[0]("LockSession: refused");
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].text,
              QString::fromUtf8("Planlanan kilitleme yapılamadı. Sistemin yanıtı:\nLockSession: "
                                "refused"));
    // An everyday task stays armed after a refused action.
    EXPECT_TRUE(w.controller().task().isArmed());
}

// logind's "challenge": armed all the same, with a word that a password will be asked for at
// the end; the request then lets the system ask. Another task's arming clears the word.
TEST_F(CountdownTest, ActionThatAsksForAPasswordIsArmedWithAWordAndAsksAtTheEnd) {
    // The notice that a password will be asked for, in both languages. It is checked the same way
    // as the missed-deadline notice: fully shown and rewritten when the language changes.
    struct {
        int language;
        const char* said;
    } cases[] = {
        {2, "The system will ask for a password for Shutdown when it is due; if nobody answers, "
            "it may not be carried out"},
        {1, "Sistem, kapatma zamanı geldiğinde parola isteyecek; yanıtlayan olmazsa "
            "yapılmayabilir"},
    };
    for (const auto& c : cases) {
        TAnaform& w = startAt();
        child<TqzComboBox>("cmbDil")->setItemIndex(c.language - 1);
        // Here the availability query answers that a password will be asked, but arming still goes
        // ahead.
        power->asking = {"canPowerOff"};
        armFromNow("00:01");
        auto* notice = child<TqzLabel>("lblNotice");
        EXPECT_EQ(notice->caption(), QString::fromUtf8(c.said));
        EXPECT_TRUE(notice->isVisibleTo(&w));
        EXPECT_EQ(notice->shownLines().join(QLatin1Char(' ')), notice->caption());
        // Said again in the other language when the language changes.
        child<TqzComboBox>("cmbDil")->setItemIndex(2 - c.language);
        EXPECT_EQ(notice->caption(), QString::fromUtf8(cases[c.language - 1].said));

        tickAfter(60'000);
        // At the end, the action is recorded as "shutdown asking", which means the request is made
        // in a way that lets the system prompt for the password.
        EXPECT_EQ(power->calls,
                  (std::vector<std::string>{kPrivilege, "canPowerOff", "shutdown asking"}));
        EXPECT_FALSE(notice->isVisibleTo(&w)); // the task has ended: the word no longer holds
        power->calls.clear();
        // Restart is not in power->asking, so arming it must not bring the notice back.
        child<TqzButton>("btnrestart")->setDown(true);
        armFromNow("00:01");
        EXPECT_FALSE(notice->isVisibleTo(&w));
        destroyWindow();
    }
}

// One way to make Start refuse. prepare breaks the setup after the mode is chosen, and message is
// the exact error text expected.
struct RefusedStart {
    const char* name;
    const char* radio;
    std::function<void(TAnaform&, FakeIdle&, RecordingPowerBackend&)> prepare;
    const char* message;
};

// Lets gtest print a failing parameter by its name instead of by its bytes.
void PrintTo(const RefusedStart& c, std::ostream* os) {
    *os << c.name;
}

class StartRefused : public CountdownTest, public ::testing::WithParamInterface<RefusedStart> {};

// Start refuses, with the reason, what could never be carried out as set.
TEST_P(StartRefused, WithItsReasonAndArmsNothing) {
    // Start must refuse with one error box, and at most "can" queries may have been sent. The
    // check rejects any privilege step or action call.
    TAnaform& w = startAt();
    choose(GetParam().radio);
    GetParam().prepare(w, *idle, *power);
    w.btnStartStopClick();
    EXPECT_FALSE(w.controller().task().isArmed());
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_TRUE(std::none_of(power->calls.begin(), power->calls.end(),
                             [](const std::string& c) { return c.rfind("can", 0) != 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefused,
    ::testing::Values(
        RefusedStart{"ImpossibleDate", "radioBelirtilenSaat",
                     [](TAnaform& w, FakeIdle&, RecordingPowerBackend&) {
                         // Typing 0230 from the start of the date field makes the 30th of
                         // February, a day that does not exist.
                         auto* date = w.findChild<TqzDateEdit*>("dateEditBelirtilenSure");
                         date->setCaretPosition(0);
                         QTest::keyClicks(date, "0230");
                         ASSERT_FALSE(date->hasValidDate());
                     },
                     "The date you specified does not exist"},
        // 24:00 can be typed but is no time of day: read as 23:00 it armed an hour early.
        RefusedStart{"TwentyFourHundred", "radiohergun",
                     [](TAnaform& w, FakeIdle&, RecordingPowerBackend&) {
                         // The field accepts 24:00 as typed. Start has to refuse it as unreadable
                         // instead of taking it as some other hour.
                         w.findChild<TqzTimeEdit*>("qzTimeEdit1")->setTime("24:00");
                     },
                     "The time you specified could not be read"},
        RefusedStart{
            "IdleTimeUnmeasurable", "radioBostaKalma",
            [](TAnaform&, FakeIdle& idle, RecordingPowerBackend&) { idle.canMeasure = false; },
            "Idle time cannot be measured in this session, so an idle-time task "
            "cannot be started"},
        // What the sensor tried and found missing follows, in the system's words.
        RefusedStart{"IdleTimeUnmeasurableSaysWhy", "radioBostaKalma",
                     [](TAnaform&, FakeIdle& idle, RecordingPowerBackend&) {
                         idle.canMeasure = false;
                         idle.why = "the Wayland compositor offers no seat";
                     },
                     "Idle time cannot be measured in this session, so an idle-time task "
                     "cannot be started\nthe Wayland compositor offers no seat"},
        RefusedStart{"SystemCannotSuspend", "radioSuandanitibaren",
                     [](TAnaform& w, FakeIdle&, RecordingPowerBackend& power) {
                         // Stand By, chosen with btnwaitready, is queried with canSuspend. That
                         // query is made to answer impossible, so Start refuses with the system's
                         // own words in brackets.
                         w.findChild<TqzButton*>("btnwaitready")->setDown(true);
                         power.impossible.emplace_back("canSuspend", "CanSuspend: no");
                     },
                     "Stand By is not possible on this computer now. The system answered:\n"
                     "The system does not allow you to do this\n(CanSuspend: no)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field that holds no value keeps the sentence at the last one it held: 24:00 is no
// time of day, 02/30 no date, and neither may read as another time.
TEST_F(CountdownTest, TheSentenceKeepsAFieldsLastValue) {
    startAt();
    // lbltarihEn is the sentence that describes the schedule. In Everyday mode it shows just the
    // time.
    auto* sentence = child<TqzLabel>("lbltarihEn");
    choose("radiohergun");
    auto* everyday = child<TqzTimeEdit>("qzTimeEdit1");
    everyday->setTime("07:30");
    EXPECT_EQ(sentence->caption(), "07:30");
    // 24:00 is not a time of day, so the sentence keeps 07:30 instead of showing an hour it would
    // have to guess.
    everyday->setTime("24:00");
    EXPECT_EQ(sentence->caption(), "07:30");

    // A date typed into a day the month lacks: the sentence names the last date the field
    // held, as it would had that date been set.
    choose("radioBelirtilenSaat");
    auto* date = child<TqzDateEdit>("dateEditBelirtilenSure");
    date->setCaretPosition(0);
    QTest::keyClicks(date, "0230");
    ASSERT_FALSE(date->hasValidDate());
    // While the field holds an invalid date, the sentence is built from lastDate, the last valid
    // date the field held. Setting that date on purpose must give the same text.
    const QString kept = sentence->caption();
    const QDate last = date->lastDate();
    ASSERT_TRUE(last.isValid());
    EXPECT_TRUE(kept.contains(QString::number(last.year()))) << kept.toStdString();
    date->setDate(last);
    EXPECT_EQ(sentence->caption(), kept);
}

TEST_F(CountdownTest, ActionsTheSystemCannotDoAreShownUnavailableWithTheReason) {
    TAnaform& w = startAt();
    // Only hibernation is impossible, so only btnSleep is disabled, and its tooltip gives the
    // system's answer.
    power->impossible.emplace_back("canHibernate", "CanHibernate: na");
    QTest::qWait(1'300); // asked once the window is up
    auto* sleep = child<TqzButton>("btnSleep");
    EXPECT_FALSE(sleep->isEnabled());
    EXPECT_EQ(sleep->toolTip(), "Sleep is not possible on this computer now. The system answered:\n"
                                "Hibernation is not set up on this computer\n(CanHibernate: na)");
    EXPECT_TRUE(child<TqzButton>("btnwaitready")->isEnabled());
    // A task armed and stopped gives the other actions back, not this one.
    power->calls.clear();
    // Arming disables every action button. Stopping enables them again, except the one the system
    // cannot do.
    arm();
    w.btnStartStopClick();
    EXPECT_FALSE(sleep->isEnabled());
    EXPECT_TRUE(child<TqzButton>("btnLock")->isEnabled());
}

TEST_F(CountdownTest, RefusalAtTheEndIsShownAndAnEverydayTaskWaitsForItsNextDay) {
    // An everyday task with its first value of 23:00, armed at 22:59, so it is due after one 60 s
    // tick.
    TAnaform& w = startAt(QDateTime(QDate(2026, 3, 10), QTime(22, 59)));
    choose("radiohergun");
    arm();
    power->holdOutcomes = true;
    tickAfter(60'000);
    // While the action's answer is still awaited, a further tick must not run the sequence again.
    // The list still holds one sequence.
    tickAfter(1'000); // the answer is awaited: nothing is asked again
    EXPECT_EQ(power->calls, kShutdownCalls);
    ASSERT_EQ(power->pending.size(), 1u);
    // A refusal that comes after the fact. Its text is shown in an error box and also sent as a
    // reminder.
    power->pending[0]("PowerOff: Access denied (org.freedesktop.DBus.Error.AccessDenied)");

    const QString said = "Shutdown could not be carried out. The system answered:\n"
                         "The system does not allow you to do this\n"
                         "(PowerOff: Access denied (org.freedesktop.DBus.Error.AccessDenied))";
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].text, said);
    EXPECT_EQ(reminders, std::vector<QString>{said});
    // The refused day is over, so the task is armed for the same time on the next day, 3/11 at
    // 23:00, and the stored hergun value reads "1".
    EXPECT_TRUE(w.controller().task().isArmed());
    EXPECT_EQ(w.controller().task().countdown().endTime(),
              QDateTime(QDate(2026, 3, 11), QTime(23, 0)));
    EXPECT_EQ(stored("hergun"), "1");
}

// Whatever goes wrong at the due moment is told in a box nobody has to answer: with it left
// open (a --cancel arriving and time passing meanwhile, were it waited on), the action comes
// at its time, and an everyday task goes on to its next day.
TEST_F(CountdownTest, ABoxAtTheDueMomentNeverHoldsTheAction) {
    // Three ways to fail at the due moment. breakIt sets up the failure once the task is armed,
    // told is a piece of the last error box's text, and locks is how many lock calls the moment
    // must make.
    const struct {
        const char* name;
        bool everyday;
        std::function<void()> breakIt; // once armed, before the due moment
        const char* told;
        long locks; // at the due moment
    } cases[] = {
        {"the settings cannot be saved", false,
         [this] { registry->writesBeforeRefusal = int(registry->writeLog.size()); }, "settings", 1},
        {"the logon entry cannot be written", true, [this] { logon->registerFails = true; },
         "ZE Zivuzoziz", 1},
        {"the system refuses at once", true,
         [this] {
             // Every query here answers impossible, so at the due moment the lock is refused
             // before it is called and no lock call is made.
             power->impossible = {{"canUseSession", "no session"}};
         },
         "no session", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New registry and logon fakes for each case, so the previous case's breakIt does not
        // carry over.
        registry = std::make_shared<FakeRegistryState>();
        logon = std::make_shared<FakeRunAtStartupState>();
        TAnaform& w = startAt(QDateTime(QDate(2026, 3, 10), QTime(22, 59)));
        child<TqzButton>("btnLock")->setDown(true);
        if (c.everyday) {
            choose("radiohergun");
            arm();
        } else {
            armFromNow("00:01");
        }
        c.breakIt();
        // Runs while an error box is open. If any box were waited on, this would cancel the task
        // and move the clock on 90 s before the action, and the lock count and next-day checks
        // would fail.
        prompts->whileOpen = [&] {
            w.cancelTask();
            clock->advanceMSecs(90'000);
        };
        tickAfter(60'000);

        EXPECT_EQ(std::count(power->calls.begin(), power->calls.end(), "lock"), c.locks);
        ASSERT_FALSE(prompts->errors.empty());
        EXPECT_TRUE(prompts->errors.back().text.contains(QLatin1String(c.told)))
            << prompts->errors.back().text.toStdString();
        for (const auto& box : prompts->errors)
            EXPECT_FALSE(box.waited) << box.text.toStdString();
        // Only the everyday cases are still armed after the due moment. The one-shot case ended
        // whether or not its action ran.
        EXPECT_EQ(w.controller().task().isArmed(), c.everyday);
        if (c.everyday) {
            // The box is still open: the next day's action comes all the same.
            EXPECT_EQ(w.controller().task().countdown().endTime(),
                      QDateTime(QDate(2026, 3, 11), QTime(23, 0)));
            power->impossible.clear();
            power->calls.clear();
            // A full day later, with the refusal cleared, the next day's lock runs exactly once.
            tickAfter(24 * 3600'000LL);
            EXPECT_EQ(std::count(power->calls.begin(), power->calls.end(), "lock"), 1);
        }
        prompts->whileOpen = {};
        destroyWindow();
    }
}

TEST_F(CountdownTest, InputRestartsAnIdleCountdown) {
    TAnaform& w = startAt();
    choose("radioBostaKalma");
    arm();
    // The idle fake reports the machine as idle for 100 s, matching the 100 s the clock moved, so
    // the ring shows 100 of 300.
    idle->seconds = 100;
    tickAfter(100'000);
    EXPECT_EQ(ring()->value(), 100);

    // Idle falling back to 0 at 101 s restarts the countdown from that moment. The new end is kNow
    // + 101 + 300 s, and the ring starts again at 0.
    idle->seconds = 0; // the user touched the mouse
    tickAfter(1'000);
    EXPECT_EQ(ring()->maxValue(), 300);
    EXPECT_EQ(ring()->value(), 0);
    EXPECT_EQ(w.controller().task().countdown().endTime(), kNow.addSecs(101 + 300));

    idle->seconds = 299;
    // After 299 s idle nothing happens. At 300 s the shutdown sequence runs, 300 being the idle
    // span in seconds.
    tickAfter(299'000);
    EXPECT_TRUE(power->calls.empty());
    idle->seconds = 300;
    tickAfter(1'000);
    EXPECT_EQ(power->calls, kShutdownCalls);
}

TEST_F(CountdownTest, EverydayTaskIsArmedForTheNextDayAfterItsAction) {
    TAnaform& w = startAt(QDateTime(QDate(2026, 3, 10), QTime(22, 59)));
    child<TqzButton>("btnLock")->setDown(true);
    choose("radiohergun");
    arm();
    // The lock due at 23:00 runs after 60 s. The task is then set again for 23:00 on 3/11, with
    // the ring back at 0 and the button still offering Stop.
    tickAfter(60'000);

    EXPECT_EQ(power->calls, (std::vector<std::string>{kPrivilege, "canUseSession", "lock"}));
    EXPECT_TRUE(w.controller().task().isArmed());
    EXPECT_TRUE(w.controller().task().isTicking());
    EXPECT_EQ(w.controller().task().countdown().endTime(),
              QDateTime(QDate(2026, 3, 11), QTime(23, 0)));
    EXPECT_EQ(ring()->value(), 0);
    EXPECT_EQ(startStop()->caption(), "Stop Progress");
    // Both the everyday flag and the time are stored, as "1" and "23:00".
    EXPECT_EQ(stored("hergun"), "1");
    EXPECT_EQ(stored("saat"), "23:00");
}

TEST_F(CountdownTest, ReminderAtFiveMinutesCarriesMessageThreeAndTheRemainingTime) {
    TAnaform& w = startAt();
    armFromNow("00:06");
    // The first reminder check only takes note of the six minutes left. After 60 s the next check
    // has five minutes left and raises exactly one reminder.
    w.timerBildirimTimer(); // the countdown's first sight never reminds
    tickAfter(60'000);
    w.timerBildirimTimer();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0], "Time to complete the programmed action :Remaining Time\r5 Minutes ");
}

// Collects the key of each action offered with the last notification, in order, so the tests can
// compare them against a string list.
QStringList actionKeys(const QList<NotifierAction>& actions) {
    QStringList keys;
    for (const NotifierAction& a : actions)
        keys << a.key;
    return keys;
}

TEST_F(CountdownTest, ReminderOffersPostponeAndCancelAndPostponeWarnsAgain) {
    TAnaform& w = startAt();
    remindFiveMinutesBefore();
    ASSERT_EQ(reminders.size(), 1u);
    // The reminder offers two choices, postpone and cancel, keyed to this task.
    EXPECT_EQ(actionKeys(notifier->lastActions), (QStringList{"postpone 1", "cancel 1"}));

    auto* panel = child<TqzSplitView>("qzSplitView1");
    panel->setAnimation(false);
    // Opens the settings panel, so the test can check that postponing closes it and shows the new
    // end.
    w.btnUpdateClick();
    notifier->invoke(QStringLiteral("postpone 1"));
    EXPECT_FALSE(panel->opened()); // the moved end is shown, not hidden under the panel
    // Postponing adds ten minutes: the end moves from 6 to 16 minutes after kNow, and the ring's
    // maximum becomes 16 * 60 = 960 s.
    EXPECT_EQ(w.controller().task().countdown().endTime(), kNow.addSecs(16 * 60));
    EXPECT_EQ(ring()->maxValue(), 16 * 60);
    // The task's end moved; the user's duration stays for the next task.
    EXPECT_EQ(child<TqzTimeEdit>("TimeeditSuandanitibaren")->time(), "00:06");
    EXPECT_EQ(child<TqzLabel>("lbltarihEn")->caption(), "6 Minutes ");
    tickAfter(1'000); // the next second sees the moved end
    w.timerBildirimTimer();
    // Clock time is now kNow + 1 min + 1 s + 10 min - 1 s = kNow + 11 min. That is 16 - 11 = 5
    // minutes before the new end, so a second reminder is raised.
    tickAfter(10 * 60'000 - 1'000); // five minutes before the new end: warned again
    w.timerBildirimTimer();
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_TRUE(reminders[1].endsWith("5 Minutes "));

    // The newer reminder's cancel choice stops the task. No action runs in the ten minutes that
    // follow.
    notifier->invoke(QStringLiteral("cancel 1"));
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_EQ(startStop()->caption(), "Start Progress");
    EXPECT_EQ(child<TqzTimeEdit>("TimeeditSuandanitibaren")->time(), "00:06");
    tickAfter(10 * 60'000);
    EXPECT_TRUE(power->calls.empty());
}

// A reminder's choices belong to the task that raised it: once that task ended and another
// was armed, the old reminder's "Cancel task" and "Postpone" do nothing.
TEST_F(CountdownTest, OldRemindersChoicesLeaveANewerTaskAlone) {
    TAnaform& w = startAt();
    remindFiveMinutesBefore();
    ASSERT_EQ(reminders.size(), 1u);
    const QStringList oldKeys = actionKeys(notifier->lastActions);
    // Stops the first task and arms a 30-minute one. Every key the first reminder offered is then
    // used against the new task.
    w.btnStartStopClick();
    armFromNow("00:30");
    const QDateTime due = w.controller().task().countdown().endTime();
    for (const QString& key : oldKeys)
        notifier->invoke(key);
    EXPECT_TRUE(w.controller().task().isArmed());
    // The new task is still armed and its end has not moved, so the old postpone and cancel did
    // nothing.
    EXPECT_EQ(w.controller().task().countdown().endTime(), due);
    w.btnStartStopClick();
    for (const QString& key : oldKeys)
        notifier->invoke(key); // no task at all: nothing either
    EXPECT_FALSE(w.controller().task().isArmed());
}

// A request from the command line is read and armed before the window shows it: a refused
// one leaves every control as it was; an armed one is shown as the task it is.
TEST_F(CountdownTest, CommandLineRequestIsShownOnlyOnceArmed) {
    TAnaform& w = startAt();
    // A snapshot of every schedule control and the sentence. A refused request must leave each one
    // exactly as it was before.
    const auto controls = [&] {
        return std::make_tuple(w.selectedAction(), w.selectedMode(),
                               child<TqzTimeEdit>("TimeeditSuandanitibaren")->time(),
                               child<TqzDateEdit>("dateEditBelirtilenSure")->date(),
                               child<TqzTimeEdit>("timeEditBelirtilenSure")->time(),
                               child<TqzTimeEdit>("qzTimeEdit1")->time(),
                               child<TqzLabel>("lbltarihEn")->caption());
    };
    auto* panel = child<TqzSplitView>("qzSplitView1");
    panel->setAnimation(false);
    w.btnUpdateClick(); // the settings panel is open when the requests come
    const auto before = controls();
    // Hibernate is made impossible, so the FromNow request for hibernation is refused as
    // unavailable.
    power->impossible = {{"canHibernate", "no swap"}};
    const struct {
        PowerAction action;
        TriggerMode mode;
        const char* value;
        MessageId reason;
    } refused[] = {
        {PowerAction::Lock, TriggerMode::SpecifiedTime, "2026-03-10T14:00", MessageId::PastDate},
        {PowerAction::Lock, TriggerMode::SpecifiedTime, "2026-02-30T14:00",
         MessageId::ImpossibleDate},
        {PowerAction::Restart, TriggerMode::Everyday, "7:15", MessageId::UnreadableTime},
        {PowerAction::Hibernate, TriggerMode::FromNow, "01:00", MessageId::ActionUnavailable},
    };
    WindowRequests requests(w.controller(), w);
    const auto armFromCommand = [&](PowerAction action, TriggerMode mode, const char* value) {
        // The last argument, true, is passed to every request. Each answer has to be either armed
        // with nothing said or not armed with a reason, since no password is asked here.
        const RequestTarget::ArmAnswer answer =
            requests.arm(action, mode, QString::fromLatin1(value), true);
        EXPECT_EQ(answer.armed, answer.said.isEmpty()) << value; // no password is asked
        return answer.said;
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.value);
        const QString reason = armFromCommand(r.action, r.mode, r.value);
        // A reason may have values filled in, so only the message's text up to its first '%' is
        // compared.
        EXPECT_TRUE(reason.startsWith(w.message(r.reason).section(QLatin1Char('%'), 0, 0)))
            << reason.toStdString();
        EXPECT_FALSE(w.controller().task().isArmed());
        EXPECT_EQ(controls(), before);
        EXPECT_TRUE(panel->opened());
    }
    // Refusals go back to whoever sent the request. None of them opens an error box in the window.
    EXPECT_TRUE(prompts->errors.empty()); // the answer goes back to the command line

    // "07:15" is accepted: the task is armed with an empty answer, the window now shows the
    // request's action, mode and time with the field locked, and the action is stored as
    // "restart".
    EXPECT_EQ(armFromCommand(PowerAction::Restart, TriggerMode::Everyday, "07:15"), "");
    EXPECT_TRUE(w.controller().task().isArmed());
    EXPECT_FALSE(panel->opened()); // closed over the schedule the request changed
    EXPECT_EQ(w.selectedAction(), PowerAction::Restart);
    EXPECT_EQ(w.selectedMode(), TriggerMode::Everyday);
    EXPECT_EQ(child<TqzTimeEdit>("qzTimeEdit1")->time(), "07:15");
    EXPECT_FALSE(child<TqzTimeEdit>("qzTimeEdit1")->isEnabled());
    EXPECT_EQ(stored("gorev"), "restart");
    // A second request while a task is armed is refused as already armed, and the armed action
    // stays as it was.
    EXPECT_EQ(armFromCommand(PowerAction::Lock, TriggerMode::FromNow, "00:10"),
              w.message(MessageId::AlreadyArmed));
    EXPECT_EQ(w.selectedAction(), PowerAction::Restart);
}

TEST_F(CountdownTest, IdleTaskIsNotPostponedItsInputRestartsIt) {
    TAnaform& w = startAt();
    choose("radioBostaKalma");
    arm();
    const QDateTime end = w.controller().task().countdown().endTime();
    tickAfter(1'000);
    // An idle task has no end to move. Invoking "postpone" leaves the end unchanged, and the
    // notifier was given no choices for it.
    notifier->invoke(QStringLiteral("postpone"));
    EXPECT_EQ(w.controller().task().countdown().endTime(), end);
    EXPECT_EQ(actionKeys(notifier->lastActions), QStringList{});
}

TEST_F(CountdownTest, TrayMenuAndTipFollowTheTask) {
    TAnaform& w = startAt();
    auto* menu = child<QMenu>("trayMenu");
    const QList<QAction*> entries = menu->actions();
    // The menu has five entries in a fixed order, so the test picks them by position: show/hide,
    // postpone, cancel, a separator, quit.
    ASSERT_EQ(entries.size(), 5); // show/hide, postpone, cancel, a line, quit
    QAction* showHide = entries[0];
    QAction* postpone = entries[1];
    QAction* cancel = entries[2];
    QAction* quit = entries[4];
    // The menu updates its texts and visibility when it is about to show, so each check is
    // preceded by this signal.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(showHide->text(), "Hide");
    EXPECT_FALSE(postpone->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(quit->text(), "Quit");
    EXPECT_EQ(w.trayIcon()->hint(), "qZ Duvodoro Ruruzovad");

    armFromNow("00:06");
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(postpone->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    // After arming, the tray tip gives the action and its time, 14:25 + 6 minutes = 14:31. It is
    // written again when the language changes.
    EXPECT_EQ(w.trayIcon()->hint(), "qZ Duvodoro Ruruzovad\nShutdown at 14:31");
    child<TqzComboBox>("cmbDil")->setItemIndex(0); // the tip follows the language
    EXPECT_EQ(w.trayIcon()->hint(), QString::fromUtf8("qZ Duvodoro Ruruzovad\nKapat, saat 14:31"));
    child<TqzComboBox>("cmbDil")->setItemIndex(1);
    postpone->trigger();
    EXPECT_EQ(w.controller().task().countdown().endTime(), kNow.addSecs(16 * 60));
    // Postponing from the tray moves the end by ten minutes, from 14:31 to 14:41, and the tip
    // follows. Cancelling brings back the bare title.
    EXPECT_EQ(w.trayIcon()->hint(), "qZ Duvodoro Ruruzovad\nShutdown at 14:41");
    cancel->trigger();
    EXPECT_FALSE(w.controller().task().isArmed());
    EXPECT_EQ(w.trayIcon()->hint(), "qZ Duvodoro Ruruzovad");

    // Without a tray here the window goes to the taskbar, and comes back.
    showHide->trigger();
    EXPECT_TRUE(w.isMinimized());
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(showHide->text(), "Show");
    showHide->trigger();
    EXPECT_FALSE(w.isMinimized());
}

struct CloseCase {
    // The stored value is written when the window is destroyed: "1" only for an armed everyday
    // task and "0" otherwise, including when nothing is armed.
    const char* radio; // nullptr: nothing armed
    std::string flag;
};

class CloseFlag : public CountdownTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseFlag, CloseButtonRecordsOneOnlyForAnArmedEverydayTask) {
    TAnaform& w = startAt();
    if (GetParam().radio) {
        choose(GetParam().radio);
        w.btnStartStopClick();
        ASSERT_TRUE(w.controller().task().isArmed());
    }
    QTest::mouseClick(child<TqzGlyphButton>("CloseButton"), Qt::LeftButton);
    // The controller's everyday flag must already match after the close click, before the window
    // is destroyed and the value is stored.
    EXPECT_EQ(w.controller().everydayFlag(), GetParam().flag == "1");
    destroyWindow();
    EXPECT_EQ(stored("hergun"), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Tasks, CloseFlag,
                         ::testing::Values(CloseCase{nullptr, "0"},
                                           CloseCase{"radioSuandanitibaren", "0"},
                                           CloseCase{"radioBostaKalma", "0"},
                                           CloseCase{"radiohergun", "1"}));

} // namespace
} // namespace qz::test
