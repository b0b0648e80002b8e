/*
 * Keeps an integer field on top of the masked field box. The qz::numberfield rules compute each
 * new text and caret state from a key, step or erase, and this class hands it to replaceState()
 * and keeps an all-selected flag for typing over. Text counts as a value only when readNumber()
 * reads it and it lies within [m_minimum, m_maximum]; value() and m_lastValue come from such text
 * alone. Painting and caret hit-testing share fitIn() and digitsLeft(), so a click lands on the
 * digits as they are drawn.
 */
#include "widgets/qz_number_edit.h"

#include "widgets/number_field_rules.h"
#include "widgets/qz_style.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The smallest pixel height the number is drawn at before its unit is left out.
constexpr int kSmallestPixels = 8;

} // namespace

TqzNumberEdit::TqzNumberEdit(QWidget* parent) : qz::MaskedFieldBox(parent) {}

int TqzNumberEdit::value() const {
    // Unreadable or out-of-range text gives 0, not a clamped number.
    return textAccepted() ? static_cast<int>(*qz::numberfield::readNumber(text())) : 0;
}

void TqzNumberEdit::setValue(int value) {
    select(false);
    const QString shown = QString::number(value);
    // Not clamped: a value outside the bounds is shown, and textAccepted() then refuses it. 42
    // shows "42" with the caret at 2.
    replaceState({shown, static_cast<int>(shown.size())});
}

void TqzNumberEdit::setMinimum(int minimum) {
    // Only repaints: the current text stays as it is, and textAccepted() judges it by the new
    // bound from now on.
    m_minimum = minimum;
    update();
}

void TqzNumberEdit::setMaximum(int maximum) {
    m_maximum = maximum;
    update();
}

void TqzNumberEdit::setPrefix(const QString& text) {
    m_prefix = text;
    update();
}

void TqzNumberEdit::setSuffix(const QString& text) {
    m_suffix = text;
    update();
}

void TqzNumberEdit::select(bool all) {
    if (m_allSelected == all)
        return;
    m_allSelected = all;
    update();
}

void TqzNumberEdit::stepBy(int by) {
    select(false);
    // stepped() reads the current text and the bounds; the result is shown with the caret at its
    // end.
    const QString shown =
        QString::number(qz::numberfield::stepped(text(), by, m_minimum, m_maximum));
    replaceState({shown, static_cast<int>(shown.size())});
}

void TqzNumberEdit::typeCharacter(QChar ch) {
    // typeDigit() returns nothing for a key it refuses, and the state then stays unchanged;
    // passing m_allSelected lets the digit replace the whole number.
    if (const auto next =
            qz::numberfield::typeDigit(m_state, ch, m_minimum, m_maximum, m_allSelected)) {
        select(false);
        replaceState(*next);
    }
}

bool TqzNumberEdit::eraseSelection() {
    // With everything selected, Backspace and Delete empty the field instead of removing one
    // character.
    if (!m_allSelected)
        return false;
    select(false);
    replaceState({});
    return true;
}

void TqzNumberEdit::blankBackward() {
    if (!eraseSelection())
        replaceState(qz::numberfield::eraseBackward(m_state));
}

void TqzNumberEdit::blankForward() {
    if (!eraseSelection())
        replaceState(qz::numberfield::eraseForward(m_state));
}

void TqzNumberEdit::textEdited() {
    // m_lastValue changes only for accepted text, so it keeps the last in-range number while the
    // field is empty or out of range; OnChange still follows every edit.
    if (textAccepted())
        m_lastValue = static_cast<int>(*qz::numberfield::readNumber(text()));
    Q_EMIT OnChange();
}

bool TqzNumberEdit::textAccepted() const {
    const std::optional<qint64> number = qz::numberfield::readNumber(text());
    // Both bounds are inclusive: with 1 to 60, "60" is accepted and "0" and "61" are not.
    return number && *number >= m_minimum && *number <= m_maximum;
}

TqzNumberEdit::Fit TqzNumberEdit::fitIn(const QRect& area) const {
    Fit fit{font(), true};
    const QString whole = m_prefix + text() + m_suffix;
    // Shrinks the font a pixel at a time until prefix, digits and suffix fit. At the smallest size
    // the unit is dropped, and digits still too wide are clipped by paintText().
    while (QFontMetrics(fit.face).horizontalAdvance(whole) > area.width()) {
        const int pixels = fit.face.pixelSize();
        if (pixels <= px(kSmallestPixels)) {
            fit.withUnit = false;
            break;
        }
        fit.face.setPixelSize(pixels - 1);
    }
    return fit;
}

