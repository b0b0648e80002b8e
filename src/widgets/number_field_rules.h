#pragma once

#include "widgets/time_field_mask.h"

#include <QString>

#include <optional>

// The rules of the whole-number field: digits only, typed in (not over) at the caret, no zero
// in front, never above the field's maximum. Pure functions over the field's text.
namespace qz::numberfield {

// The number the text stands for; nothing for an empty text or one that is no number.
std::optional<qint64> readNumber(const QString& text);

// The field after typing ch at the caret (over the whole text when `replacing`), or nothing
// when the key is dropped: anything but a digit, a digit that would make the number greater
// than `maximum`, or a lone 0 where the range starts above it (nothing typed after it could
// make it a number of the range). A zero typed in front of the number changes nothing.
std::optional<MaskedText> typeDigit(const MaskedText& state, QChar ch, qint64 minimum,
                                    qint64 maximum, bool replacing);

// Backspace removes the digit before the caret, Delete the one after it; zeros then left in
// front of the number go with it.
MaskedText eraseBackward(const MaskedText& state);
MaskedText eraseForward(const MaskedText& state);

// The number one step of `by` away, kept within minimum..maximum; an empty text steps from
// just outside the range, to the minimum upwards and the maximum downwards.
qint64 stepped(const QString& text, int by, qint64 minimum, qint64 maximum);

} // namespace qz::numberfield
