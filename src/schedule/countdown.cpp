/*
 * Keeps one task's countdown as UTC moments: it arms the task, ticks it and arms repeating tasks
 * again. arm() checks a trigger's fields and either computes the end time and calls start(), or
 * calls await() for an event, which has no end until tick() sees its condition hold and starts its
 * last minute. tick() decides between Running, Due and Missed from how far the clock is past
 * m_endUtc. finish() either disarms or starts the next run, both for Missed ticks and for
 * confirmCarriedOut(). The ring and remaining-span values all come from m_startUtc and m_endUtc.
 */
#include "schedule/countdown.h"

#include "schedule/countdown_math.h"
#include "schedule/phrases.h"

#include <algorithm>

namespace qz {

ArmResult Countdown::arm(TriggerMode mode, const ScheduleFields& fields, const QDateTime& now) {
    const TriggerRow& trigger = triggerOf(mode);
    if (trigger.kind == TriggerKind::Event) {
        // What is awaited was checked by whoever watches for it.
        m_mode = mode;
        m_fields = fields;
        await();
        return ArmResult::Armed;
    }
    if (trigger.threshold) {
        // A pointer to member picks the trigger's threshold field. These checks run only for
        // triggers that have one, and before any end time is computed.
        const int threshold = fields.*trigger.threshold;
        if (threshold < trigger.range.minimum || threshold > trigger.range.maximum)
            return ArmResult::ThresholdOutOfRange;
        if (fields.*trigger.time == QTime(0, 0))
            return ArmResult::ZeroDuration;
    }
    const EndTimeResult end = computeEndTime(mode, fields, now);
    if (!end.endTime) {
        switch (end.error) {
        case EndTimeError::NotInFuture:
            return ArmResult::NotInFuture;
        case EndTimeError::SkippedByClockChange:
            return ArmResult::SkippedByClockChange;
        case EndTimeError::InvalidInput:
            break;
        }
        // The only field that can hold something that is not a value is the date.
        return trigger.value == TriggerValue::Moment && !fields.specifiedDate.isValid()
                   ? ArmResult::ImpossibleDate
                   : ArmResult::Unreadable;
    }
    // Stored only here, after every refusal has returned, so a refused arm() leaves the previous
    // task as it was.
    m_mode = mode;
    m_fields = fields;
    start(now, *end.endTime);
    return ArmResult::Armed;
}

void Countdown::disarm() {
    m_armed = false;
    m_endTime = {};
    m_startUtc = {};
    m_endUtc = {};
    m_remainingSpanMSecs = 0;
}

void Countdown::start(const QDateTime& now, const QDateTime& endTime) {
    m_armed = true;
    m_endTime = endTime;
    m_startUtc = now.toUTC();
    m_endUtc = endTime.toUTC();
    // The span is now minus end, clamped at 0: an end 90 s after now gives -90000.
    m_remainingSpanMSecs = std::min<qint64>(m_endUtc.msecsTo(m_startUtc), 0);
}

void Countdown::await() {
    // Clears the end, so m_endUtc is invalid and awaitingEvent() holds, then marks the task armed.
    disarm();
    m_armed = true;
}

Countdown::TickResult Countdown::tick(const QDateTime& localNow, bool conditionHolds) {
    // Local time is needed only to find the next run; the counting itself is done in UTC,
    // so each tick converts the time once instead of at every comparison.
    const QDateTime now = localNow.toUTC();
    TickResult result;
    if (!m_armed)
        return result;
    // The ring value stays 0 here; the maximum and the span are the stored ones.
    if (!now.isValid()) {
        // No usable time: keep counting as before and decide nothing.
        result.outcome = TickOutcome::Running;
        result.armed = true;
        result.ringMaximum = ringMaximum();
        result.remainingSpanMSecs = m_remainingSpanMSecs;
        return result;
    }

    // A streak's count restarts whenever its condition breaks.
    const TriggerRow& trigger = triggerOf(m_mode);
    if (trigger.kind == TriggerKind::Streak && !conditionHolds) {
        // The count starts again from this tick, with the trigger's duration field as its length.
        start(localNow, endTimeAfter(localNow, m_fields.*trigger.time));
        result.idleRestarted = true;
    }
    if (awaitingEvent()) {
        if (!conditionHolds) {
            result.outcome = TickOutcome::Running;
            result.armed = true;
            return result;
        }
        // Sets the end 60 s after now, so overdue below is -60000 and this tick reports Running.
        start(localNow, localNow.addMSecs(kLastMinuteMSecs));
        result.eventHappened = true;
    }

    const qint64 overdue = m_endUtc.msecsTo(now);
    // Example: a tick 60000 ms after the end is still Due; at 60001 ms it is Missed, and finish()
    // either arms the next run or disarms.
    if (overdue > kMissedGraceMSecs) {
        result.outcome = TickOutcome::Missed;
        finish(localNow);
    } else {
        result.outcome = overdue >= 0 ? TickOutcome::Due : TickOutcome::Running;
    }

    // Read after finish(), so a Missed tick of a repeating task reports the next run's ring.
    result.armed = m_armed;
    if (m_armed) {
        result.ringMaximum = ringMaximum();
        result.ringValue = ringValue(now);
        result.remainingSpanMSecs = refreshRemainingSpan(now);
    }
    return result;
}

bool Countdown::postpone(qint64 msecs) {
    // Refused while an event is still awaited, since it has no end time yet, and for triggers not
    // marked postponable.
    if (!m_armed || awaitingEvent() || !triggerOf(m_mode).postponable)
        return false;
    m_endTime = m_endTime.addMSecs(msecs);
    m_endUtc = m_endUtc.addMSecs(msecs);
    // Example: a span of -30000 postponed by 60000 becomes -90000. The clamp stops a negative
    // postpone from making the span positive.
    m_remainingSpanMSecs = std::min<qint64>(m_remainingSpanMSecs - msecs, 0);
    return true;
}

bool Countdown::isDue(const QDateTime& now) const {
    if (!m_armed || awaitingEvent() || !now.isValid())
        return false;
    const qint64 overdue = m_endUtc.msecsTo(now);
    // The same window as tick(): from 0 to 60000 ms past the end, both inclusive.
    return overdue >= 0 && overdue <= kMissedGraceMSecs;
}

bool Countdown::confirmCarriedOut(const QDateTime& now) {
    if (!m_armed)
        return false;
    return finish(now);
}

bool Countdown::finish(const QDateTime& now) {
    // An invalid now disarms even a repeating task, since no next run is computed from it.
    if (!triggerOf(m_mode).repeats || !now.isValid()) {
        disarm();
        return false;
    }
    // The next run lies after the run just handled, even if the clock is behind it.
    const std::optional<QDateTime> next =
        computeEndTime(m_mode, m_fields, std::max(now, m_endTime)).endTime;
    // computeEndTime() found no next run, so the task goes idle.
    if (!next) {
        disarm();
        return false;
    }
    start(now, *next);
    return true;
}

quint32 Countdown::ringMaximum() const {
    // 0 while idle or while an event is awaited.
    return m_armed && !awaitingEvent() ? secondsBetween(m_endUtc, m_startUtc) : 0;
}

quint32 Countdown::ringValue(const QDateTime& now) const {
    if (!m_armed || awaitingEvent() || !now.isValid())
        return 0;
    const qint64 elapsed = m_startUtc.msecsTo(now);
    if (elapsed <= 0)
        return 0;
    // Whole seconds, truncated: 2700 ms elapsed gives 2. A clock behind the start has already
    // returned 0 above.
    return static_cast<quint32>(std::min<qint64>(elapsed / 1000, ringMaximum()));
}

qint64 Countdown::refreshRemainingSpan(const QDateTime& now) {
    // Otherwise the stored span is returned unchanged, which is 0 after disarm() or await().
    if (m_armed && !awaitingEvent() && now.isValid())
        m_remainingSpanMSecs = std::min<qint64>(m_endUtc.msecsTo(now), 0);
    return m_remainingSpanMSecs;
}

QString startButtonCaption(bool armed, int language) {
    const Phrases& phrases = phrasesOf(language);
    // The stop phrase while armed and the start phrase otherwise, both in the given language.
    return phrase(armed ? phrases.stop : phrases.start);
}

} // namespace qz
