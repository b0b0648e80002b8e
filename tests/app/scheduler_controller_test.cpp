// The controller applies the stored settings in their order, saves once for the switches'
// saves held meanwhile, tells a refused logon entry once, and keeps the plan and the task
// together whatever sends the command. No window: its signals are logged as a window would
// show them.
#include "app/controller/scheduler_controller.h"
#include "settings/fake_registry.h"
#include "support/manual_clock.h"
#include "task/scheduled_task.h"

#include <gtest/gtest.h>

namespace qz::test {
namespace {

using Log = std::vector<std::string>;

const char* switchName(SettingsSwitch which) {
    switch (which) {
    case SettingsSwitch::Notifications:
        return "swBildirim";
    case SettingsSwitch::StayOnTop:
        return "swUstte";
    case SettingsSwitch::KeepAwake:
        return "swUyanik";
    case SettingsSwitch::RunAtStartup:
        break;
    }
    return "swBaslangic";
}

class SchedulerControllerTest : public ::testing::Test {
protected:
    SchedulerControllerTest() {
        QObject::connect(&controller, &SchedulerController::planChanged, [this](const Plan& p) {
            log.push_back("plan " + std::string(namesOf(p.action).stored));
        });
        QObject::connect(&controller, &SchedulerController::switchChanged,
                         [this](SettingsSwitch which, bool on) {
                             log.push_back(std::string(switchName(which)) + (on ? " on" : " off"));
                         });
        QObject::connect(&controller, &SchedulerController::languageChanged, [this](int language) {
            log.push_back("language " + std::to_string(language));
        });
        QObject::connect(&controller, &SchedulerController::logonEntryFailed,
                         [this](const QString& reason) { errors.push_back(reason.toStdString()); });
    }

    std::shared_ptr<FakeRegistryState> key = std::make_shared<FakeRegistryState>();
    std::shared_ptr<FakeRunAtStartupState> run = std::make_shared<FakeRunAtStartupState>();
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(14, 25))};
    SchedulerController controller{
        clock,
        nullptr,
        {},
        std::make_unique<SettingsStore>(std::make_unique<FakeRegistry>(key),
                                        std::make_unique<FakeRunAtStartup>(run),
                                        "/opt/qz/qzscheduler")};
    Log log;
    Log errors;
};

TEST_F(SchedulerControllerTest, AppliesInOrderAndSavesOnceWithEverythingApplied) {
    key->values["swUstte"] = {true, "0"};
    key->values["swBaslangic"] = {true, "1"};
    key->values["swBildirim"] = {true, "0"};
    key->values["dil"] = {true, "1"};
    key->values["gorev"] = {true, "sleep"};
    controller.create(2);
    EXPECT_EQ(log, (Log{"plan sleep", "swUstte off", "swBaslangic on", "swBildirim off",
                        "language 1", "plan sleep"}));
    EXPECT_EQ(key->writeLog, (Log{"swBildirim=0", "swUstte=0", "swBaslangic=1", "swUyanik=1",
                                  "hergun=", "gorev=sleep", "dil=1"}));
    EXPECT_EQ(run->entry, "/opt/qz/qzscheduler");
}

TEST_F(SchedulerControllerTest, FirstStartTakesTheSystemsLanguageAndSavesOnce) {
    controller.create(1);
    EXPECT_EQ(log, (Log{"swUstte off", "language 1", "plan shutdown"}));
    EXPECT_EQ(key->writeLog, (Log{"swBildirim=1", "swUstte=0", "swBaslangic=0", "swUyanik=1",
                                  "hergun=", "gorev=shutdown", "dil=1"}));
    EXPECT_EQ(run->entry, std::nullopt);
}

TEST_F(SchedulerControllerTest, UnreadableStoreAppliesAndSavesNothing) {
    key->values["swUstte"] = {true, "0"};
    key->readsFail = true;
    controller.create(1);
    EXPECT_EQ(log, Log{"plan shutdown"});
    EXPECT_EQ(key->writeLog, Log{});
}

