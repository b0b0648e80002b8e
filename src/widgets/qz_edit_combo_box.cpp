#include "widgets/qz_edit_combo_box.h"

#include "widgets/popup_list.h"
#include "widgets/qz_style.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionComboBox>

TqzEditComboBox::TqzEditComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // What the user types is the value; it never becomes an entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setAttribute(Qt::WA_Hover);
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(qz::scaled(13, this));
    setFont(face);
    // The box is drawn here; the line edit only writes the text into it.
    QLineEdit* edit = lineEdit();
    QPalette clear = edit->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(clear);
    edit->setAutoFillBackground(false);
    // The text starts where the other fields' texts start, clear of the rounded corner.
    edit->setTextMargins(qz::scaled(2, this), 0, 0, 0);
    connect(this, &QComboBox::editTextChanged, this, &TqzEditComboBox::OnChange);
}

void TqzEditComboBox::setText(const QString& text) {
    setEditText(text);
}

void TqzEditComboBox::setSource(Source source) {
    m_source = std::move(source);
    update();
}

void TqzEditComboBox::showPopup() {
    if (!m_source || !isEnabled() || (m_list && m_list->isVisible()))
        return;
    const QList<Suggestion> suggestions = m_source();
    if (suggestions.isEmpty())
        return;
    QStringList captions;
    int current = -1;
    for (const Suggestion& s : suggestions) {
        if (s.value == text() && current < 0)
            current = static_cast<int>(captions.size());
        captions << s.caption;
    }
    m_list = qz::popUpList(this, captions, current, [this, suggestions](int i) {
        setText(suggestions.at(i).value);
        lineEdit()->selectAll();
    });
    update();
    connect(m_list, &QMenu::aboutToHide, this, [this] { update(); });
}

void TqzEditComboBox::hidePopup() {
    if (m_list)
        m_list->close();
}

QRect TqzEditComboBox::arrowRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

void TqzEditComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hot = isEnabled() && (underMouse() || hasFocus());
    qz::paintFieldBox(painter, this, hot, true);
    if (!m_source)
        return;
    const QRect arrow = arrowRect();
    const bool overArrow = underMouse() && arrow.contains(mapFromGlobal(QCursor::pos()));
    // As wide as the time field's buttons, centred where the style takes the clicks.
    const int side = height() / 2;
    const QRectF box(arrow.center().x() - side / 2.0 + 0.5, (height() - side) / 2.0, side, side);
    qz::paintDropTriangle(painter, box, qz::fieldGlyphColour(this, overArrow, m_list));
}

void TqzEditComboBox::enterEvent(QEnterEvent* event) {
    update();
    QComboBox::enterEvent(event);
}

void TqzEditComboBox::leaveEvent(QEvent* event) {
    update();
    QComboBox::leaveEvent(event);
}

void TqzEditComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QComboBox::changeEvent(event);
}
