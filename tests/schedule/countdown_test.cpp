/*
 * Drives Countdown with a ManualClock that each test advances or sets: arm with a mode and
 * ScheduleFields, tick with the current moment and whether the mode's condition holds, then
 * confirmCarriedOut or disarm. Each TickResult carries the outcome, the ring range and value in
 * whole seconds, the signed remaining span, and flags for idle restarts and events.
 */
#include "i18n/language_index.h"
#include "schedule/countdown.h"
#include "schedule/countdown_math.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using Outcome = Countdown::TickOutcome;

class CountdownTest : public ::testing::Test {
protected:
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC)};
    Countdown countdown;
    ScheduleFields fields;

    Countdown::TickResult tickAfter(qint64 msecs, bool conditionHolds = true) {
        clock.advanceMSecs(msecs);
        return countdown.tick(clock.now(), conditionHolds);
    }
    void armFromNow(QTime duration) {
        fields.fromNow = duration;
        ASSERT_EQ(countdown.arm(TriggerMode::FromNow, fields, clock.now()), ArmResult::Armed);
    }
};

TEST_F(CountdownTest, FollowsTheClockAndStaysDueUntilConfirmed) {
    armFromNow(QTime(0, 30));
    // The ring counts whole elapsed seconds up to the duration, 30 min giving 1800; repeatingArmed
    // stays false because FromNow runs once.
    EXPECT_EQ(countdown.ringMaximum(), 1800u);
    EXPECT_EQ(countdown.ringValue(clock.now()), 0u);
    EXPECT_FALSE(countdown.repeatingArmed());

    auto r = tickAfter(1000);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_EQ(r.ringMaximum, 1800u);
    EXPECT_EQ(r.ringValue, 1u);
    EXPECT_EQ(remainingTimeText(r.remainingSpanMSecs, kEnglish),
              QStringLiteral("Remaining Time\r29 Minutes 59 Seconds "));
    EXPECT_EQ(countdown.remainingSpanMSecs(), -1'799'000);

    // A busy machine delivers the next tick 10 s late: the ring still shows the clock.
    r = tickAfter(10'400);
    // The ring value comes from now, not from a count of ticks: 1 s plus 10.4 s elapsed truncates
    // to 11.
    EXPECT_EQ(r.ringValue, 11u);

    // Not due one millisecond before the end, even though the ring is nearly full.
    clock.set(countdown.endTime().addMSecs(-1));
    r = countdown.tick(clock.now(), true);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_EQ(r.ringValue, 1799u);

    r = tickAfter(1);
    EXPECT_EQ(r.outcome, Outcome::Due);
    EXPECT_EQ(r.ringValue, 1800u);
    EXPECT_EQ(remainingTimeText(r.remainingSpanMSecs, kEnglish),
              QStringLiteral("Remaining Time\r"));

    // The action could not be carried out: the next tick is due again, the time shown does
    // not count up past the end, and no reminder span appears.
    r = tickAfter(1000);
    // Due repeats on every tick until confirmCarriedOut, and the span is clamped at 0, so no
    // reminder counts past the end.
    EXPECT_EQ(r.outcome, Outcome::Due);
    EXPECT_TRUE(r.armed);
    EXPECT_EQ(remainingTimeText(r.remainingSpanMSecs, kEnglish),
              QStringLiteral("Remaining Time\r"));
    EXPECT_EQ(countdown.remainingSpanMSecs(), 0);

    // Confirming a one-shot FromNow task disarms it and returns false, as it was not armed again;
    // the next tick reports NotArmed.
    EXPECT_FALSE(countdown.confirmCarriedOut(clock.now()));
    EXPECT_FALSE(countdown.isArmed());
    EXPECT_EQ(tickAfter(1000).outcome, Outcome::NotArmed);
}

TEST_F(CountdownTest, ZeroDurationIsDueAtTheFirstTick) {
    // A zero duration arms with an empty ring range and is due at the first tick, with the ring
    // value held at 0.
    armFromNow(QTime(0, 0));
    EXPECT_EQ(countdown.ringMaximum(), 0u);
    const auto r = tickAfter(1000);
    EXPECT_EQ(r.outcome, Outcome::Due);
    EXPECT_EQ(r.ringValue, 0u);
}

TEST_F(CountdownTest, DeadlineMissedByMoreThanAMinuteIsSkipped) {
    const struct {
        qint64 lateMSecs;
        TriggerMode mode;
        Outcome outcome;
        bool armedAfter;
    } cases[] = {
        {0, TriggerMode::FromNow, Outcome::Due, true},
        {60'000, TriggerMode::FromNow, Outcome::Due, true},
        {60'001, TriggerMode::FromNow, Outcome::Missed, false},
        {8 * 3'600'000, TriggerMode::FromNow, Outcome::Missed, false},
        {60'001, TriggerMode::Everyday, Outcome::Missed, true},
    };
    // Lateness is measured from endTime: exactly 60 000 ms late is still Due, and one millisecond
    // more is Missed. A missed one-shot task is disarmed, while a missed Everyday task stays
    // armed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lateMSecs);
        clock.set(QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC));
        fields.fromNow = QTime(0, 30);
        fields.everyday = QTime(14, 30);
        ASSERT_EQ(countdown.arm(c.mode, fields, clock.now()), ArmResult::Armed);
        // The computer sleeps through the end time; the first tick after waking decides.
        clock.set(countdown.endTime().addMSecs(c.lateMSecs));
        const auto r = countdown.tick(clock.now(), true);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.armed, c.armedAfter);
        EXPECT_EQ(countdown.isArmed(), c.armedAfter);
        countdown.disarm();
    }
}

TEST_F(CountdownTest, RetryingPastTheGraceMinuteGivesUp) {
    armFromNow(QTime(0, 1));
    // Starting at endTime, 61 ticks one second apart are all Due, the last of them exactly 60 s
    // late.
    clock.set(countdown.endTime());
    // The privilege step keeps failing: no confirmation.
    for (int i = 0; i <= 60; ++i) {
        EXPECT_EQ(countdown.tick(clock.now(), true).outcome, Outcome::Due) << i;
        clock.advanceSecs(1);
    }
    // Stepping back 999 ms leaves the clock 60.001 s after endTime, just past the grace minute, so
    // this tick gives up with Missed and disarms.
    clock.advanceMSecs(-999);
    EXPECT_EQ(countdown.tick(clock.now(), true).outcome, Outcome::Missed);
    EXPECT_FALSE(countdown.isArmed());
}

TEST_F(CountdownTest, IdleInputRestartsTheCountdown) {
    fields.idle = QTime(0, 5);
    ASSERT_EQ(countdown.arm(TriggerMode::IdleTime, fields, clock.now()), ArmResult::Armed);
    EXPECT_EQ(countdown.ringMaximum(), 300u);

    // A holding condition means no input; 100 s into a 300 s idle countdown fills 100 of the ring.
    auto r = tickAfter(100'000);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_FALSE(r.idleRestarted);
    EXPECT_EQ(r.ringValue, 100u);

    // Input less than a second ago: a fresh countdown of five minutes from now.
    r = tickAfter(1'300, false);
    EXPECT_TRUE(r.idleRestarted);
    EXPECT_EQ(r.ringMaximum, 300u);
    EXPECT_EQ(r.ringValue, 0u);
    EXPECT_EQ(countdown.endTime(), clock.now().addSecs(300));
    EXPECT_EQ(remainingTimeText(r.remainingSpanMSecs, kEnglish),
              QStringLiteral("Remaining Time\r5 Minutes "));
    const QDateTime restart = clock.now();

    r = tickAfter(299'000);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_EQ(r.ringValue, 299u);
    r = tickAfter(1'000);
    EXPECT_EQ(r.outcome, Outcome::Due);
    EXPECT_EQ(clock.now(), restart.addSecs(300));

    // Input again at the due second: restarted, not due.
    r = tickAfter(1'000, false);
    EXPECT_TRUE(r.idleRestarted);
    EXPECT_EQ(r.outcome, Outcome::Running);
}

TEST_F(CountdownTest, EverydayTaskIsArmedAgainForItsNextDay) {
    fields.everyday = QTime(7, 0);
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(6, 59, 59), Qt::UTC));
    ASSERT_EQ(countdown.arm(TriggerMode::Everyday, fields, clock.now()), ArmResult::Armed);
    EXPECT_EQ(countdown.endTime(), QDateTime(QDate(2026, 3, 10), QTime(7, 0), Qt::UTC));
    // Armed one second before 07:00, the run is today and the ring spans 1 s; repeatingArmed marks
    // a mode that re-arms once carried out.
    EXPECT_EQ(countdown.ringMaximum(), 1u);
    EXPECT_TRUE(countdown.repeatingArmed());

    const auto r = tickAfter(1'400);
    ASSERT_EQ(r.outcome, Outcome::Due);
    // Confirming re-arms the Everyday task for 07:00 tomorrow, measured from the confirmation at
    // 07:00:00.400, so the ring range truncates to 86 399 s.
    EXPECT_TRUE(countdown.confirmCarriedOut(clock.now()));
    EXPECT_TRUE(countdown.isArmed());
    EXPECT_EQ(countdown.endTime(), QDateTime(QDate(2026, 3, 11), QTime(7, 0), Qt::UTC));
    EXPECT_EQ(countdown.ringValue(clock.now()), 0u);
    EXPECT_EQ(countdown.ringMaximum(), 86'399u);
    EXPECT_TRUE(countdown.repeatingArmed());

    // The computer sleeps for three days and wakes at 06:00: today's run is the next one.
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(6, 0), Qt::UTC));
    // A tick days past the deadline is Missed, but the Everyday task is re-armed from the waking
    // moment: today's 07:00 is still ahead, so the ring spans 3600 s from 0.
    const auto missed = countdown.tick(clock.now(), true);
    EXPECT_EQ(missed.outcome, Outcome::Missed);
    EXPECT_TRUE(missed.armed);
    EXPECT_EQ(countdown.endTime(), QDateTime(QDate(2026, 3, 14), QTime(7, 0), Qt::UTC));
    EXPECT_EQ(missed.ringMaximum, 3600u);
    EXPECT_EQ(missed.ringValue, 0u);

    // Armed at exactly the time of day: tomorrow.
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(7, 0), Qt::UTC));
    // Arming at exactly 07:00 picks tomorrow, because today's run needs a strictly later time.
    ASSERT_EQ(countdown.arm(TriggerMode::Everyday, fields, clock.now()), ArmResult::Armed);
    EXPECT_EQ(countdown.endTime(), QDateTime(QDate(2026, 3, 11), QTime(7, 0), Qt::UTC));
}

TEST_F(CountdownTest, SpecifiedTimeRefusedInThePastKeepsTheCurrentTask) {
    armFromNow(QTime(0, 30));
    const QDateTime end = countdown.endTime();

    clock.set(QDateTime(QDate(2026, 3, 10), QTime(14, 0, 20), Qt::UTC));
    fields.specifiedDate = QDate(2026, 3, 10);
    fields.specifiedTime = QTime(14, 0);
    EXPECT_EQ(countdown.arm(TriggerMode::SpecifiedTime, fields, clock.now()),
              ArmResult::NotInFuture);
    EXPECT_EQ(countdown.mode(), TriggerMode::FromNow);
    EXPECT_EQ(countdown.endTime(), end);

    fields.fromNow = QTime();
    EXPECT_EQ(countdown.arm(TriggerMode::FromNow, fields, clock.now()), ArmResult::Unreadable);
    EXPECT_EQ(countdown.endTime(), end);

    // A few hundred milliseconds before the moment: accepted with an empty ring range.
    countdown.disarm();
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(14, 59, 59, 600), Qt::UTC));
    fields.specifiedTime = QTime(15, 0);
    ASSERT_EQ(countdown.arm(TriggerMode::SpecifiedTime, fields, clock.now()), ArmResult::Armed);
    // 400 ms before 15:00 truncates to a ring range of 0 s, and the next tick is past the moment,
    // hence Due.
    EXPECT_EQ(countdown.ringMaximum(), 0u);
    EXPECT_EQ(tickAfter(1'000).outcome, Outcome::Due);
}

TEST_F(CountdownTest, ClockSetBackShowsAnEmptyRing) {
    armFromNow(QTime(0, 30));
    // Setting the clock back an hour puts now before the arm moment, and the ring value stays at 0
    // instead of going negative.
    const auto r = tickAfter(-3'600'000);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_EQ(r.ringValue, 0u);
}

TEST_F(CountdownTest, RemainingTextRefreshesTheSpanForReminders) {
    armFromNow(QTime(0, 10));
    clock.advanceSecs(300);
    // refreshRemainingSpan recomputes the span from the given moment without a tick, so reminder
    // text stays current: 5 of 10 minutes elapsed gives -300 000 ms.
    EXPECT_EQ(remainingTimeText(countdown.refreshRemainingSpan(clock.now()), 1),
              QString::fromUtf8("Kalan Süre\r5 Dakika "));
    EXPECT_EQ(countdown.remainingSpanMSecs(), -300'000);
    countdown.disarm();
    EXPECT_EQ(countdown.remainingSpanMSecs(), 0);
    EXPECT_FALSE(countdown.repeatingArmed());
}

// Language 1 gives the Turkish captions, while the indices 2 and 7 shown here both give English.
TEST(StartButtonCaption, TurkishOnlyForLanguageOne) {
    EXPECT_EQ(startButtonCaption(false, 1), QString::fromUtf8("Görevi Başlat"));
    EXPECT_EQ(startButtonCaption(true, 1), QString::fromUtf8("Görevi Durdur"));
    EXPECT_EQ(startButtonCaption(false, 2), QStringLiteral("Start Progress"));
    EXPECT_EQ(startButtonCaption(true, 7), QStringLiteral("Stop Progress"));
    EXPECT_EQ(remainingTimeTitle(1), QString::fromUtf8("Kalan Süre"));
    EXPECT_EQ(remainingTimeTitle(2), QStringLiteral("Remaining Time"));
}

} // namespace
} // namespace qz

namespace qz {
namespace {

TEST_F(CountdownTest, AnEventWaitsWithNoEndThenCountsItsLastMinute) {
    fields.program = QStringLiteral("render");
    // A ProgramEnds task waits for an event with no deadline: ring range 0, never due, and
    // postpone refuses since there is nothing to move.
    ASSERT_EQ(countdown.arm(TriggerMode::ProgramEnds, fields, clock.now()), ArmResult::Armed);
    // Waiting: nothing to count, nothing due, nothing to postpone, however long it takes.
    EXPECT_TRUE(countdown.awaitingEvent());
    EXPECT_EQ(countdown.ringMaximum(), 0u);
    EXPECT_FALSE(countdown.postpone(600'000));
    auto r = tickAfter(3 * 86'400'000LL, false);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_FALSE(r.eventHappened);
    EXPECT_FALSE(countdown.isDue(clock.now()));

    // When the condition reports the event, a fixed last minute starts at that tick: endTime is
    // now + 60 s and the span is -60 000 ms.
    r = tickAfter(1'000, true);
    EXPECT_TRUE(r.eventHappened);
    EXPECT_EQ(r.outcome, Outcome::Running);
    EXPECT_EQ(r.ringMaximum, 60u);
    EXPECT_EQ(r.remainingSpanMSecs, -60'000);
    EXPECT_EQ(countdown.endTime(), clock.now().addSecs(60));
    // The program starting again does not undo its end: the last minute runs on the clock.
    r = tickAfter(30'000, false);
    EXPECT_FALSE(r.eventHappened);
    EXPECT_EQ(r.ringValue, 30u);
    // Once a deadline exists, postpone accepts: 600 s added to the 30 s left makes 630 s, so after
    // 629 s the task is still Running and one more second makes it Due.
    EXPECT_TRUE(countdown.postpone(600'000));
    EXPECT_EQ(tickAfter(629'000).outcome, Outcome::Running);
    EXPECT_EQ(tickAfter(1'000).outcome, Outcome::Due);
    EXPECT_FALSE(countdown.confirmCarriedOut(clock.now()));
    EXPECT_FALSE(countdown.isArmed());
}

TEST_F(CountdownTest, AQuietTriggerChecksItsThresholdAndDuration) {
    const struct {
        TriggerMode mode;
        int threshold;
        QTime duration;
        ArmResult result;
    } cases[] = {
        {TriggerMode::ProcessorQuiet, 1, QTime(0, 5), ArmResult::Armed},
        {TriggerMode::ProcessorQuiet, 99, QTime(0, 5), ArmResult::Armed},
        {TriggerMode::ProcessorQuiet, 0, QTime(0, 5), ArmResult::ThresholdOutOfRange},
        {TriggerMode::ProcessorQuiet, 100, QTime(0, 5), ArmResult::ThresholdOutOfRange},
        {TriggerMode::NetworkQuiet, 1'000'000, QTime(0, 5), ArmResult::Armed},
        {TriggerMode::NetworkQuiet, 1'000'001, QTime(0, 5), ArmResult::ThresholdOutOfRange},
        {TriggerMode::DisksQuiet, 1, QTime(0, 0), ArmResult::ZeroDuration},
        {TriggerMode::DisksQuiet, -1, QTime(0, 5), ArmResult::ThresholdOutOfRange},
        {TriggerMode::DisksQuiet, 5, QTime(), ArmResult::Unreadable},
    };
    // Thresholds are checked per mode, with processor taking 1 to 99, network up to 1 000 000, and
    // disks refusing -1. A zero quiet duration gives ZeroDuration and a null one gives Unreadable.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << ' ' << c.threshold);
        Countdown fresh;
        ScheduleFields f;
        // triggerOf(mode).threshold is applied as a member pointer into ScheduleFields, so one
        // loop sets whichever field the mode reads.
        f.*triggerOf(c.mode).threshold = c.threshold;
        f.quietFor = c.duration;
        EXPECT_EQ(fresh.arm(c.mode, f, clock.now()), c.result);
        EXPECT_EQ(fresh.isArmed(), c.result == ArmResult::Armed);
        if (fresh.isArmed()) {
            EXPECT_EQ(fresh.ringMaximum(), 300u);
        }
    }
}

} // namespace
} // namespace qz
