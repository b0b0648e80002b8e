/*
 * Composes the description sentence's subject, time and verb texts from a language's phrases, and
 * gives the duration text and the Turkish suffix the sentence uses. composeDescription looks up
 * the trigger's row and that language's trigger phrases, builds the time text by the trigger's
 * kind of value, then joins the verb from the before-verb phrase (with the time-of-day suffix put
 * in place of "%1"), the action's verb and the after-verb phrase. Date and time formats come ready
 * in DescriptionInput. An unknown language gives nothing.
 */
#include "schedule/description.h"

#include "schedule/phrases.h"
#include "schedule/work_texts.h"

namespace qz {

namespace {

QString specifiedMomentText(const DescriptionInput& input) {
    const QString date = input.locale.toString(input.fields.specifiedDate, input.shortDateFormat);
    // A specified time of exactly 00:00 shows the date alone.
    if (input.fields.specifiedTime == QTime(0, 0))
        return date;
    // Date and time apart, never as one local date-time: a time in the hour the clocks skip
    // has no local date-time and would write nothing. The sentence shows it as typed.
    return date + QLatin1Char(' ') +
           input.locale.toString(input.fields.specifiedTime, input.longTimeFormat);
}

} // namespace

// Drops each unquoted 't', the time-zone field, and keeps text between apostrophes as it is. Each
// apostrophe flips the quoted state and is copied itself. For example, "h:mm:ss AP t" becomes
// "h:mm:ss AP", with the blank left over trimmed away.
QString DescriptionInput::longTimeFormatOf(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

std::optional<ScheduleDescription> composeDescription(const DescriptionInput& input) {
    const Phrases* phrases = phrasesFor(input.language);
    if (!phrases)
        return std::nullopt;
    const TriggerRow& trigger = triggerOf(input.mode);
    // Indexing by the mode's value depends on phrases.cpp's compile-time check that every row
    // stands at its value.
    const TriggerPhrases& said = phrases->triggers[static_cast<std::size_t>(input.mode)];

    ScheduleDescription d;
    d.timeLabel = phrases->timeBeforeVerb ? ScheduleDescription::TimeLabel::Turkish
                                          : ScheduleDescription::TimeLabel::English;
    d.subject = phrase(said.subject);
    QString suffix;
    switch (trigger.value) {
    case TriggerValue::Duration:
        // The description gets the duration text, with its units.
        d.time = durationText(input.fields.*trigger.time, input.language);
        break;
    case TriggerValue::Moment:
        d.time = specifiedMomentText(input);
        break;
    case TriggerValue::TimeOfDay:
        // The field's text as shown is used, not the stored time, so the suffix matches the digits
        // the user sees.
        d.time = input.everydayText;
        if (phrases->timeOfDaySuffix)
            suffix = phrases->timeOfDaySuffix(input.everydayText);
        break;
    case TriggerValue::Program:
        // Inserts the trimmed program name at "%1".
        d.time = phrase(said.time).arg(input.fields.program.trimmed());
        break;
    case TriggerValue::Threshold:
        // The duration is trimmed because its unit words carry blanks. "%2" takes the threshold as
        // a reading writes it.
        d.time = phrase(said.time).arg(
            durationText(input.fields.*trigger.time, input.language).trimmed(),
            readingText(trigger.watch, input.fields.*trigger.threshold, input.language));
        break;
    }
    // replace, not arg, fills "%1". Only a before-verb phrase that contains it changes, and for
    // modes without a suffix it is replaced by nothing. For example, Turkish everyday at 23:00
    // with shutdown gives " da kapatılacaktır.".
    d.verb = phrase(said.beforeVerb).replace(QStringLiteral("%1"), suffix) +
             phrase(phrases->actions[static_cast<std::size_t>(input.action)].verb) +
             phrase(said.afterVerb);
    return d;
}

QString turkishLocativeSuffix(const QString& everydayText) {
    bool ok = false;
    // The last two characters are read as decimal minutes: "23:30" gives 30, so " da", and "23:15"
    // gives " de". Text that isn't numeric also gives " de".
    const int minutes = everydayText.right(2).toInt(&ok, 10);
    if (ok) {
        switch (minutes) {
        case 0:
        case 6:
        case 9:
        case 10:
        case 16:
        case 19:
        case 26:
        case 29:
        case 30:
        case 36:
        case 39:
        case 40:
        case 46:
        case 49:
        case 56:
        case 59:
            return QStringLiteral(" da");
        default:
            break;
        }
    }
    return QStringLiteral(" de");
}

QString durationText(QTime value, int language) {
    // 00:00 also gives the empty text, since every part is zero.
    if (!value.isValid())
        return {};
    const Phrases& phrases = phrasesOf(language);
    QString text;
    // For example, 01:30:00 in English gives "1 Hours 30 Minutes ".
    if (value.hour() != 0)
        text += QString::number(value.hour()) + phrase(phrases.hours);
    if (value.minute() != 0)
        text += QString::number(value.minute()) + phrase(phrases.minutes);
    if (value.second() != 0)
        text += QString::number(value.second()) + phrase(phrases.durationSeconds);
    return text;
}

} // namespace qz
