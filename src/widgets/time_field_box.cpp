/*
 * Supplies the shared body of the masked fields: the painted rounded box, the caret with its blink
 * timer, the keyboard editing keys, clipboard copy and paste, and click detection. Subclasses plug
 * in through hooks: typeCharacter and the blank functions edit through replaceState, which calls
 * textEdited only on a real text change; textAccepted chooses the error frame; paintText and
 * caretAt draw and hit-test the text; the button hooks own the right strip. Painting runs box,
 * then text, then buttons. m_state, the text and caret, is shared with subclasses, and
 * replaceState keeps the caret within the text.
 */
#include "widgets/time_field_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/qz_accessible.h"
#include "widgets/qz_style.h"

namespace qz {

MaskedFieldBox::MaskedFieldBox(QWidget* parent) : QWidget(parent) {
    accessibility::install();
    // Strong focus takes both Tab and clicks; input methods are off so every character arrives as
    // a key event.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    QFont face(QStringLiteral("Tahoma"));
    // 13 design px, scaled to this screen's dpi.
    face.setPixelSize(px(13));
    setFont(face);
}

int MaskedFieldBox::px(int designPixels) const {
    return scaled(designPixels, this);
}

QSize MaskedFieldBox::sizeHint() const {
    // 120 × 26 px at 96 dpi.
    return {px(120), px(26)};
}

QSize MaskedFieldBox::minimumSizeHint() const {
    return {px(40), px(20)};
}

QRect MaskedFieldBox::innerRect() const {
    // With 5 px on each side, a 120 × 26 widget at 96 dpi gives a 110 × 16 inner area.
    const int margin = px(5);
    return rect().adjusted(margin, margin, -margin, -margin);
}

QRect MaskedFieldBox::textRect() const {
    return innerRect().adjusted(0, 0, -buttonAreaWidth(), 0);
}

void MaskedFieldBox::setCaretPosition(int caret) {
    // Restarting the blink shows the caret at once after each move.
    m_state.caret = qBound(0, caret, int(m_state.text.size()));
    restartBlink();
    update();
}

void MaskedFieldBox::replaceState(const MaskedText& state) {
    // changed and before are taken before m_state is overwritten. A write of the same text still
    // moves the caret and repaints, but sends no accessibility notice and no textEdited.
    const bool changed = state.text != m_state.text;
    const QString before = m_state.text;
    m_state = state;
    m_state.caret = qBound(0, m_state.caret, int(m_state.text.size()));
    restartBlink();
    update();
    if (!changed)
        return;
    accessibility::notifyText(this, before, m_state.text);
    textEdited();
}

void MaskedFieldBox::blankBackward() {
    // Both blank operations use the mask helpers and go through replaceState, so they count as
    // edits only when a digit really changes.
    replaceState(backspaceBlank(m_state));
}

void MaskedFieldBox::blankForward() {
    replaceState(deleteBlank(m_state));
}

QColor MaskedFieldBox::glyphColour(bool hot, bool pressed) const {
    return fieldGlyphColour(this, hot, pressed);
}

void MaskedFieldBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The focus shows as the opaque frame (with the caret).
    paintFieldBox(painter, this, isEnabled() && (m_hovered || hasFocus()), textAccepted());
    paintText(painter, textRect());
    paintButtons(painter);
}

void MaskedFieldBox::paintText(QPainter& painter, const QRect& area) {
    painter.setPen(textColour());
    painter.setFont(font());
    // The default layout: text left-aligned and vertically centred, with the caret at the advance
    // of the text before it.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_state.text);
    paintCaret(painter, area,
               area.left() +
                   QFontMetrics(font()).horizontalAdvance(m_state.text.left(m_state.caret)),
               font());
}

QColor MaskedFieldBox::textColour() const {
    return isEnabled() ? palette().color(QPalette::Active, QPalette::Text)
                       : palette().color(QPalette::Disabled, QPalette::Text);
}

