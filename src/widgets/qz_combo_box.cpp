/*
 * Holds a list of captions and a self-drawn drop-down chooser over them. TqzComboItems owns its
 * TqzComboItem objects as Qt children and emits changed on every add, clear or caption edit. The
 * box listens to that signal to drop a selection that fell off the end and to repaint. The
 * selection changes through setItemIndex, which is reached from code, from the pop-up list's
 * callback, or through chooseByUser for arrow keys. The box paints its own frame, text and chevron
 * in sizes scaled from design pixels.
 */
#include "widgets/qz_combo_box.h"

#include "widgets/assign_if_changed.h"
#include "widgets/popup_list.h"
#include "widgets/qz_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TqzComboItem::TqzComboItem(const QString& caption, QObject* parent)
    : QObject(parent), m_caption(caption) {}

void TqzComboItem::setCaption(const QString& caption) {
    if (qz::assignIfChanged(m_caption, caption))
        Q_EMIT captionChanged();
}

TqzComboItems::TqzComboItems(QObject* parent) : QObject(parent) {}

QObject* TqzComboItems::item(int index) const {
    return at(index);
}

// An out-of-range index, including -1 for no selection, yields nullptr rather than failing.
TqzComboItem* TqzComboItems::at(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Each item is parented to the list and its captionChanged is forwarded as changed, so the box
// repaints on caption edits.
TqzComboItem* TqzComboItems::add(const QString& caption) {
    auto* entry = new TqzComboItem(caption, this);
    connect(entry, &TqzComboItem::captionChanged, this, &TqzComboItems::changed);
    m_items.append(entry);
    Q_EMIT changed();
    return entry;
}

// Emits changed once for the clear and once per caption: three captions give four signals.
void TqzComboItems::setCaptions(const QStringList& captions) {
    clear();
    for (const QString& caption : captions)
        add(caption);
}

// Items are deleted, so pointers from at or add must not be used after a clear.
void TqzComboItems::clear() {
    qDeleteAll(m_items);
    m_items.clear();
    Q_EMIT changed();
}

TqzComboBox::TqzComboBox(QWidget* parent)
    : qz::StyledControl(parent), m_items(new TqzComboItems(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // When the selected index is no longer below the count, the selection becomes -1. A clear
    // therefore always leaves -1.
    connect(m_items, &TqzComboItems::changed, this, [this] {
        if (m_index >= m_items->count())
            m_index = -1;
        update();
    });
}

// An out-of-range index becomes -1, meaning no selection. OnChange is emitted even when the index
// did not change.
void TqzComboBox::setItemIndex(int index) {
    m_index = (index >= 0 && index < m_items->count()) ? index : -1;
    update();
    Q_EMIT OnChange();
}

QString TqzComboBox::text() const {
    const TqzComboItem* entry = m_items->at(m_index);
    return entry ? entry->caption() : QString();
}

// The width is the widest caption plus 34 design pixels for the margin and arrow area. The height
// is the larger of 23 design pixels and the font height plus 6.
QSize TqzComboBox::sizeHint() const {
    int widest = 0;
    for (int i = 0; i < m_items->count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(m_items->at(i)->caption()));
    return {widest + qz::scaled(34, this),
            std::max(qz::scaled(23, this), fontMetrics().height() + 6)};
}

// Repeats and out-of-range targets are dropped, so arrow keys at either end emit no OnChange.
void TqzComboBox::chooseByUser(int index) {
    if (index == m_index || index < 0 || index >= m_items->count())
        return;
    setItemIndex(index);
}

void TqzComboBox::showList() {
    QStringList captions;
    for (int i = 0; i < m_items->count(); ++i)
        captions << m_items->at(i)->caption();
    // The list's choice goes straight to setItemIndex, so picking the current item again still
    // emits OnChange.
    qz::popUpList(this, captions, m_index, [this](int i) { setItemIndex(i); });
}

void TqzComboBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release counts only after a recorded left press. The flag is cleared here, and a release
    // outside the box cancels the click.
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT OnClick();
        showList();
    }
}

void TqzComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        // Up from -1 or 0 targets 0. Down from -1 selects the first item, and Down from the last
        // item is out of range and ignored.
        chooseByUser(m_index <= 0 ? 0 : m_index - 1);
        return;
    case Qt::Key_Down:
        chooseByUser(m_index + 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_F4:
        showList();
        return;
    default:
        qz::StyledControl::keyPressEvent(event);
    }
}

void TqzComboBox::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    qz::StyledControl::enterEvent(event);
}

void TqzComboBox::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    qz::StyledControl::leaveEvent(event);
}

void TqzComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QPalette& pal = palette();
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the frame is drawn crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen((m_hover || hasFocus()) ? qz::kBrandBlue : pal.color(QPalette::Mid), 1));
    painter.setBrush(pal.color(QPalette::Base));
    painter.drawRect(box);

    // The text is laid out to stop before the 20-design-pixel arrow area at the right edge.
    const int arrowArea = qz::scaled(20, this);
    const int margin = qz::scaled(6, this);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(QRect(margin, 0, width() - arrowArea - margin, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

    // The chevron is centred in the arrow area. With a = 4 its three points form a downward V 8
    // wide and 4 tall.
    const double cx = width() - arrowArea / 2.0;
    const double cy = height() / 2.0;
    const double a = qz::scaled(4, this);
    painter.setPen(QPen(pal.color(QPalette::Text), qz::scaled(1, this) * 1.5));
    painter.drawPolyline(QPolygonF{QPointF(cx - a, cy - a / 2), QPointF(cx, cy + a / 2),
                                   QPointF(cx + a, cy - a / 2)});
}
