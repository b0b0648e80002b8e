/*
 * Reads a request's text value into a Plan, by the kind of value the trigger takes.
 * planFromRequest starts from a copy of base and sets the action and mode first, so even an
 * unreadable value returns a plan with them changed but with the trigger's fields as base had
 * them. Program names are taken as given. Quiet triggers need digits, one blank and HH:MM, a
 * specified time needs YYYY-MM-DDTHH:MM, and the others need plain HH:MM.
 */
#include "schedule/plan.h"

namespace qz {

namespace {

// "YYYY-MM-DD": digits with dashes at their places, whatever date they name.
bool dateShaped(QStringView text) {
    // Only the shape is tested here, so "2026-02-30" passes and the calendar check follows later.
    if (text.size() != 10)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != QLatin1Char('-') : !text[i].isDigit())
            return false;
    }
    return true;
}

} // namespace

QTime readTime(const QString& text) {
    // Any other layout, or an hour beyond 23, gives an invalid time.
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

PlanRequest planFromRequest(Plan base, PowerAction action, TriggerMode mode, const QString& value) {
    PlanRequest request{PlanRequestResult::Read, std::move(base)};
    Plan& plan = request.plan;
    plan.action = action;
    plan.mode = mode;
    const TriggerRow& trigger = triggerOf(mode);
    switch (trigger.value) {
    case TriggerValue::Program:
        // The program value is stored unchecked, even when empty, and the request counts as read.
        plan.fields.program = value;
        return request;
    case TriggerValue::Threshold: {
        // "<whole number> HH:MM"
        const QStringList parts = value.split(QLatin1Char(' '));
        bool digits = parts.size() == 2 && !parts[0].isEmpty();
        // value(0) is empty when the part is missing. Only ASCII digits pass, so signs are
        // rejected.
        for (const QChar c : parts.value(0))
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const QTime time = readTime(parts.value(1));
        if (!digits || !time.isValid()) {
            request.result = PlanRequestResult::Unreadable;
            return request;
        }
        // Too many digits for an int read as 0: out of range, as it is.
        plan.fields.*trigger.threshold = parts[0].toInt();
        plan.fields.*trigger.time = time;
        return request;
    }
    case TriggerValue::Duration:
    case TriggerValue::TimeOfDay:
    case TriggerValue::Moment:
        break;
    }
    // Only Duration, TimeOfDay and Moment values reach this point.
    if (trigger.value == TriggerValue::Moment) {
        const QStringView date = QStringView(value).left(10);
        const QTime time = readTime(value.mid(11));
        // For example, "2026-05-01T14:30" has 16 characters, a 'T' at index 10, a date-shaped head
        // and a valid time.
        if (value.size() != 16 || value.at(10) != QLatin1Char('T') || !dateShaped(date) ||
            !time.isValid()) {
            request.result = PlanRequestResult::Unreadable;
            return request;
        }
        // An impossible date such as the 30th of February is stored invalid, its time is still
        // set, and the result reports ImpossibleDate.
        plan.fields.specifiedDate = QDate::fromString(date.toString(), Qt::ISODate);
        plan.fields.*trigger.time = time;
        if (!plan.fields.specifiedDate.isValid())
            request.result = PlanRequestResult::ImpossibleDate;
        return request;
    }
    // A duration or time of day is a bare HH:MM.
    const QTime time = readTime(value);
    if (!time.isValid()) {
        request.result = PlanRequestResult::Unreadable;
        return request;
    }
    plan.fields.*trigger.time = time;
    return request;
}

} // namespace qz
