/*
 * Works out when a scheduled task is due and writes the time left until then. computeEndTime reads
 * the trigger's row, takes the trigger's time field through the row's member pointer, and passes
 * it by the kind of value to endTimeAfter, specifiedEndTime or everydayEndTime. The last two place
 * a wall-clock time on a date with placeWallTime, which also says whether that time exists on that
 * date. Each result holds either an end time or an error, and an invalid end time is turned into
 * InvalidInput. remainingTimeText and remainingTimeTitle take their words from the language's
 * phrases.
 */
#include "schedule/countdown_math.h"

#include "schedule/date_time.h"
#include "schedule/phrases.h"

namespace qz {

namespace {

// Absolute distance in milliseconds, and 0 when either side is invalid.
quint64 absoluteMSecs(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid())
        return 0;
    const qint64 diff = a.msecsTo(b);
    // Negating diff + 1 and then adding 1 gets the magnitude without overflowing at the lowest
    // qint64. For example, diff -5 gives 4 and then 5.
    return diff < 0 ? static_cast<quint64>(-(diff + 1)) + 1 : static_cast<quint64>(diff);
}

} // namespace

quint32 secondsBetween(const QDateTime& a, const QDateTime& b) {
    // The division drops the remainder, so 2999 ms counts as 2 seconds.
    return static_cast<quint32>(absoluteMSecs(a, b) / 1000);
}

QDateTime endTimeAfter(const QDateTime& now, QTime duration) {
    return now.addMSecs(durationMSecs(duration));
}

EndTimeResult specifiedEndTime(const QDateTime& now, QDate date, QTime time) {
    EndTimeResult result;
    const WallMoment moment = placeWallTime(now, date, time);
    // An unplaceable moment returns with no end time and the default InvalidInput error.
    if (!moment.moment.isValid())
        return result;
    // Existence is tested before the comparison with now, so a skipped time reports the clock
    // change even when it also lies in the past.
    if (!moment.exists)
        result.error = EndTimeError::SkippedByClockChange;
    else if (moment.moment <= now)
        result.error = EndTimeError::NotInFuture;
    else
        result.endTime = moment.moment;
    return result;
}

QDateTime everydayEndTime(const QDateTime& now, QTime t) {
    const QDateTime today = placeWallTime(now, now.date(), t).moment;
    // An invalid placement for today falls through to tomorrow, the same as a time already passed.
    if (today.isValid() && today > now)
        return today;
    return placeWallTime(now, now.date().addDays(1), t).moment;
}

EndTimeResult computeEndTime(TriggerMode mode, const ScheduleFields& fields, const QDateTime& now) {
    EndTimeResult result;
    // With no valid now, nothing is computed and the default InvalidInput error stands.
    if (!now.isValid())
        return result;
    const TriggerRow& trigger = triggerOf(mode);
    // Modes whose row has no time member read an invalid time here, so the time-based branches
    // below leave the end time unset.
    const QTime time = trigger.time ? fields.*trigger.time : QTime();
    switch (trigger.value) {
    case TriggerValue::Duration:
    case TriggerValue::Threshold:
        // A quiet trigger's estimated end is now plus its quiet time.
        if (time.isValid())
            result.endTime = endTimeAfter(now, time);
        break;
    case TriggerValue::Moment:
        result = specifiedEndTime(now, fields.specifiedDate, time);
        break;
    case TriggerValue::TimeOfDay:
        if (time.isValid())
            result.endTime = everydayEndTime(now, time);
        break;
    case TriggerValue::Program:
        break; // no end is known until the program has ended
    }
    // Any branch's invalid end time becomes InvalidInput, so callers see either a valid time or an
    // error.
    if (result.endTime && !result.endTime->isValid()) {
        result.endTime.reset();
        result.error = EndTimeError::InvalidInput;
    }
    return result;
}

QString remainingTimeText(qint64 spanMSecs, int language) {
    const Phrases* phrases = phrasesFor(language);
    if (!phrases)
        return {};
    // Uses the same overflow-free magnitude as absoluteMSecs, so a negative span counts the same
    // as a positive one.
    const quint64 magnitude = spanMSecs < 0 ? static_cast<quint64>(-(spanMSecs + 1)) + 1
                                            : static_cast<quint64>(spanMSecs);
    // For example, 90061000 ms gives 1 day, with 3661000 ms left, which is 3661 s: 1 hour, 1
    // minute and 1 second. Hours stay below 24 because the days are taken out first.
    const quint64 days = magnitude / kMSecsPerDay;
    const quint64 secsOfDay = (magnitude % kMSecsPerDay) / 1000;
    const quint64 hours = secsOfDay / 3600;
    const quint64 minutes = secsOfDay / 60 % 60;
    const quint64 seconds = secsOfDay % 60;

    // A zero span yields just the title and the carriage return.
    QString text = phrase(phrases->remainingTitle) + QChar(13);
    if (days > 0)
        text += QString::number(days) + phrase(phrases->day);
    if (hours > 0)
        text += QString::number(hours) + phrase(phrases->hours);
    if (minutes > 0)
        text += QString::number(minutes) + phrase(phrases->minutes);
    if (seconds > 0)
        text += QString::number(seconds) + phrase(phrases->seconds);
    return text;
}

QString remainingTimeTitle(int language) {
    // phrasesOf falls back to English, so an unknown index still gets a caption.
    return phrase(phrasesOf(language).remainingTitle);
}

QTime nextFullHour(const QDateTime& now) {
    // An invalid now counts as hour 23, which gives 00:00.
    const int hour = now.isValid() ? now.time().hour() : 23;
    return QTime((hour + 1) % 24, 0);
}

} // namespace qz
