#pragma once

#include <QComboBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// A text field with a list of suggestions, drawn as the widget set's fields are: a rounded box
// with a drop-down triangle at its right end. The user types any text; the list is asked of
// its source each time it opens (the triangle, Alt+Down or F4), so it shows what there is now,
// and choosing an entry writes that entry's value, which may differ from its caption
// ("firefox (1234)" writes "1234"). Without a source, or with nothing to suggest, there is no
// list and no triangle.
//
// Text, Hint and Font are properties, so the translation table reaches them by name.
// OnChange follows every change of the text.
//
// The line edit the user types into is made when it is first needed (the box is shown, its
// list opens, it takes a key or the focus, or lineEdit() is asked): a line edit lays its
// text out in the default font as it is made, which costs the window's start a font
// for a field that stays hidden unless its trigger is chosen. Until then the box keeps
// its text itself.
class TqzEditComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText NOTIFY OnChange)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    struct Suggestion {
        QString caption; // what the list shows
        QString value;   // what choosing it writes
    };
    using Source = std::function<QList<Suggestion>()>;

    explicit TqzEditComboBox(QWidget* parent = nullptr);
    ~TqzEditComboBox() override;

    QString text() const;
    void setText(const QString& text);

    // The line edit, made now if it is not yet. Hides QComboBox::lineEdit(), which is not
    // virtual and gives null until the box is first shown or used.
    QLineEdit* lineEdit();
    // Watches the line edit's events too (the clicks into the text land there), from now
    // if it is made, else from when it is.
    void installEditorEventFilter(QObject* filter);

    void setSource(Source source);
    bool hasSource() const { return static_cast<bool>(m_source); }

    // Asks the source and opens the list under the field.
    void showPopup() override;
    void hidePopup() override;
    // The open list; null while none is open.
    QMenu* popupList() const { return m_list; }

    // Shown, the box makes its line edit first, so that it shows with the box.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void OnChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class ReaderWatch;

    QRect arrowRect() const;
    void makeEditor();

    Source m_source;
    QPointer<QMenu> m_list;
    QString m_text;                           // the text until the line edit is made
    QList<QPointer<QObject>> m_editorFilters; // to watch the line edit once it is made
    std::unique_ptr<ReaderWatch> m_readerWatch;
};
