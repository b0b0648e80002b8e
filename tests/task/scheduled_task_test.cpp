// The task's life on its own: arming, the end and what became of the action, over a manual
// clock and a backend that only records. The timers are driven by hand.
#include "support/fake_idle.h"
#include "support/fake_work_sensors.h"
#include "support/manual_clock.h"
#include "support/recording_power_backend.h"
#include "task/scheduled_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace qz {
namespace {

// Drives ScheduledTask entirely by hand. Each test arms it with a Plan, moves the ManualClock
// forward and calls the task's timer slots directly. It then checks which calls the
// RecordingPowerBackend logged and which signals the QSignalSpy objects caught. The fixture keeps
// one task, clock and backend for all cases of a table test, so each loop clears the spies and
// backend fields it reads, and stops the task or sets the clock back before the next case. Tables
// whose cases could leave the task changed build a fresh task, clock and backend inside the loop
// instead.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 25));

// Copies one time into every trigger's field, so the same plan serves whichever mode is chosen and
// only the field that mode reads matters. The date defaults to kNow's day; passing an invalid
// QDate() tests a specified time that has no date.
Plan planOf(PowerAction action, TriggerMode mode, QTime value, QDate date = kNow.date()) {
    Plan plan;
    plan.action = action;
    plan.mode = mode;
    plan.fields.fromNow = value;
    plan.fields.idle = value;
    plan.fields.everyday = value;
    plan.fields.specifiedDate = date;
    plan.fields.specifiedTime = value;
    return plan;
}

// Every test gets one task wired to the manual clock, the recording backend and a single idle
// sensor. The spies are declared after the task, so they exist before any test step runs.
class ScheduledTaskTest : public ::testing::Test {
protected:
    ManualClock clock{kNow};
    RecordingPowerBackend power;
    FakeIdle idle;
    // The braced list holds the sensors. Here it holds only the idle one, whose canMeasure and why
    // fields the tests set per case; WorkTaskTest fills the second slot with work sensors.
    ScheduledTask task{clock, &power, {&idle}};
    QSignalSpy armed{&task, &ScheduledTask::armedChanged};
    QSignalSpy failed{&task, &ScheduledTask::failed};
    QSignalSpy missed{&task, &ScheduledTask::missed};

