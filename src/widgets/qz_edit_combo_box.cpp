#include "widgets/qz_edit_combo_box.h"

#include "widgets/popup_list.h"
#include "widgets/qz_style.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <utility>

// With a screen reader at work the line edit is made at once: readers walk the hidden fields
// too, and the stock combo interface reads the text, and finds its second child, there.
class TqzEditComboBox::ReaderWatch : public QAccessible::ActivationObserver {
public:
    explicit ReaderWatch(TqzEditComboBox* box) : m_box(box) {
        QAccessible::installActivationObserver(this);
    }
    ~ReaderWatch() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override {
        if (active)
            m_box->makeEditor();
    }

private:
    TqzEditComboBox* m_box;
};

TqzEditComboBox::TqzEditComboBox(QWidget* parent) : QComboBox(parent) {
    // What the user types is the value; it never becomes an entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setAttribute(Qt::WA_Hover);
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(qz::scaled(13, this));
    setFont(face);
    if (QAccessible::isActive())
        makeEditor();
    else
        m_readerWatch = std::make_unique<ReaderWatch>(this);
}

TqzEditComboBox::~TqzEditComboBox() = default;

void TqzEditComboBox::makeEditor() {
    if (QComboBox::lineEdit())
        return;
    setEditable(true);
    setCompleter(nullptr);
    // The face change the base class has not seen yet (see changeEvent).
    QEvent fontChange(QEvent::FontChange);
    QComboBox::changeEvent(&fontChange);
    // The box is drawn here; the line edit only writes the text into it.
    QLineEdit* edit = QComboBox::lineEdit();
    QPalette clear = edit->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(clear);
    edit->setAutoFillBackground(false);
    // The text starts where the other fields' texts start, clear of the rounded corner.
    edit->setTextMargins(qz::scaled(2, this), 0, 0, 0);
    edit->setText(std::exchange(m_text, QString())); // the same text: no OnChange
    connect(this, &QComboBox::editTextChanged, this, &TqzEditComboBox::OnChange);
    for (const QPointer<QObject>& filter : std::exchange(m_editorFilters, {})) {
        if (filter)
            edit->installEventFilter(filter);
    }
}

QLineEdit* TqzEditComboBox::lineEdit() {
    makeEditor();
    return QComboBox::lineEdit();
}

void TqzEditComboBox::installEditorEventFilter(QObject* filter) {
    if (QLineEdit* edit = QComboBox::lineEdit())
        edit->installEventFilter(filter);
    else
        m_editorFilters.append(filter);
}

QString TqzEditComboBox::text() const {
    return QComboBox::lineEdit() ? currentText() : m_text;
}

void TqzEditComboBox::setText(const QString& text) {
    if (QComboBox::lineEdit()) {
        setEditText(text);
    } else if (text != m_text) {
        m_text = text;
        Q_EMIT OnChange();
    }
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
    makeEditor(); // the chosen value is written into it, selected
    QStringList captions;
    int current = -1;
    for (const Suggestion& s : suggestions) {
        if (s.value == text() && current < 0)
            current = static_cast<int>(captions.size());
        captions << s.caption;
    }
    m_list = qz::popUpList(this, captions, current, [this, suggestions](int i) {
        setText(suggestions.at(i).value);
        QComboBox::lineEdit()->selectAll();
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
    // Until the editor is made a new face is only kept: the base class would build its own
    // list for it, a list this box never shows. makeEditor() hands the face on.
    if (event->type() == QEvent::FontChange && !QComboBox::lineEdit()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TqzEditComboBox::setVisible(bool visible) {
    // Made before the base class shows the children, so the line edit shows with the box.
    if (visible)
        makeEditor();
    QComboBox::setVisible(visible);
}

void TqzEditComboBox::keyPressEvent(QKeyEvent* event) {
    makeEditor();
    QComboBox::keyPressEvent(event);
}

void TqzEditComboBox::inputMethodEvent(QInputMethodEvent* event) {
    makeEditor();
    QComboBox::inputMethodEvent(event);
}

void TqzEditComboBox::focusInEvent(QFocusEvent* event) {
    makeEditor();
    QComboBox::focusInEvent(event);
}
