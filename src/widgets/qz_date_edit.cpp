/*
 * Implements a masked date field with a pop-up month calendar. The calendar's date is the field's
 * committed value: typing a parseable date moves it. Opening the pop-up remembers it, so a cancel
 * restores it and an accept writes it back as text. DateEditPopup forwards keys to the field, and
 * its m_open flag records whether the calendar is open. closeUp does nothing while that flag is
 * clear, so focus loss, hiding, disabling, read-only mode and outside clicks can all call it
 * freely. m_writing marks text the field writes itself so that textEdited does not parse it back.
 */
#include "widgets/qz_date_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "widgets/qz_style.h"

// The window that carries the calendar below the field. As a popup it receives the keys
// and the clicks outside it while the field keeps the focus.
class DateEditPopup : public QWidget {
public:
    explicit DateEditPopup(TqzDateEdit* edit) : QWidget(edit, Qt::Popup), m_edit(edit) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }

    bool m_open = false;

protected:
    void paintEvent(QPaintEvent*) override {
        // A hairline frame so the page stands off whatever lies beneath it.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Active, QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Active, QPalette::Base));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void keyPressEvent(QKeyEvent* event) override { m_edit->popupKey(event); }
    void keyReleaseEvent(QKeyEvent* event) override { m_edit->popupKeyRelease(event); }

    // Presses on the pop-up's own area are ignored. Presses outside it cancel, except a press
    // elsewhere in the field, which re-sets the caret and leaves the calendar open.
    void mousePressEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()))
            return;
        const QPoint global = event->globalPosition().toPoint();
        const QPoint inEdit = m_edit->mapFromGlobal(global);
        if (m_edit->dropDownButtonRect().contains(inEdit)) {
            // The button's own press would open the calendar again at once.
            setAttribute(Qt::WA_NoMouseReplay);
        } else if (m_edit->rect().contains(inEdit)) {
            m_edit->setCaretPosition(m_edit->caretPosition());
            return;
        }
        m_edit->closeUp(false);
    }

    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        // Closed from outside (another window activated, say): that is a cancel.
        if (m_open)
            m_edit->closeUp(false);
    }

private:
    TqzDateEdit* m_edit;
};

// The date template and the blank text follow the widget's locale. Picking a day in the calendar
// closes the pop-up as an accept.
TqzDateEdit::TqzDateEdit(QWidget* parent) : qz::MaskedFieldBox(parent) {
    m_template = qz::datefield::templateForLocale(locale());
    m_state.text = m_template.blankText();

    auto* popup = new DateEditPopup(this);
    m_popup = popup;
    m_calendar = new TqzMonthCalendar(popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    auto* box = new QVBoxLayout(popup);
    box->setContentsMargins(1, 1, 1, 1);
    box->addWidget(m_calendar);
    popup->resize(px(250), px(200));
    connect(m_calendar, &TqzMonthCalendar::dayPicked, this, [this] { closeUp(true); });
}

// Clearing the flag first means the pop-up's hideEvent, if it runs while the field is torn down,
// does not call closeUp.
TqzDateEdit::~TqzDateEdit() {
    static_cast<DateEditPopup*>(m_popup)->m_open = false;
}

// Returns an invalid QDate while the text is not a full date. lastDate returns the calendar's date
// regardless of the text.
QDate TqzDateEdit::date() const {
    return textIsDate() ? m_calendar->date() : QDate();
}

QDate TqzDateEdit::lastDate() const {
    return m_calendar->date();
}

bool TqzDateEdit::textIsDate() const {
    return qz::datefield::parseDate(text(), m_template, m_calendar->today().year()).has_value();
}

// The text goes through showText so it is not parsed back. OnDateChange fires only when the date
// differs from the calendar's previous one.
void TqzDateEdit::setDate(const QDate& date) {
    const QDate before = m_calendar->date();
    m_calendar->setDate(date);
    showText(qz::datefield::formatDate(date, m_template));
    if (date != before)
        Q_EMIT OnDateChange(date);
}

void TqzDateEdit::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (readOnly)
        closeUp(false);
}

// m_writing stays set only around the replacement, so later typing is parsed again.
void TqzDateEdit::showText(const QString& text) {
    m_writing = true;
    replaceState({text, m_state.caret});
    m_writing = false;
}

void TqzDateEdit::typeCharacter(QChar ch) {
    // QChar::isDigit also accepts digits of other scripts, so only ASCII ones pass. A read-only
    // field ignores all typing.
    if (m_readOnly || !ch.isDigit() || ch.unicode() >= 128)
        return;
    replaceState(qz::overwriteDigit(m_state, ch));
}

void TqzDateEdit::textEdited() {
    // The typed date is taken before anyone hears of the change, so a handler of OnChange
    // (the task's description) reads the date the field now holds.
    std::optional<QDate> taken;
    // Only a parseable date that differs from the calendar's is taken. The calendar's own year for
    // today is passed to the parser.
    if (!m_writing) {
        const auto typed = qz::datefield::parseDate(text(), m_template, m_calendar->today().year());
        if (typed && *typed != m_calendar->date()) {
            m_calendar->setDate(*typed);
            taken = typed;
        }
    }
    Q_EMIT OnChange();
    if (taken)
        Q_EMIT OnDateChange(*taken);
}

bool TqzDateEdit::textAccepted() const {
    return hasValidDate();
}

bool TqzDateEdit::isDroppedDown() const {
    return static_cast<DateEditPopup*>(m_popup)->m_open;
}

