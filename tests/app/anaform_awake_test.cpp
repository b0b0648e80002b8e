// Keeping the computer awake for the armed task, and naming what holds its action off: the
// keep-awake and the blockers' query are fakes; the window and the controller are real.
#include "anaform_fixture.h"
#include "app/window_requests.h"

#include "widgets/qz_label.h"
#include "widgets/qz_switch.h"
#include "widgets/qz_time_edit.h"

#include <QTest>

namespace qz::test {
namespace {

using Calls = std::vector<std::string>;

const std::string kHold = "hold QZ Duvodoro Ruruzovad|";

class KeepAwakeTest : public AnaformTest {
protected:
    // Start with the default action (shutdown), twenty minutes on: due at 14:45.
    void armShutdown() {
        child<TqzTimeEdit>("TimeeditSuandanitibaren")->setTime(QStringLiteral("00:20"));
        window->btnStartStopClick();
        ASSERT_TRUE(window->controller().status().armed);
    }
    RequestTarget::ArmAnswer armFromCommand(PowerAction action, bool keepAwake) {
        WindowRequests requests(window->controller(), *window);
        return requests.arm(action, TriggerMode::FromNow, QStringLiteral("00:20"), keepAwake);
    }
    QString notice() { return child<TqzLabel>("lblNotice")->caption(); }
    static void answersCome() { QTest::qWait(0); }
};

TEST_F(KeepAwakeTest, HeldFromArmingUntilTheTaskEndsWhateverEndsIt) {
    enum class End { Stop, ReminderCancel, CarriedOut };
    const std::pair<const char*, End> endings[] = {
        {"Stop", End::Stop},
        {"reminder's cancel", End::ReminderCancel},
        {"carried out", End::CarriedOut},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.first);
        start();
        armShutdown();
        ASSERT_EQ(keepAwake->calls.size(), 2u);
        EXPECT_EQ(keepAwake->calls[0],
                  kHold + "Your computer will shutdown after 20 Minutes") // the window's sentence
            << keepAwake->calls[0];
        EXPECT_EQ(keepAwake->calls[1], "wake 2026-03-10T14:45:00");
        EXPECT_TRUE(keepAwake->held());

        keepAwake->calls.clear();
        ASSERT_TRUE(window->controller().postpone());
        EXPECT_EQ(keepAwake->calls, Calls{"wake 2026-03-10T14:55:00"}); // the end moved

        keepAwake->calls.clear();
        SchedulerController& controller = window->controller();
        switch (ending.second) {
        case End::Stop:
            window->btnStartStopClick();
            break;
        case End::ReminderCancel:
            controller.cancelTask(controller.armedTaskId());
            break;
        case End::CarriedOut:
            tickAfter(30 * 60'000);
            break;
        }
        EXPECT_FALSE(window->controller().status().armed);
        EXPECT_EQ(keepAwake->calls, (Calls{"wake none", "release"}));
        destroyWindow();
    }
}

TEST_F(KeepAwakeTest, ProgramEndLetsTheLockGo) {
    start();
    armShutdown();
    bool released = false;
    keepAwake->released = &released;
    destroyWindow(); // the program ends, the end of the session's signal among the ways
    EXPECT_TRUE(released);
}

// Only an action a sleep would lose, with the switch on and not armed to let the computer
// sleep, holds it awake.
TEST_F(KeepAwakeTest, NotHeldForSleepActionsSwitchOffOrLetSleep) {
    const struct {
        PowerAction action;
        bool switchOn;
        bool keepAwakeAsked;
        bool held;
    } cases[] = {
        {PowerAction::Shutdown, true, true, true},   {PowerAction::Lock, true, true, true},
        {PowerAction::Suspend, true, true, false},   {PowerAction::Hibernate, true, true, false},
        {PowerAction::Shutdown, false, true, false}, {PowerAction::Shutdown, true, false, false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(namesOf(c.action).stored) + (c.switchOn ? " on" : " off") +
                     (c.keepAwakeAsked ? "" : " --no-keep-awake"));
        child<TqzSwitch>("swUyanik")->setOn(c.switchOn);
        keepAwake->calls.clear();
        ASSERT_TRUE(armFromCommand(c.action, c.keepAwakeAsked).armed);
        EXPECT_EQ(keepAwake->held(), c.held);
        EXPECT_EQ(keepAwake->calls.empty(), !c.held);
        window->btnStartStopClick();
        EXPECT_FALSE(keepAwake->held());
    }

    // Turned off while armed: let go at once; on again: held again.
    child<TqzSwitch>("swUyanik")->setOn(true);
    ASSERT_TRUE(armFromCommand(PowerAction::Restart, true).armed);
    child<TqzSwitch>("swUyanik")->setOn(false);
    EXPECT_FALSE(keepAwake->held());
    child<TqzSwitch>("swUyanik")->setOn(true);
    EXPECT_TRUE(keepAwake->held());
}

TEST_F(KeepAwakeTest, SwitchIsOnAtFirstStartAndStoredLikeTheOthers) {
    start();
    EXPECT_TRUE(child<TqzSwitch>("swUyanik")->isOn());
    EXPECT_EQ(stored("swUyanik"), "1");
    child<TqzSwitch>("swUyanik")->setOn(false);
    EXPECT_EQ(stored("swUyanik"), "0");
    destroyWindow();

    start(); // the same store
    EXPECT_FALSE(child<TqzSwitch>("swUyanik")->isOn());
    EXPECT_FALSE(window->controller().switchOn(SettingsSwitch::KeepAwake));
}

TEST_F(KeepAwakeTest, RefusalIsToldOnceInTheBottomBarAndTheTaskStaysArmed) {
    start();
    armShutdown();
    keepAwake->refuse(QStringLiteral("No service to ask"));
    const QString told = notice();
    EXPECT_TRUE(told.contains(QStringLiteral("No service to ask"))) << told.toStdString();
    EXPECT_TRUE(told.startsWith(window->message(MessageId::KeepAwakeRefused)))
        << told.toStdString();
    EXPECT_TRUE(window->controller().status().armed);

    auto* bar = child<TqzLabel>("lblNotice");
    QTest::mouseClick(bar, Qt::LeftButton); // read and put away
    keepAwake->refuse(QStringLiteral("No service to ask"));
    EXPECT_FALSE(bar->isVisibleTo(window)); // once per task
}

TEST_F(KeepAwakeTest, SleepComingAnywayIsNotified) {
    start();
    armShutdown();
    keepAwake->sleepComing();
    ASSERT_FALSE(reminders.empty());
    EXPECT_EQ(reminders.back(), window->message(MessageId::KeepAwakeSleeping));
}

// The locks that hold the armed action off are named after arming, in a reminder, in the
// tray's tip and in the status; nothing is added when none does.
TEST_F(KeepAwakeTest, BlockersAreNamedWhereTheTaskIsShown) {
    start();
    armShutdown();
    answersCome();
    EXPECT_EQ(blockerAsks, std::vector<PowerAction>{PowerAction::Shutdown});
    EXPECT_EQ(notice(), QString());
    window->btnStartStopClick();

    blocking = {{QStringLiteral("Backup"), QStringLiteral("copying files"), 4242, 1000}};
    armShutdown();
    answersCome();
    const QString line = QStringLiteral("Blocked by Backup: copying files");
    EXPECT_EQ(notice(), line);
    WindowRequests requests(window->controller(), *window);
    EXPECT_EQ(requests.armedTask()->blockedBy, line);

    // The five-minute reminder carries it too.
    window->timerBildirimTimer();
    tickAfter(15 * 60'000);
    window->timerBildirimTimer();
    ASSERT_FALSE(reminders.empty());
    EXPECT_TRUE(reminders.back().endsWith(QLatin1Char('\n') + line))
        << reminders.back().toStdString();

    // The lock let go: the next answer names nothing.
    blocking.clear();
    window->refreshBlockers();
    answersCome();
    EXPECT_EQ(requests.armedTask()->blockedBy, QString());
    EXPECT_EQ(notice(), QString());
}

} // namespace
} // namespace qz::test
