/*
 * Pure edits of a whole-number field held as a MaskedText (text and caret): typing, erasing and
 * stepping. Each edit works on a copy, then strips zeros in front and moves the caret with them;
 * typing alone then checks the number against the range.
 */
#include "widgets/number_field_rules.h"

#include <algorithm>

namespace qz::numberfield {

namespace {

// Longer than any maximum a field takes, so reading never overflows.
constexpr qsizetype kMostDigits = 15;

bool allDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Zeros in front of a number go; the caret keeps its place among the digits left.
MaskedText withoutLeadingZeros(MaskedText state) {
    // Stopping one short of the end keeps a last zero: "000" becomes "0". "007" with caret 3
    // becomes "7" with caret 1.
    qsizetype zeros = 0;
    while (zeros + 1 < state.text.size() && state.text.at(zeros) == u'0')
        ++zeros;
    state.text.remove(0, zeros);
    state.caret = std::max(0, state.caret - static_cast<int>(zeros));
    return state;
}

} // namespace

std::optional<qint64> readNumber(const QString& text) {
    // Fifteen digits read to at most 999999999999999, far inside qint64.
    if (text.isEmpty() || text.size() > kMostDigits || !allDigits(text))
        return std::nullopt;
    return text.toLongLong();
}

std::optional<MaskedText> typeDigit(const MaskedText& state, QChar ch, qint64 minimum,
                                    qint64 maximum, bool replacing) {
    if (ch < u'0' || ch > u'9')
        return std::nullopt;
    MaskedText next = replacing ? MaskedText{} : state;
    // A caret outside the text is pulled to its nearest end before inserting.
    next.caret = std::clamp(next.caret, 0, static_cast<int>(next.text.size()));
    next.text.insert(next.caret, ch);
    ++next.caret;
    // Text "5", caret 0, typing 0 gives "05", caret 1, then "5", caret 0: unchanged.
    next = withoutLeadingZeros(next);
    const std::optional<qint64> number = readNumber(next.text);
    // Only the maximum is checked; a number below the minimum may still grow into range, e.g. "5"
    // in 10..99.
    if (!number || *number > maximum || (*number == 0 && minimum > 0))
        return std::nullopt;
    return next;
}

MaskedText eraseBackward(const MaskedText& state) {
    if (state.caret <= 0 || state.caret > state.text.size())
        return state;
    MaskedText next = state;
    next.text.remove(next.caret - 1, 1);
    --next.caret;
    return withoutLeadingZeros(next);
}

MaskedText eraseForward(const MaskedText& state) {
    if (state.caret < 0 || state.caret >= state.text.size())
        return state;
    MaskedText next = state;
    next.text.remove(next.caret, 1);
    return withoutLeadingZeros(next);
}

// "7" by 1 in 1..10 gives 8; "10" by 1 stays 10.
qint64 stepped(const QString& text, int by, qint64 minimum, qint64 maximum) {
    const std::optional<qint64> number = readNumber(text);
    if (!number)
        return by >= 0 ? minimum : maximum;
    return std::clamp(*number + by, minimum, maximum);
}

} // namespace qz::numberfield