    // Moves the clock first and fires timerGorevTimer afterwards, so that tick sees the new time.
    // Unlike WorkTaskTest's version, it never fires timerBildirimTimer.
    void tickAfter(qint64 msecs) {
        clock.advanceMSecs(msecs);
        task.timerGorevTimer();
    }
};

TEST_F(ScheduledTaskTest, ArmResultsAndTheRingOfAnArmedTask) {
    // ringMaximum is the ring's length in seconds. Thirty minutes from now gives 1800. A specified
    // 15:00 against kNow's 14:25 is 35 minutes, so 2100. Everyday at 14:30 gives 300. Everyday at
    // 14:25, the current minute, rolls over to tomorrow and gives 86400.
    const struct {
        const char* name;
        Plan plan;
        bool idleMeasurable;
        ArmResult result;
        quint32 ringMaximum; // when armed
    } cases[] = {
        {"from now", planOf(PowerAction::Shutdown, TriggerMode::FromNow, QTime(0, 30)), true,
         ArmResult::Armed, 1800},
        {"specified later today",
         planOf(PowerAction::Restart, TriggerMode::SpecifiedTime, QTime(15, 0)), true,
         ArmResult::Armed, 35 * 60},
        {"specified this very minute",
         planOf(PowerAction::Restart, TriggerMode::SpecifiedTime, QTime(14, 25)), true,
         ArmResult::NotInFuture, 0},
        {"specified without a date",
         planOf(PowerAction::Lock, TriggerMode::SpecifiedTime, QTime(15, 0), QDate()), true,
         ArmResult::ImpossibleDate, 0},
        {"idle where input can be seen",
         planOf(PowerAction::Lock, TriggerMode::IdleTime, QTime(0, 5)), true, ArmResult::Armed,
         300},
        {"idle where it cannot", planOf(PowerAction::Lock, TriggerMode::IdleTime, QTime(0, 5)),
         false, ArmResult::IdleNotMeasurable, 0},
        {"everyday before its time",
         planOf(PowerAction::Signout, TriggerMode::Everyday, QTime(14, 30)), true, ArmResult::Armed,
         300},
        {"everyday at its time: tomorrow",
         planOf(PowerAction::Signout, TriggerMode::Everyday, QTime(14, 25)), true, ArmResult::Armed,
         24 * 3600},
        {"an action the system cannot do",
         planOf(PowerAction::Hibernate, TriggerMode::FromNow, QTime(0, 30)), true,
         ArmResult::ActionUnavailable, 0},
    };
    // Hibernate is refused with its own reason, and the idle sensor's reason is set once for all
    // cases. The refusal of the last case is read after the loop.
    power.impossible = {{"canHibernate", "no swap"}};
    idle.why = "no idle monitor";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idle.canMeasure = c.idleMeasurable;
        // A fresh spy per case, so it counts only the progress of this arm.
        QSignalSpy progress(&task, &ScheduledTask::progressChanged);
        // The fixture spy is cleared rather than rebuilt, because the previous case's stop()
        // emitted on it.
        armed.clear();
        EXPECT_EQ(task.arm(c.plan), c.result);
        const bool isArmed = c.result == ArmResult::Armed;
        EXPECT_EQ(task.isArmed(), isArmed);
        EXPECT_EQ(task.isTicking(), isArmed);
        EXPECT_EQ(armed.size(), isArmed ? 1 : 0); // a refusal changes nothing
        if (c.result == ArmResult::IdleNotMeasurable) {
            EXPECT_EQ(task.refusal(), "no idle monitor"); // what the sensor found missing
        }
        if (isArmed) {
            // The first argument of progressChanged carries the ring's length and the second the
            // elapsed part, which is zero straight after arming.
            ASSERT_EQ(progress.size(), 1);
            EXPECT_EQ(progress[0][0].value<quint32>(), c.ringMaximum);
            EXPECT_EQ(progress[0][1].value<quint32>(), 0u);
            EXPECT_EQ(task.action(), c.plan.action);
            // Only Everyday counts as a repeating plan.
            EXPECT_EQ(task.repeatingArmed(), c.plan.mode == TriggerMode::Everyday);
            // Stopping here must clear both armed and ticking, so the next case arms from scratch.
            task.stop();
            EXPECT_FALSE(task.isArmed());
            EXPECT_FALSE(task.isTicking());
        }
    }
    // refusal() holds the reason of the latest refused arm. That is the Hibernate case, refused
    // with the reason set in power.impossible.
    EXPECT_EQ(task.refusal(), "no swap");
}