TEST_F(SchedulerControllerTest, RefusedLogonEntryIsToldOnceAndTheLoadGoesOn) {
    key->values["swBaslangic"] = {true, "1"};
    key->values["swBildirim"] = {true, "0"};
    key->values["dil"] = {true, "1"};
    key->values["hergun"] = {true, "1"};
    run->registerFails = true;
    controller.create(2);
    EXPECT_EQ(log, (Log{"swUstte off", "swBaslangic on", "swBildirim off", "language 1",
                        "plan shutdown"}));
    EXPECT_EQ(errors, Log{"Failed to set data for 'ZE Zivuzoziz'"});
    EXPECT_EQ(key->values["dil"].text, "1");
    EXPECT_EQ(key->values["hergun"].text, "1");

    controller.show(); // the same refusal at the show: not told twice
    EXPECT_EQ(errors.size(), 1u);
    run->registerFails = false;
    controller.setSwitch(SettingsSwitch::RunAtStartup, false);
    controller.setSwitch(SettingsSwitch::RunAtStartup, true); // worked: a new refusal is told
    run->registerFails = true;
    controller.setSwitch(SettingsSwitch::RunAtStartup, false);
    controller.setSwitch(SettingsSwitch::RunAtStartup, true);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(key->values["swBaslangic"].text, "1"); // the switch is stored all the same
}

// Commands from every source act on the plan and the task together: a refused request
// leaves the plan as it was and shows nothing; an armed one becomes the plan and is stored;
// a postpone moves the task's end but leaves the user's duration for the next task; a
// reminder's choices act on their own task only.
TEST_F(SchedulerControllerTest, RequestsPostponesAndRemindersKeepThePlanAndTheTaskTogether) {
    controller.create(2);
    controller.show();
    const Plan before = controller.plan();
    log.clear();
    const struct {
        PowerAction action;
        TriggerMode mode;
        const char* value;
        ArmResult result;
    } refused[] = {
        {PowerAction::Lock, TriggerMode::SpecifiedTime, "2026-03-10T14:00", ArmResult::NotInFuture},
        {PowerAction::Lock, TriggerMode::SpecifiedTime, "2026-02-30T14:00",
         ArmResult::ImpossibleDate},
        {PowerAction::Restart, TriggerMode::Everyday, "7:15", ArmResult::Unreadable},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(controller.armRequest(r.action, r.mode, QString::fromLatin1(r.value)), r.result)
            << r.value;
        EXPECT_TRUE(controller.plan() == before) << r.value;
    }
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(key->values["gorev"].text, "shutdown");

    ASSERT_EQ(controller.armRequest(PowerAction::Lock, TriggerMode::FromNow, "00:20"),
              ArmResult::Armed);
    EXPECT_EQ(log, Log{"plan lock"});
    EXPECT_EQ(key->values["gorev"].text, "lock");
    EXPECT_EQ(controller.armRequest(PowerAction::Restart, TriggerMode::FromNow, "00:10"),
              ArmResult::AlreadyArmed);

    const quint64 id = controller.armedTaskId();
    controller.postponeTask(id);
    EXPECT_EQ(controller.plan().fields.fromNow, QTime(0, 20));
    EXPECT_EQ(controller.task().countdown().endTime(), clock.now().addSecs(30 * 60));
    controller.postponeTask(id + 1); // another task's reminder
    controller.cancelTask(id + 1);
    EXPECT_EQ(controller.task().countdown().endTime(), clock.now().addSecs(30 * 60));
    controller.cancelTask(id);
    EXPECT_FALSE(controller.task().isArmed());
    controller.postponeTask(id); // its task has ended
    EXPECT_FALSE(controller.task().isArmed());
    EXPECT_EQ(controller.plan().fields.fromNow, QTime(0, 20));
}

