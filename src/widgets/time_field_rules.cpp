/*
 * Reads and writes the five-position hours:minutes text by fixed positions. readPart parses each
 * two-character part. The public functions then clamp the parts into a QTime, rewrite them with
 * two digits, judge whether the text may be typed or is a time of day, and step the part at the
 * caret. typeKey lets overwriteDigit from the mask code place the digit, then checks the result
 * with isTypableTime, so a key is taken only when the whole text still passes.
 */
#include "widgets/time_field_rules.h"

namespace qz::timefield {
namespace {

// A part of the text read by position: blanks count as 0; nullopt for anything but digits
// and blanks, or when the part is missing altogether.
std::optional<int> readPart(const QString& text, int from, int length) {
    // mid yields fewer characters, or none, past the end of the text. Only an empty part counts as
    // missing, so the text "1" still reads as hours 1.
    const QString part = text.mid(from, length);
    if (part.isEmpty())
        return std::nullopt;
    int value = 0;
    // Each character shifts the value one decimal place. " 7" reads as 7, but "7 " reads as 70,
    // because the trailing blank multiplies the 7 by ten.
    for (QChar c : part) {
        if (c == QLatin1Char(' '))
            value *= 10;
        else if (c.isDigit() && c.unicode() < 128)
            value = value * 10 + (c.unicode() - '0');
        else
            return std::nullopt;
    }
    return value;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QTime readTime(const QString& text) {
    // Missing or non-digit parts become 0 and large ones are clamped, so "24:00" reads as 23:00
    // and "99:99" as 23:59. Hours and minutes always land in range.
    const int hours = qMin(readPart(text, 0, 2).value_or(0), 23);
    const int minutes = qMin(readPart(text, 3, 2).value_or(0), 59);
    return QTime(hours, minutes);
}

QString formatTime(const QTime& time) {
    // An invalid QTime has no hour or minute to show, so the reset text is returned.
    if (!time.isValid())
        return kResetText;
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

QString normalizedText(const QString& text) {
    const auto hours = readPart(text, 0, 2);
    const auto minutes = readPart(text, 3, 2);
    if (!hours || !minutes)
        return kResetText;
    return twoDigits(*hours) + QLatin1Char(':') + twoDigits(*minutes);
}

bool isTypableTime(const QString& text) {
    const auto hours = readPart(text, 0, 2);
    const auto minutes = readPart(text, 3, 2);
    if (!hours || !minutes)
        return false;
    // 24:00 may be typed, but isTimeOfDay still refuses it.
    if (*hours == 24 && *minutes == 0)
        return true;
    return *hours <= 23 && *minutes <= 59;
}

bool isTimeOfDay(const QString& text) {
    const auto hours = readPart(text, 0, 2);
    const auto minutes = readPart(text, 3, 2);
    return hours && minutes && *hours <= 23 && *minutes <= 59;
}

std::optional<MaskedText> typeKey(const MaskedText& state, QChar ch) {
    if (!ch.isDigit() || ch.unicode() >= 128)
        return std::nullopt;
    const MaskedText next = overwriteDigit(state, ch);
    // A key that leaves the field unchanged is dropped. So is one that makes the text untypable:
    // if overwriting gives 92:00, isTypableTime refuses it.
    if (next == state || !isTypableTime(next.text))
        return std::nullopt;
    return next;
}

Part partAtCaret(const QString& text, int caret) {
    // A negative caret reads an empty prefix and gives Hours. In "12:30", caret 2 (just before
    // ':') is still Hours and caret 3 is Minutes.
    return text.left(qMax(caret, 0)).contains(QLatin1Char(':')) ? Part::Minutes : Part::Hours;
}

QString step(const QString& text, int caret, int direction) {
    const QTime now = readTime(text);
    int hours = now.hour();
    int minutes = now.minute();
    // Only the sign of direction matters: 5 steps by one, just like 1.
    const int delta = direction >= 0 ? 1 : -1;
    if (partAtCaret(text, caret) == Part::Hours)
        hours = (hours + delta + 24) % 24;
    else
        minutes = (minutes + delta + 60) % 60;
    return formatTime(QTime(hours, minutes));
}

} // namespace qz::timefield