int TqzNumberEdit::digitsLeft(const Fit& fit, const QRect& area) const {
    return area.left() + (fit.withUnit ? QFontMetrics(fit.face).horizontalAdvance(m_prefix) : 0);
}

void TqzNumberEdit::paintText(QPainter& painter, const QRect& area) {
    const Fit fit = fitIn(area);
    const QFontMetrics metrics(fit.face);
    painter.save();
    painter.setClipRect(area);
    painter.setFont(fit.face);
    const int left = digitsLeft(fit, area);
    const int digits = metrics.horizontalAdvance(text());
    // The unit in the text's colour, lighter: it reads with the number but is not typed.
    const QColor unit = qz::withAlpha(textColour(), 130);
    if (fit.withUnit) {
        painter.setPen(unit);
        // The prefix fills the space from the area's left edge to the digits, and the suffix fills
        // from the digits' end to the right edge.
        painter.drawText(QRect(area.left(), area.top(), left - area.left(), area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_prefix);
        painter.drawText(
            QRect(left + digits, area.top(), area.right() - left - digits + 1, area.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_suffix);
    }
    const QRect number(left, area.top(), digits, area.height());
    // The highlight is one font line high, centred, and shown only while focused and not empty.
    if (m_allSelected && hasFocus() && !text().isEmpty()) {
        const int h = metrics.height();
        painter.fillRect(QRect(left, area.top() + (area.height() - h) / 2, digits, h),
                         palette().color(QPalette::Active, QPalette::Highlight));
        painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    } else {
        painter.setPen(textColour());
    }
    painter.drawText(number, Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.restore();
    // There is no caret while all is selected; otherwise it sits after the width of the text up to
    // the caret position.
    if (!m_allSelected)
        paintCaret(painter, area, left + metrics.horizontalAdvance(text().left(caretPosition())),
                   fit.face);
}

int TqzNumberEdit::caretAt(QPoint point) const {
    const Fit fit = fitIn(textRect());
    const QFontMetrics metrics(fit.face);
    const int x = point.x() - digitsLeft(fit, textRect());
    int best = 0;
    // Picks the character boundary nearest to x, and a tie keeps the earlier one. With "123" at 7,
    // 14 and 21 px and x = 10, the distances are 10, 3, 4 and 11, so the caret goes to 1.
    for (int i = 1; i <= text().size(); ++i) {
        if (qAbs(x - metrics.horizontalAdvance(text().left(i))) <
            qAbs(x - metrics.horizontalAdvance(text().left(best))))
            best = i;
    }
    return best;
}

void TqzNumberEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrows step by 1 and Page Up/Down by 10, and neither is passed on to the base class.
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        stepBy(event->key() == Qt::Key_PageUp ? 10 : -10);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        select(false);
        break;
    default:
        if (event->matches(QKeySequence::SelectAll)) {
            // Select All selects only when there is text, so an empty field never shows as
            // selected.
            select(!text().isEmpty());
            return;
        }
        break;
    }
    qz::MaskedFieldBox::keyPressEvent(event);
}

void TqzNumberEdit::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    // Horizontal wheel turns are ignored, so a parent can take them; any vertical turn steps by
    // exactly one, whatever its size.
    if (dy == 0) {
        event->ignore();
        return;
    }
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    stepBy(dy > 0 ? 1 : -1);
    event->accept();
}

void TqzNumberEdit::focusInEvent(QFocusEvent* event) {
    // Reached from the keyboard, the number is there to be typed over, as in any spin field.
    const Qt::FocusReason reason = event->reason();
    // Only keyboard focus selects the number; a mouse click deselects in mousePressEvent() and
    // places the caret.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        setCaretPosition(static_cast<int>(text().size()));
        select(!text().isEmpty());
    }
    qz::MaskedFieldBox::focusInEvent(event);
}

void TqzNumberEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving the field drops the selection, so returning by mouse does not type over the number.
    select(false);
    qz::MaskedFieldBox::focusOutEvent(event);
}

void TqzNumberEdit::mousePressEvent(QMouseEvent* event) {
    select(false);
    qz::MaskedFieldBox::mousePressEvent(event);
}