// A stored everyday task whose time or action does not read is not armed, and is told as
// a refused re-arm is.
TEST_F(SchedulerControllerTest, StoredEverydayTaskThatDoesNotReadIsTold) {
    const struct {
        const char* time;
        const char* action;
        ArmResult result;
    } cases[] = {
        {"07:30", "lock", ArmResult::Armed},
        {"24:00", "lock", ArmResult::StoredTaskUnreadable},
        {"7:3x", "lock", ArmResult::StoredTaskUnreadable},
        {"07:30", "dance", ArmResult::StoredTaskUnreadable},
    };
    for (const auto& c : cases) {
        auto stored = std::make_shared<FakeRegistryState>();
        stored->values = {{"swBildirim", {true, "1"}},  {"swUstte", {true, "0"}},
                          {"swBaslangic", {true, "1"}}, {"dil", {true, "2"}},
                          {"hergun", {true, "1"}},      {"saat", {true, c.time}},
                          {"gorev", {true, c.action}}};
        SchedulerController starting{
            clock,
            nullptr,
            {},
            std::make_unique<SettingsStore>(std::make_unique<FakeRegistry>(stored),
                                            std::make_unique<FakeRunAtStartup>(run), "/opt/qz/q")};
        starting.create(2);
        EXPECT_EQ(starting.show(), c.result) << c.time << " " << c.action;
        EXPECT_EQ(starting.task().isArmed(), c.result == ArmResult::Armed) << c.time;
    }
    // No everyday task stored: nothing to tell.
    key->values = {{"swBildirim", {true, "1"}},  {"swUstte", {true, "0"}},
                   {"swBaslangic", {true, "0"}}, {"dil", {true, "2"}},
                   {"hergun", {true, "0"}},      {"saat", {true, "x"}},
                   {"gorev", {true, "dance"}}};
    controller.create(2);
    EXPECT_EQ(controller.show(), ArmResult::Armed);
}

// 24:00 holds no time of day: Start refuses it, and the stored everyday time stays.
TEST_F(SchedulerControllerTest, AnEverydayFieldWithoutATimeIsRefusedAndKeepsTheStoredOne) {
    controller.create(2);
    controller.show();
    Plan plan = controller.plan();
    plan.mode = TriggerMode::Everyday;
    plan.fields.everyday = QTime(7, 30);
    controller.editPlan(plan);
    EXPECT_EQ(key->values["saat"].text, "07:30");
    plan.fields.everyday = QTime(); // the field shows 24:00
    controller.editPlan(plan);
    EXPECT_EQ(controller.start(), ArmResult::Unreadable);
    controller.close();
    EXPECT_EQ(key->values["saat"].text, "07:30");
}

// Run at Startup turned off while an everyday task is armed stays off: the task then lives
// while the program runs. The next everyday task armed turns it on again.
TEST_F(SchedulerControllerTest, RunAtStartupTurnedOffUnderAnArmedEverydayTaskStaysOff) {
    controller.create(2);
    controller.show();
    ASSERT_EQ(controller.armRequest(PowerAction::Lock, TriggerMode::Everyday, "23:00"),
              ArmResult::Armed);
    EXPECT_TRUE(controller.switchOn(SettingsSwitch::RunAtStartup));
    EXPECT_EQ(run->entry, "/opt/qz/qzscheduler");

    log.clear();
    controller.setSwitch(SettingsSwitch::RunAtStartup, false);
    EXPECT_EQ(log, Log{"swBaslangic off"});
    EXPECT_FALSE(controller.switchOn(SettingsSwitch::RunAtStartup));
    EXPECT_EQ(run->entry, std::nullopt);
    EXPECT_EQ(key->values["swBaslangic"].text, "0");
    EXPECT_TRUE(controller.task().isArmed());
    EXPECT_EQ(key->values["hergun"].text, "1"); // a start by hand still re-arms it
    controller.close();
    EXPECT_EQ(key->values["swBaslangic"].text, "0");
    EXPECT_EQ(run->entry, std::nullopt);

    controller.stop();
    ASSERT_EQ(controller.armRequest(PowerAction::Lock, TriggerMode::Everyday, "22:00"),
              ArmResult::Armed);
    EXPECT_TRUE(controller.switchOn(SettingsSwitch::RunAtStartup));
    EXPECT_EQ(run->entry, "/opt/qz/qzscheduler");
}

