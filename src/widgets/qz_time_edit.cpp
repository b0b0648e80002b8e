/*
 * Builds the hours:minutes field on MaskedFieldBox. The text rules (normalising, typing, stepping,
 * reading) come from the timefield helpers, while this class adds two arrow buttons at the right
 * end of the inner rectangle, their hot and pressed state, and a repeat timer. Every change goes
 * through replaceState, which calls textEdited only when the text differs, so OnChange and
 * m_lastValue follow real changes only. A press on an arrow steps at once and starts the 100 ms
 * repeat; the base's left-button release calls releaseButtons, which stops it.
 */
#include "widgets/qz_time_edit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "widgets/time_field_rules.h"

namespace {
// A held arrow button steps once at once, then every 100 ms.
constexpr int kRepeatIntervalMs = 100;
} // namespace

TqzTimeEdit::TqzTimeEdit(QWidget* parent) : qz::MaskedFieldBox(parent) {
    m_state.text = qz::timefield::kResetText;
    // Tracking lets mouseMoveEvent see the pointer over the arrows with no button held, for the
    // hot highlight.
    setMouseTracking(true);
}

void TqzTimeEdit::setTime(const QString& text) {
    // The caret is kept where it was; replaceState clamps it if the new text is shorter.
    replaceState({qz::timefield::normalizedText(text), m_state.caret});
}

QTime TqzTimeEdit::timeValue() const {
    // Not accepted text, such as "24:00", gives an invalid QTime.
    return textAccepted() ? qz::timefield::readTime(text()) : QTime();
}

void TqzTimeEdit::setTimeValue(const QTime& time) {
    replaceState({qz::timefield::formatTime(time), m_state.caret});
}

double TqzTimeEdit::dayFraction() const {
    // Reads the text even when it is not accepted; milliseconds since midnight over 86,400,000, so
    // 06:00 gives 0.25.
    return qz::timefield::readTime(text()).msecsSinceStartOfDay() / 86400000.0;
}

void TqzTimeEdit::stepBy(int direction) {
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The part at the current caret is stepped, and the caret stays in place.
    replaceState({qz::timefield::step(text(), caretPosition(), direction), caretPosition()});
}

void TqzTimeEdit::typeCharacter(QChar ch) {
    // typeKey gives nothing for a refused character, and the state is then left untouched.
    if (const auto next = qz::timefield::typeKey(m_state, ch))
        replaceState(*next);
}

void TqzTimeEdit::textEdited() {
    // Only accepted text updates m_lastValue, so it keeps the last valid time across invalid ones;
    // OnChange is emitted either way.
    if (textAccepted())
        m_lastValue = qz::timefield::readTime(text());
    Q_EMIT OnChange();
}

bool TqzTimeEdit::textAccepted() const {
    return qz::timefield::isTimeOfDay(text());
}

int TqzTimeEdit::buttonAreaWidth() const {
    // Half the inner height, so with an inner height of 16 the buttons take 8 px, which textRect
    // removes from the text.
    return innerRect().height() / 2;
}

QRect TqzTimeEdit::upButtonRect() const {
    const QRect inner = innerRect();
    const int width = buttonAreaWidth();
    // The top half of the right strip; the + 1 is needed because QRect::right() is left + width −
    // 1.
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height() / 2);
}

QRect TqzTimeEdit::downButtonRect() const {
    const QRect up = upButtonRect();
    const QRect inner = innerRect();
    // Runs from below the up button down to the inner bottom, so an odd inner height gives the
    // extra pixel to the down button.
    return QRect(up.left(), up.bottom() + 1, up.width(), inner.bottom() - up.bottom());
}

TqzTimeEdit::Arrow TqzTimeEdit::arrowAt(QPoint point) const {
    if (upButtonRect().contains(point))
        return Arrow::Up;
    if (downButtonRect().contains(point))
        return Arrow::Down;
    return Arrow::None;
}

void TqzTimeEdit::paintButtons(QPainter& painter) {
    for (const Arrow arrow : {Arrow::Up, Arrow::Down}) {
        const QRectF box = arrow == Arrow::Up ? upButtonRect() : downButtonRect();
        const bool enabled = isEnabled();
        QColor colour = enabled ? glyphColour(m_hot == arrow, m_pressed == arrow)
                                : palette().color(QPalette::Disabled, QPalette::Text);
        // A small solid triangle, as wide as the button allows.
        const qreal half = qMin(box.width() * 0.5, box.height() * 0.9);
        // The + 0.5 centres the glyph on the pixel grid. half is capped by half the box width and
        // 0.9 of its height, and rise, the glyph's height, is 0.6 of half.
        const qreal cx = box.center().x() + 0.5;
        const qreal cy = box.center().y() + 0.5;
        const qreal rise = half * 0.6;
        QPainterPath glyph;
        if (arrow == Arrow::Up) {
            glyph.moveTo(cx - half, cy + rise / 2);
            glyph.lineTo(cx + half, cy + rise / 2);
            glyph.lineTo(cx, cy - rise / 2);
        } else {
            glyph.moveTo(cx - half, cy - rise / 2);
            glyph.lineTo(cx + half, cy - rise / 2);
            glyph.lineTo(cx, cy + rise / 2);
        }
        glyph.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(glyph);
    }
}

bool TqzTimeEdit::pressButtons(QPoint point) {
    const Arrow arrow = arrowAt(point);
    if (arrow == Arrow::None)
        return false;
    m_pressed = arrow;
    m_hot = arrow;
    // Returning true tells the base to skip its own focus and caret handling for this press.
    stepBy(arrow == Arrow::Up ? 1 : -1);
    m_repeat.start(kRepeatIntervalMs, this);
    update();
    return true;
}

void TqzTimeEdit::releaseButtons() {
    // m_hot is left as it is, so the arrow still under the pointer stays highlighted.
    m_repeat.stop();
    m_pressed = Arrow::None;
    update();
}

void TqzTimeEdit::timerEvent(QTimerEvent* event) {
    // Other timers, such as the caret blink, go on to the base.
    if (event->timerId() != m_repeat.timerId()) {
        qz::MaskedFieldBox::timerEvent(event);
        return;
    }
    repeatTick();
}

void TqzTimeEdit::repeatTick() {
    // Only while the pointer is still on the held button, as a push button repeats.
    if (m_pressed != Arrow::None && m_hot == m_pressed)
        stepBy(m_pressed == Arrow::Up ? 1 : -1);
}

void TqzTimeEdit::mouseMoveEvent(QMouseEvent* event) {
    const Arrow hot = arrowAt(event->position().toPoint());
    // Repaints only when the hot arrow actually changes.
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    qz::MaskedFieldBox::mouseMoveEvent(event);
}

void TqzTimeEdit::leaveEvent(QEvent* event) {
    // Leaving with an arrow held keeps m_hot, so leaving alone does not clear the hot arrow that
    // repeatTick checks.
    if (m_pressed == Arrow::None)
        m_hot = Arrow::None;
    qz::MaskedFieldBox::leaveEvent(event);
}

void TqzTimeEdit::keyPressEvent(QKeyEvent* event) {
    // Up and Down step here; every other key goes to the base's editing.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    qz::MaskedFieldBox::keyPressEvent(event);
}

void TqzTimeEdit::wheelEvent(QWheelEvent* event) {
    // Only the sign of the vertical delta counts, one step per wheel event. A purely horizontal
    // scroll is ignored so it can propagate.
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    stepBy(dy > 0 ? 1 : -1);
    event->accept();
}
