#pragma once

#include "widgets/time_field_box.h"

#include <QString>

// The whole-number field of the window: a number within Minimum..Maximum with its unit
// beside it ("10 %", "%10", "50 KB/s"), the unit drawn lighter and never typed. Typing puts
// digits in at the caret and takes only a digit that keeps the number at most Maximum; Up and
// Down (Page Up and Page Down by ten) and the wheel step it within the range. Reached by Tab,
// it holds its whole number selected, so typing replaces it. A number below Minimum (an
// emptied field) is no value: the frame shows the error colour and Value reads 0, so nothing
// is armed from it. When number and unit do not fit, they are drawn smaller; at the smallest
// the unit is left out.
//
// OnChange follows every real change of the text, from the user or from code.
class TqzNumberEdit : public qz::MaskedFieldBox {
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue NOTIFY OnChange)
    Q_PROPERTY(int Minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int Maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(QString Prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString Suffix READ suffix WRITE setSuffix)

public:
    explicit TqzNumberEdit(QWidget* parent = nullptr);

    // The number shown; 0 while the field holds none within the range.
    int value() const;
    // Shows the number as it is, even outside the range (then drawn as refused).
    void setValue(int value);
    // The last number within the range the field held.
    int lastValue() const { return m_lastValue; }
    bool hasValue() const { return textAccepted(); }

    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    // The unit's text before and after the number ("%" before it in Turkish).
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString& text);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& text);

    // The whole number is selected: the next digit replaces it.
    bool isAllSelected() const { return m_allSelected; }
    void stepBy(int by);

Q_SIGNALS:
    void OnChange();

protected:
    void typeCharacter(QChar ch) override;
    void blankBackward() override;
    void blankForward() override;
    void textEdited() override;
    bool textAccepted() const override;
    void paintText(QPainter& painter, const QRect& area) override;
    int caretAt(QPoint point) const override;

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // How the text is drawn in the area: the face, and whether the unit is left out.
    struct Fit {
        QFont face;
        bool withUnit = true;
    };
    Fit fitIn(const QRect& area) const;
    int digitsLeft(const Fit& fit, const QRect& area) const;
    void select(bool all);
    // Backspace and Delete over the selected number empty the field.
    bool eraseSelection();

    int m_minimum = 0;
    int m_maximum = 99;
    int m_lastValue = 0;
    QString m_prefix;
    QString m_suffix;
    bool m_allSelected = false;
};