// The window, the tray and the command line read the task only through its status: one
// signal for each change, none for a tick that changes nothing of it.
TEST_F(SchedulerControllerTest, StatusTellsEachChangeOnce) {
    std::vector<TaskStatus> told;
    QObject::connect(&controller, &SchedulerController::statusChanged,
                     [&told](const TaskStatus& status) { told.push_back(status); });
    EXPECT_EQ(controller.status(), TaskStatus{});

    ASSERT_EQ(controller.armRequest(PowerAction::Lock, TriggerMode::FromNow, "00:20"),
              ArmResult::Armed);
    TaskStatus armed;
    armed.armed = true;
    armed.action = PowerAction::Lock;
    armed.trigger = TriggerMode::FromNow;
    armed.due = clock.now().addSecs(20 * 60);
    armed.waitsFor = TaskWait::DueTime;
    armed.canPostpone = true;
    armed.keepsAwake = true; // a sleep would lose the lock
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), armed);

    clock.advanceMSecs(1000);
    controller.timerGorevTimer();
    EXPECT_EQ(told.size(), 1u); // the ring moved; the status did not

    ASSERT_TRUE(controller.postpone());
    armed.due = armed.due->addSecs(10 * 60);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), armed);
    EXPECT_EQ(controller.status(), armed);

    controller.stop();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), TaskStatus{});
}

// The computer is kept awake for an action a sleep would lose, while the switch is on and the
// task was not armed to let it sleep; the switch turned while armed is told at once.
TEST_F(SchedulerControllerTest, KeepsAwakeForActionsASleepWouldLose) {
    controller.create(2);
    const struct {
        PowerAction action;
        bool switchOn;
        bool taskKeepsAwake;
        bool expected;
    } cases[] = {
        {PowerAction::Shutdown, true, true, true},   {PowerAction::Restart, true, true, true},
        {PowerAction::Signout, true, true, true},    {PowerAction::Lock, true, true, true},
        {PowerAction::Suspend, true, true, false},   {PowerAction::Hibernate, true, true, false},
        {PowerAction::Shutdown, false, true, false}, {PowerAction::Shutdown, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(namesOf(c.action).stored) + (c.switchOn ? " on" : " off") +
                     (c.taskKeepsAwake ? "" : " let sleep"));
        controller.setSwitch(SettingsSwitch::KeepAwake, c.switchOn);
        ASSERT_EQ(controller.armRequest(c.action, TriggerMode::FromNow, "00:20", c.taskKeepsAwake),
                  ArmResult::Armed);
        EXPECT_EQ(controller.status().keepsAwake, c.expected);
        controller.stop();
        EXPECT_FALSE(controller.status().keepsAwake);
    }

    controller.setSwitch(SettingsSwitch::KeepAwake, true);
    EXPECT_EQ(key->values["swUyanik"].text, "1");
    ASSERT_EQ(controller.armRequest(PowerAction::Shutdown, TriggerMode::FromNow, "00:20"),
              ArmResult::Armed);
    std::vector<TaskStatus> told;
    QObject::connect(&controller, &SchedulerController::statusChanged,
                     [&told](const TaskStatus& status) { told.push_back(status); });
    controller.setSwitch(SettingsSwitch::KeepAwake, false);
    EXPECT_EQ(key->values["swUyanik"].text, "0");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told.back().keepsAwake);
    EXPECT_TRUE(told.back().armed);
}

} // namespace
} // namespace qz::test