// QRect bottom and right are one short of the edge, hence the +1. A field at y 600, 24 high, with
// a 200-high pop-up on a 768-high work area would end at 824, so the pop-up opens above at 400. A
// left edge of 900 with width 250 on a 1024-wide area shifts to 774.
QPoint TqzDateEdit::popupPosition(const QRect& field, QSize popupSize, const QRect& workArea) {
    int x = field.left();
    int y = field.bottom() + 1;
    if (y + popupSize.height() > workArea.bottom() + 1)
        y = field.top() - popupSize.height();
    if (x + popupSize.width() > workArea.right() + 1)
        x = workArea.right() + 1 - popupSize.width();
    if (x < workArea.left())
        x = workArea.left();
    return {x, y};
}

void TqzDateEdit::dropDown() {
    if (m_readOnly || isDroppedDown())
        return;
    // The remembered date is what a cancel restores. With no valid date and a space still in the
    // text, the calendar starts at today.
    m_remembered = m_calendar->date();
    if (!m_remembered.isValid() && text().contains(QLatin1Char(' ')))
        m_calendar->goToday();

    m_popup->resize(px(250), px(200));
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    QScreen* where = screen();
    // Without a screen, a 1×1 work area at the field's corner makes the pop-up open above the
    // field, aligned to its left edge.
    const QRect workArea = where ? where->availableGeometry() : QRect(field.topLeft(), QSize(1, 1));
    m_popup->move(popupPosition(field, m_popup->size(), workArea));
    // The flag is set before show, so a hide arriving during showing counts as a cancel.
    static_cast<DateEditPopup*>(m_popup)->m_open = true;
    m_popup->show();
    update();
}

void TqzDateEdit::closeUp(bool accept) {
    auto* popup = static_cast<DateEditPopup*>(m_popup);
    if (!popup->m_open)
        return;
    // The flag is cleared before hide, so the pop-up's hideEvent does not call closeUp a second
    // time.
    popup->m_open = false;
    popup->hide();
    if (accept) {
        const QDate chosen = m_calendar->date();
        showText(qz::datefield::formatDate(chosen, m_template));
        if (chosen != m_remembered)
            Q_EMIT OnDateChange(chosen);
    } else {
        // A cancel restores only the calendar. The text keeps whatever was typed.
        m_calendar->setDate(m_remembered);
    }
    update();
}

void TqzDateEdit::popupKey(QKeyEvent* event) {
    // Alt with Left or Up cancels. Alt with Right or Down does nothing here, because the field
    // already treats those as opening keys.
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        alt ? closeUp(false) : m_calendar->moveDays(-1);
        break;
    case Qt::Key_Up:
        alt ? closeUp(false) : m_calendar->moveDays(-7);
        break;
    case Qt::Key_Right:
        if (!alt)
            m_calendar->moveDays(1);
        break;
    case Qt::Key_Down:
        if (!alt)
            m_calendar->moveDays(7);
        break;
    case Qt::Key_PageUp:
        m_calendar->moveMonths(-1);
        break;
    case Qt::Key_PageDown:
        m_calendar->moveMonths(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeUp(true);
        break;
    case Qt::Key_Escape:
        closeUp(false);
        break;
    default:
        break; // typed characters do nothing while the calendar is open
    }
    event->accept();
}

void TqzDateEdit::popupKeyRelease(QKeyEvent* event) {
    // Space acts on release and ignores auto-repeat, so holding it jumps to today only once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_calendar->goToday();
    event->accept();
}

void TqzDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Alt+Down or Alt+Right opens the calendar. A read-only field swallows Backspace and Delete,
    // and all other keys go to the masked-field base.
    if (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)) {
        dropDown();
        return;
    }
    if (m_readOnly && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
        return;
    qz::MaskedFieldBox::keyPressEvent(event);
}

void TqzDateEdit::focusOutEvent(QFocusEvent* event) {
    // The pop-up appearing takes focus with PopupFocusReason, so that focus loss must not close
    // it.
    if (event->reason() != Qt::PopupFocusReason)
        closeUp(false);
    qz::MaskedFieldBox::focusOutEvent(event);
}

void TqzDateEdit::changeEvent(QEvent* event) {
    // A field that becomes disabled (a task was armed, say) drops its calendar unchosen.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        closeUp(false);
    qz::MaskedFieldBox::changeEvent(event);
}

void TqzDateEdit::hideEvent(QHideEvent* event) {
    closeUp(false);
    qz::MaskedFieldBox::hideEvent(event);
}

int TqzDateEdit::buttonAreaWidth() const {
    // The button is as wide as the inner area is high, making it square at the right end.
    return innerRect().height();
}

QRect TqzDateEdit::dropDownButtonRect() const {
    const QRect inner = innerRect();
    const int width = buttonAreaWidth();
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

// Returns whether the press hit the button. A hit takes focus and toggles the calendar open or
// closed.
bool TqzDateEdit::pressButtons(QPoint point) {
    if (!dropDownButtonRect().contains(point))
        return false;
    setFocus(Qt::MouseFocusReason);
    if (isDroppedDown())
        closeUp(false);
    else
        dropDown();
    return true;
}

void TqzDateEdit::paintButtons(QPainter& painter) {
    const QRectF box = dropDownButtonRect();
    // The button counts as hot only while the widget is hovered and the cursor is inside the
    // button itself.
    const bool hot = isHovered() && box.contains(mapFromGlobal(QCursor::pos()));
    qz::paintDropTriangle(painter, box, glyphColour(hot, isDroppedDown()));
}