TEST_F(ScheduledTaskTest, OutcomesAtTheEnd) {
    // Done and Missed disarm with one armedChanged. Failed carries the backend's refusal. Retried
    // stays armed after a privilege failure. NextDay stays armed for tomorrow without any
    // armedChanged.
    enum class Expect { Done, Failed, Retried, Missed, NextDay };
    const struct {
        const char* name;
        Plan plan;
        qint64 firstTickAfterMSecs;
        std::string refusal;
        bool privilegeFails;
        Expect expect;
        const char* call; // the backend's last call
    } cases[] = {
        {"shutdown taken", planOf(PowerAction::Shutdown, TriggerMode::FromNow, QTime(0, 1)), 60'000,
         "", false, Expect::Done, "shutdown"},
        {"stand-by suspends", planOf(PowerAction::Suspend, TriggerMode::FromNow, QTime(0, 1)),
         60'000, "", false, Expect::Done, "suspend"},
        {"sleep hibernates", planOf(PowerAction::Hibernate, TriggerMode::FromNow, QTime(0, 1)),
         60'000, "", false, Expect::Done, "hibernate"},
        {"refused at the end", planOf(PowerAction::Restart, TriggerMode::FromNow, QTime(0, 1)),
         60'000, "Access denied", false, Expect::Failed, "restart"},
        {"privilege refused: tried again",
         planOf(PowerAction::Signout, TriggerMode::FromNow, QTime(0, 1)), 60'000, "", true,
         Expect::Retried, "setTokenPrivilege SeShutdownPrivilege true"},
        {"end passed unseen", planOf(PowerAction::Lock, TriggerMode::FromNow, QTime(0, 1)),
         5 * 60'000, "", false, Expect::Missed, "canUseSession"},
        {"everyday: carried out, then its next day",
         planOf(PowerAction::Lock, TriggerMode::Everyday, QTime(14, 26)), 60'000, "", false,
         Expect::NextDay, "lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture keeps one backend, so its log and knobs are reset for every case.
        power.calls.clear();
        power.refusal = c.refusal;
        power.privilegeFails = c.privilegeFails;
        failed.clear();
        missed.clear();
        // aboutToCarryOut must fire once before any attempt, including one that fails or is
        // retried, but never for an end that was missed.
        QSignalSpy aboutToCarryOut(&task, &ScheduledTask::aboutToCarryOut);
        ASSERT_EQ(task.arm(c.plan), ArmResult::Armed);
        // Cleared after arming, so the spy counts only what the tick does.
        armed.clear();
        tickAfter(c.firstTickAfterMSecs);
        ASSERT_FALSE(power.calls.empty());
        EXPECT_EQ(power.calls.back(), c.call);
        EXPECT_EQ(failed.size(), c.expect == Expect::Failed ? 1 : 0);
        EXPECT_EQ(missed.size(), c.expect == Expect::Missed ? 1 : 0);
        EXPECT_EQ(aboutToCarryOut.size(), c.expect == Expect::Missed ? 0 : 1);
        switch (c.expect) {
        case Expect::Done:
        case Expect::Missed:
            EXPECT_FALSE(task.isArmed());
            EXPECT_EQ(armed.size(), 1);
            break;
        case Expect::Failed:
            EXPECT_FALSE(task.isArmed());
            // The second argument of failed carries the backend's refusal text unchanged.
            EXPECT_EQ(failed[0][1].toString().toStdString(), c.refusal);
            break;
        case Expect::Retried:
            // Still armed, and the next tick asks again.
            EXPECT_TRUE(task.isArmed());
            // With the privilege now granted, the tick one second later signs out and disarms.
            power.privilegeFails = false;
            tickAfter(1000);
            EXPECT_EQ(power.calls.back(), "signOut");
            EXPECT_FALSE(task.isArmed());
            break;
        case Expect::NextDay:
            EXPECT_TRUE(task.isArmed());
            EXPECT_EQ(armed.size(), 0);
            // The everyday end moves to the same time on the following day: 14:26 tomorrow.
            EXPECT_EQ(task.countdown().endTime(),
                      QDateTime(clock.now().date().addDays(1), QTime(14, 26)));
            task.stop();
            break;
        }
        // Ticking five minutes late leaves only the canUseSession check in the log. missed reports
        // the planned end, kNow plus 60 seconds, not the time the tick came.
        if (c.expect == Expect::Missed) {
            EXPECT_EQ(missed[0][1].toDateTime(), kNow.addSecs(60));
        }
        // Setting the clock back to kNow makes every case start from the same minute. The task is
        // already disarmed or stopped at this point.
        clock.set(kNow);
    }
}

TEST_F(ScheduledTaskTest, PrivilegeRefusedForTheWholeMinuteReportsTheSystemsReason) {
    // The privilege is refused on every tick. The ticks come at the end, 30 s after it and 61 s
    // after it. The task must keep retrying inside that minute, then give up with failed carrying
    // the backend's reason, never with missed, and never call shutdown.
    power.privilegeFails = true;
    ASSERT_EQ(task.arm(planOf(PowerAction::Shutdown, TriggerMode::FromNow, QTime(0, 1))),
              ArmResult::Armed);
    tickAfter(60'000);
    tickAfter(30'000);
    EXPECT_TRUE(task.isArmed()); // still retried within the minute
    // 60 + 30 + 31 = 121 s after arming, which is 61 s past the end and beyond the minute.
    tickAfter(31'000);
    EXPECT_FALSE(task.isArmed());
    EXPECT_EQ(missed.size(), 0);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][1].toString(), QStringLiteral("privilege not held"));
    EXPECT_TRUE(std::none_of(power.calls.begin(), power.calls.end(),
                             [](const std::string& c) { return c == "shutdown"; }));
}

TEST_F(ScheduledTaskTest, AnswerAfterStopIsDropped) {
    // holdOutcomes makes the backend store its answer callback in pending instead of answering.
    // The test calls that callback itself after stop(), and the late refusal must raise no failed
    // signal.
    power.holdOutcomes = true;
    power.refusal = "Access denied";
    ASSERT_EQ(task.arm(planOf(PowerAction::Shutdown, TriggerMode::FromNow, QTime(0, 1))),
              ArmResult::Armed);
    tickAfter(60'000);
    ASSERT_EQ(power.pending.size(), 1u);
    tickAfter(1000); // the answer is awaited: nothing is asked twice
    EXPECT_EQ(power.pending.size(), 1u);
    task.stop();
    // Delivers the held refusal only after the task was stopped.
    power.pending[0]("Access denied");
    EXPECT_EQ(failed.size(), 0);
    EXPECT_FALSE(task.isArmed());
}

// What runs on the last moment before the action (a save, and whatever its failure shows)
// may stop the task or let time pass: a stop stays final and an action never comes late.
TEST_F(ScheduledTaskTest, TheActionFollowsOnlyATaskStillDueAfterItsLastMoment) {
    // meanwhile runs inside aboutToCarryOut, before the action. The second tick, a second later,
    // shows whether the task still acts, stays armed or reports a miss.
    const struct {
        const char* name;
        std::function<void(ScheduledTask&, ManualClock&)> meanwhile;
        bool carriedOut;
        bool armedAfter; // a moment later
        int missedCount;
    } cases[] = {
        {"nothing happens", [](ScheduledTask&, ManualClock&) {}, true, false, 0},
        {"stopped", [](ScheduledTask& t, ManualClock&) { t.stop(); }, false, false, 0},
        {"within the grace minute", [](ScheduledTask&, ManualClock& c) { c.advanceMSecs(30'000); },
         true, false, 0},
        {"past the grace minute", [](ScheduledTask&, ManualClock& c) { c.advanceMSecs(90'000); },
         false, false, 1},
        {"postponed", [](ScheduledTask& t, ManualClock&) { t.postpone(); }, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock caseClock{kNow};
        RecordingPowerBackend casePower;
        // A fresh task with no sensors per case, so one case's stop or postpone cannot reach the
        // next.
        ScheduledTask caseTask{caseClock, &casePower, {}};
        QSignalSpy caseMissed{&caseTask, &ScheduledTask::missed};
        // The task itself is the context and both live in one thread, so the lambda runs during
        // the emit, before the task goes on to act.
        QObject::connect(&caseTask, &ScheduledTask::aboutToCarryOut, &caseTask,
                         [&] { c.meanwhile(caseTask, caseClock); });
        ASSERT_EQ(caseTask.arm(planOf(PowerAction::Lock, TriggerMode::FromNow, QTime(0, 1))),
                  ArmResult::Armed);
        casePower.calls.clear();
        // The first tick comes exactly at the end. In "past the grace minute" the handler adds 90
        // s, so the action would come 90 s late and is reported as missed instead.
        caseClock.advanceMSecs(60'000);
        caseTask.timerGorevTimer();
        caseClock.advanceMSecs(1'000);
        caseTask.timerGorevTimer();
        // The count becomes a bool: any lock call at all counts as carried out.
        const bool locked = std::count(casePower.calls.begin(), casePower.calls.end(), "lock");
        EXPECT_EQ(locked, c.carriedOut);
        EXPECT_EQ(caseTask.isArmed(), c.armedAfter);
        EXPECT_EQ(caseMissed.size(), c.missedCount);
    }
}

TEST_F(ScheduledTaskTest, PostponeMovesTheEndExceptForAnIdleTask) {
    // A thirty-minute task postponed once must end at kNow plus 40 minutes, so postpone adds ten
    // here. A stopped task refuses, and an idle task refuses too, both without another postponed
    // signal.
    QSignalSpy postponed(&task, &ScheduledTask::postponed);
    ASSERT_EQ(task.arm(planOf(PowerAction::Lock, TriggerMode::FromNow, QTime(0, 30))),
              ArmResult::Armed);
    EXPECT_TRUE(task.postpone());
    ASSERT_EQ(postponed.size(), 1);
    EXPECT_EQ(postponed[0][0].toDateTime(), kNow.addSecs(40 * 60));
    task.stop();
    EXPECT_FALSE(task.postpone());

    ASSERT_EQ(task.arm(planOf(PowerAction::Lock, TriggerMode::IdleTime, QTime(0, 30))),
              ArmResult::Armed);
    EXPECT_FALSE(task.canPostpone());
    EXPECT_FALSE(task.postpone());
    EXPECT_EQ(postponed.size(), 1);
}

// The work-done triggers over scripted sensors.
class WorkTaskTest : public ::testing::Test {
protected:
    ManualClock clock{kNow};
    RecordingPowerBackend power;
    FakeWorkSensors sensors;
    // nullptr fills the idle slot and the scripted sensors take the second.
    ScheduledTask task{clock, &power, {nullptr, &sensors}};
    QSignalSpy reminders{&task, &ScheduledTask::reminderDue};

    // Unlike ScheduledTaskTest's version, each tick fires timerBildirimTimer right after
    // timerGorevTimer.
    void tickAfter(qint64 msecs) {
        clock.advanceMSecs(msecs);
        task.timerGorevTimer();
        task.timerBildirimTimer();
    }
    // Looks for lock only, the action every planFor plan uses.
    bool acted() const { return std::ranges::find(power.calls, "lock") != power.calls.end(); }
    // One plan serves both kinds of trigger: the program name is read by ProgramEnds, and quietFor
    // of one minute by the quiet modes. Tests set a threshold only where their case needs one.
    static Plan planFor(TriggerMode mode) {
        Plan plan;
        plan.action = PowerAction::Lock;
        plan.mode = mode;
        plan.fields.program = QStringLiteral("my render");
        plan.fields.quietFor = QTime(0, 1);
        return plan;
    }
};

TEST_F(WorkTaskTest, AProgramTaskWaitsForItsLastProcessThenRemindsAndActsAMinuteLater) {
    // processes is the count of matching processes the shared sensor state reports. The task keeps
    // waiting while any remain. When the count reaches zero, the reminder fires on that tick with
    // -60'000 ms, postponing becomes possible, and the action comes on the 60th tick after it.
    task.setRemindersEnabled(true);
    sensors.shared->processes = 2;
    ASSERT_EQ(task.arm(planFor(TriggerMode::ProgramEnds)), ArmResult::Armed);
    EXPECT_EQ(task.workReading().program, QStringLiteral("my render"));
    EXPECT_EQ(task.workReading().processes, 2);
    // A task still waiting for its event cannot be postponed.
    EXPECT_FALSE(task.canPostpone());

    // An hour of work, then one process ends: still waiting, nothing reminded or done.
    for (int i = 0; i < 3600; ++i)
        tickAfter(1'000);
    sensors.shared->processes = 1;
    tickAfter(1'000);
    EXPECT_EQ(task.workReading().processes, 1);
    // Going from two processes to one must leave the task waiting for its event.
    EXPECT_TRUE(task.countdown().awaitingEvent());
    EXPECT_EQ(reminders.count(), 0);

    // The last one ends: the one-minute reminder at once, then the action a minute later.
    sensors.shared->processes = 0;
    tickAfter(1'000);
    ASSERT_EQ(reminders.count(), 1);
    EXPECT_EQ(reminders.at(0).at(0).toLongLong(), -60'000);
    EXPECT_TRUE(task.canPostpone());
    for (int i = 0; i < 59; ++i)
        tickAfter(1'000);
    EXPECT_FALSE(acted());
    EXPECT_EQ(reminders.count(), 1);
    tickAfter(1'000);
    EXPECT_TRUE(acted());
    EXPECT_FALSE(task.isArmed());
}

TEST_F(WorkTaskTest, AProgramTaskStoppedWhileWaitingNeverActs) {
    // Stopped after one tick. Even with no process left, two minutes of ticks bring no lock.
    ASSERT_EQ(task.arm(planFor(TriggerMode::ProgramEnds)), ArmResult::Armed);
    tickAfter(1'000);
    task.stop();
    sensors.shared->processes = 0;
    for (int i = 0; i < 120; ++i)
        tickAfter(1'000);
    EXPECT_FALSE(acted());
}

TEST_F(WorkTaskTest, AQuietTaskForgivesABurstAndRestartsOnWorkThatGoesOn) {
    // Each reading is one second's sample, against a threshold of 5. "a burst of three seconds"
    // reads 900 on ticks 3 to 5 yet acts at tick 60. The disks case reads 5.0 on ticks 21 to 25,
    // which restarts the quiet minute after tick 25 and gives 25 + 60 = 85. With no reading at all
    // the task never acts, shown as -1.
    const struct {
        const char* name;
        TriggerMode mode;
        Activity activity;
        std::vector<std::optional<double>> readings; // a second each, the last repeats
        int secondsToAction;
    } cases[] = {
        {"quiet all along", TriggerMode::ProcessorQuiet, Activity::Processor, {4.0}, 60},
        {"a burst of three seconds",
         TriggerMode::NetworkQuiet,
         Activity::Network,
         {1.0, 1.0, 900.0, 900.0, 900.0, 1.0},
         60},
        {"work for five seconds at 20 s",
         TriggerMode::DisksQuiet,
         Activity::Disks,
         {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1,
          0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 5.0, 5.0, 5.0, 5.0, 5.0, 0.1},
         25 + 60},
        {"no reading counts as work",
         TriggerMode::ProcessorQuiet,
         Activity::Processor,
         {std::nullopt},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock caseClock{kNow};
        RecordingPowerBackend casePower;
        FakeWorkSensors caseSensors;
        // The first sample, taken when armed, primes the counters.
        caseSensors.shared->readings.assign({std::nullopt});
        caseSensors.shared->readings.insert(caseSensors.shared->readings.end(), c.readings.begin(),
                                            c.readings.end());
        ScheduledTask caseTask{caseClock, &casePower, {nullptr, &caseSensors}};
        Plan plan = planFor(c.mode);
        // A pointer to member: triggerOf(mode).threshold selects the mode's threshold field inside
        // plan.fields, which is set to 5.
        plan.fields.*triggerOf(c.mode).threshold = 5;
        ASSERT_EQ(caseTask.arm(plan), ArmResult::Armed);
        // asked records which activity the task told the sensors to watch when it armed.
        EXPECT_EQ(caseSensors.asked, c.activity);
        EXPECT_FALSE(caseTask.canPostpone());
        int second = 0;
        std::optional<double> shown;
        // Up to 400 one-second ticks, stopping at the first lock; reaching 400 is read as never.
        while (second < 400 &&
               std::ranges::find(casePower.calls, "lock") == casePower.calls.end()) {
            caseClock.advanceMSecs(1'000);
            caseTask.timerGorevTimer();
            // shown keeps the latest reading while the task is armed. It must equal the case's
            // final, repeating reading, which is nullopt when there was none.
            if (caseTask.isArmed())
                shown = caseTask.workReading().value;
            ++second;
        }
        EXPECT_EQ(second == 400 ? -1 : second, c.secondsToAction);
        EXPECT_EQ(shown, c.readings.back());
    }
}

TEST_F(WorkTaskTest, RefusalsLeaveNothingArmed) {
    // Each refusal from the sensors must map to its own ArmResult and leave the task unarmed, not
    // ticking, and with an empty WorkReading.
    const struct {
        const char* name;
        TriggerMode mode;
        bool measurable;
        WatchRefusal refusal;
        ArmResult result;
    } cases[] = {
        {"no processor reading", TriggerMode::ProcessorQuiet, false, WatchRefusal::None,
         ArmResult::NotMeasurable},
        {"empty name", TriggerMode::ProgramEnds, true, WatchRefusal::EmptyName,
         ArmResult::NoProgramNamed},
        {"no such process", TriggerMode::ProgramEnds, true, WatchRefusal::NotAProcess,
         ArmResult::NotAProcess},
        {"no such program", TriggerMode::ProgramEnds, true, WatchRefusal::NoMatch,
         ArmResult::ProgramNotRunning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sensors.measurable = c.measurable;
        sensors.refusal = c.refusal;
        // Close names the sensors offer. refusal() after the last case, no such program, joins
        // them with newlines.
        sensors.closeNames = {QStringLiteral("my renderer"), QStringLiteral("render")};
        EXPECT_EQ(task.arm(planFor(c.mode)), c.result);
        EXPECT_FALSE(task.isArmed());
        EXPECT_FALSE(task.isTicking());
        EXPECT_EQ(task.workReading(), WorkReading{});
    }
    EXPECT_EQ(task.refusal(), "my renderer\nrender");

    // A task built without any sensors answers NotMeasurable for a program plan and for a quiet
    // plan alike.
    ScheduledTask withoutSensors{clock, &power, {}};
    EXPECT_EQ(withoutSensors.arm(planFor(TriggerMode::ProgramEnds)), ArmResult::NotMeasurable);
    EXPECT_EQ(withoutSensors.arm(planFor(TriggerMode::DisksQuiet)), ArmResult::NotMeasurable);
}

} // namespace
} // namespace qz