void MaskedFieldBox::paintCaret(QPainter& painter, const QRect& area, int x, const QFont& face) {
    // Drawn only while the field is enabled, has focus and the blink is in its on phase; 1 px
    // wide, a font line tall, centred in area, without antialiasing.
    if (!isEnabled() || !hasFocus() || !m_caretShown)
        return;
    const int h = QFontMetrics(face).height();
    const int top = area.top() + (area.height() - h) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(x, top, 1, h), palette().color(QPalette::Active, QPalette::Text));
    painter.restore();
}

void MaskedFieldBox::keyPressEvent(QKeyEvent* event) {
    const QString& text = m_state.text;
    if (event->matches(QKeySequence::Copy)) {
        // Copy always takes the whole text.
        QApplication::clipboard()->setText(text);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasting types the digits one by one, so each obeys the field's typing rules.
        const QString pasted = QApplication::clipboard()->text();
        for (QChar ch : pasted) {
            if (ch.isDigit())
                typeCharacter(ch);
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        setCaretPosition(caretLeft(text, m_state.caret));
        return;
    case Qt::Key_Right:
        setCaretPosition(caretRight(text, m_state.caret));
        return;
    case Qt::Key_Home:
        setCaretPosition(0);
        return;
    case Qt::Key_End:
        setCaretPosition(int(text.size()));
        return;
    case Qt::Key_Backspace:
        blankBackward();
        return;
    case Qt::Key_Delete:
        blankForward();
        return;
    // Ignored so these keys reach the parent, for focus moves and dialog keys.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // A single printable character without Ctrl or Alt goes to typeCharacter; anything else is
    // ignored and propagates.
    if (typed.size() == 1 && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeCharacter(typed.at(0));
        return;
    }
    event->ignore();
}

// Picks the character boundary nearest x, with ties keeping the earlier one; with prefix advances
// 7 and 14 and x = 10, boundary 1 wins (distance 3 against 4).
int MaskedFieldBox::caretAt(QPoint point) const {
    const QFontMetrics metrics(font());
    const int x = point.x() - textRect().left();
    int best = 0;
    int bestDistance = qAbs(x);
    for (int i = 1; i <= m_state.text.size(); ++i) {
        const int distance = qAbs(x - metrics.horizontalAdvance(m_state.text.left(i)));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void MaskedFieldBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Armed before pressButtons, so a press on a button also counts towards OnClick. A handled
    // button press skips the focus and caret move here.
    m_clickArmed = true;
    if (pressButtons(event->position().toPoint()))
        return;
    setFocus(Qt::MouseFocusReason);
    setCaretPosition(caretAt(event->position().toPoint()));
}

void MaskedFieldBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // releaseButtons runs on every left release. OnClick needs the release inside the widget after
    // an armed press.
    releaseButtons();
    const bool click = m_clickArmed && rect().contains(event->position().toPoint());
    m_clickArmed = false;
    if (click)
        Q_EMIT OnClick();
}

void MaskedFieldBox::mouseMoveEvent(QMouseEvent* event) {
    // Kept as a pass-through so subclasses can call the base.
    QWidget::mouseMoveEvent(event);
}

void MaskedFieldBox::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void MaskedFieldBox::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void MaskedFieldBox::focusInEvent(QFocusEvent* event) {
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void MaskedFieldBox::focusOutEvent(QFocusEvent* event) {
    m_blink.stop();
    update();
    QWidget::focusOutEvent(event);
}

// The caret shows at once. Its phase flips every half cursorFlashTime, so 1000 ms toggles every
// 500 ms; a flash time of 0, or no focus, stops the timer and leaves the caret phase on.
void MaskedFieldBox::restartBlink() {
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void MaskedFieldBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void MaskedFieldBox::changeEvent(QEvent* event) {
    // Colours depend on the enabled state, so a change repaints.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace qz
