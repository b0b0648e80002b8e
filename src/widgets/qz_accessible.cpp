/*
 * Gives the widget set's controls to screen readers through one accessibility factory: roleOf
 * picks a role from the control's class, and StyledAccessible asks the control itself for name,
 * value, state and actions on every query. Rings also offer a value interface and masked fields a
 * text interface. install() registers the factory once, setLabel ties a control to the label that
 * names it, and the notify functions send change events only while an accessibility client is
 * active.
 */
#include "widgets/qz_accessible.h"

#include "widgets/qz_button.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_list_group_panel.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_switch.h"
#include "widgets/qz_time_edit.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>

namespace qz::accessibility {

namespace {

// Dynamic property on the control holding the label object given to setLabel.
constexpr const char* kLabelProperty = "qzAccessibleLabel";

// Captions may hold line breaks (the ring's remaining time); a name is one line.
QString oneLine(QString text) {
    // "\r\n" goes first so a Windows line break becomes one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

QString captionOf(const QObject* object) {
    // Reads the "Caption" property; a null object or one without it yields an empty text.
    return object ? oneLine(object->property("Caption").toString()) : QString();
}

// One interface for the whole widget set: what differs between the controls is asked of
// the control itself.
class StyledAccessible : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public QAccessibleTextInterface {
public:
    // The role is fixed once, from roleOf, when the factory creates the interface.
    StyledAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return name();
        case QAccessible::Value:
            return value();
        case QAccessible::Description:
            return description();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Built on each call from the control's current state; the first matching class decides. A
    // TqzButton with a group index other than 0 reports down as checked, one with index 0 as
    // pressed.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QWidget* w = widget();
        if (auto* b = qobject_cast<TqzButton*>(w)) {
            s.checkable = b->groupIndex() != 0;
            s.checked = b->groupIndex() != 0 && b->isDown();
            s.pressed = b->groupIndex() == 0 && b->isDown();
        } else if (auto* g = qobject_cast<TqzGlyphButton*>(w)) {
            s.pressed = g->isPressed();
            s.hasPopup = g->hasPopup();
        } else if (auto* r = qobject_cast<TqzRadioButton*>(w)) {
            s.checkable = true;
            s.checked = r->isChecked();
        } else if (auto* sw = qobject_cast<TqzSwitch*>(w)) {
            s.checkable = true;
            s.checked = sw->isOn();
        } else if (auto* d = qobject_cast<TqzDateEdit*>(w)) {
            s.editable = !d->isReadOnly();
            s.readOnly = d->isReadOnly();
            s.hasPopup = true;
            s.expanded = d->isDroppedDown();
        } else if (qobject_cast<TqzTimeEdit*>(w)) {
            s.editable = true;
        } else if (qobject_cast<TqzComboBox*>(w)) {
            s.hasPopup = true;
        }
        return s;
    }

    // Each extra interface is offered only when the control is of its class, so ring() and field()
    // are non-null whenever the value and text methods run through it.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && ring())
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface && field())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Prepended so the control's own action comes first in the list.
        if (activatable())
            names.prepend(checkable() ? toggleAction() : pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        // Only a key press is sent, through the control's own key handling.
        if (activatable() && (action == pressAction() || action == toggleAction())) {
            // The same path as the keyboard, so the control keeps its own rules (a grouped
            // button that is down stays down, a disabled switch does nothing).
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(widget(), &press);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        // Both action names map to the Space key that doAction sends.
        if (activatable() && (action == pressAction() || action == toggleAction()))
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // QAccessibleValueInterface (the rings)
    QVariant currentValue() const override { return ring()->value(); }
    // Writes are ignored.
    void setCurrentValue(const QVariant&) override {} // a display only
    QVariant maximumValue() const override { return ring()->maxValue(); }
    QVariant minimumValue() const override { return ring()->minValue(); }
    QVariant minimumStepSize() const override { return 1; }

    // QAccessibleTextInterface (the fields): one line, no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    // Nothing is ever selected, so the other selection calls change nothing.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return field()->caretPosition(); }
    void setCursorPosition(int position) override { field()->setCaretPosition(position); }
    // An end below 0 or past the text means its end: "12:30" from 0 to -1 gives "12:30"; a start
    // past the end gives an empty text.
    QString text(int start, int end) const override {
        const QString all = field()->text();
        if (end < 0 || end > all.size())
            end = int(all.size());
        return all.mid(start, qMax(0, end - start));
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    // -1 tells the reader no offset lies at the point.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No attributes; the run is the empty range at the offset.
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    // Null when the control is of another class.
    TqzCircledProgressBar* ring() const { return qobject_cast<TqzCircledProgressBar*>(widget()); }
    qz::MaskedFieldBox* field() const { return qobject_cast<qz::MaskedFieldBox*>(widget()); }

    // Taken from state(), so it follows the same button rules.
    bool checkable() const { return state().checkable; }
    // The same four classes whose pressed or checked state state() reports.
    bool activatable() const {
        QWidget* w = widget();
        return qobject_cast<TqzButton*>(w) || qobject_cast<TqzGlyphButton*>(w) ||
               qobject_cast<TqzRadioButton*>(w) || qobject_cast<TqzSwitch*>(w);
    }

    // The name a reader announces: a name set by the program, else the control's own
    // caption, else the caption of the label it was given followed by its hint.
    QString name() const {
        // A name set on the widget wins over everything the control says itself.
        QWidget* w = widget();
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        if (const QString caption = captionOf(w); !caption.isEmpty()) {
            // A ring's second line (a reading beside the countdown) belongs to what it says.
            const QString second = ring() ? oneLine(ring()->subCaption()) : QString();
            return second.isEmpty() ? caption : caption + QLatin1String(", ") + second;
        }
        // Example: label caption "Start" and an empty tooltip give "Start"; removeAll drops the
        // empty part so no dangling ", " is left.
        QStringList parts{captionOf(w->property(kLabelProperty).value<QObject*>()), w->toolTip()};
        parts.removeAll(QString());
        return parts.join(QLatin1String(", "));
    }

    // Ring, then field, then combo box; any other control keeps the base value.
    QString value() const {
        QWidget* w = widget();
        if (auto* r = ring())
            return r->progressText();
        if (auto* f = field())
            return f->text();
        if (auto* c = qobject_cast<TqzComboBox*>(w))
            return c->text();
        return QAccessibleWidget::text(QAccessible::Value);
    }

    // The ring tells its figure beside its caption; others keep a hint not in their name.
    QString description() const {
        if (auto* r = ring())
            return r->progressText();
        QWidget* w = widget();
        // An empty tooltip is contained in any name, so it yields an empty description too.
        return name().contains(w->toolTip()) ? QString() : w->toolTip();
    }
};

// Order matters: a grouped TqzButton is a radio button, and a TqzLabel that takes focus is a link.
QAccessible::Role roleOf(QWidget* w) {
    if (auto* b = qobject_cast<TqzButton*>(w))
        return b->groupIndex() != 0 ? QAccessible::RadioButton : QAccessible::Button;
    if (auto* g = qobject_cast<TqzGlyphButton*>(w))
        return g->hasPopup() ? QAccessible::ButtonMenu : QAccessible::Button;
    if (qobject_cast<TqzRadioButton*>(w))
        return QAccessible::RadioButton;
    if (qobject_cast<TqzSwitch*>(w))
        return QAccessible::CheckBox;
    if (qobject_cast<TqzCircledProgressBar*>(w))
        return QAccessible::ProgressBar;
    if (qobject_cast<qz::MaskedFieldBox*>(w))
        return QAccessible::EditableText;
    if (qobject_cast<TqzComboBox*>(w))
        return QAccessible::ComboBox;
    if (qobject_cast<TqzListGroupPanel*>(w))
        return QAccessible::Grouping;
    if (auto* l = qobject_cast<TqzLabel*>(w))
        return l->focusPolicy() != Qt::NoFocus ? QAccessible::Link : QAccessible::StaticText;
    return QAccessible::NoRole;
}

// A null result for any other object leaves it to the other factories and to Qt's own interfaces.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    const QAccessible::Role role = roleOf(w);
    return role == QAccessible::NoRole ? nullptr : new StyledAccessible(w, role);
}

} // namespace

void install() {
    // A static local runs its initializer once, so repeated install() calls register the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setLabel(QWidget* control, QObject* label) {
    control->setProperty(kLabelProperty, QVariant::fromValue(label));
}

void notify(QWidget* widget, QAccessible::Event event) {
    // With no client active no event is built at all.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(widget, event);
    QAccessible::updateAccessibility(&e);
}

void notifyChecked(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    // Only the checked flag is marked as changed; the reader queries the new value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(widget, changed);
    QAccessible::updateAccessibility(&e);
}

void notifyValue(QWidget* widget, int value) {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent e(widget, value);
    QAccessible::updateAccessibility(&e);
}

void notifyText(QWidget* widget, const QString& before, const QString& after) {
    if (!QAccessible::isActive())
        return;
    // Reports the whole text replaced from position 0, before by after.
    QAccessibleTextUpdateEvent e(widget, 0, before, after);
    QAccessible::updateAccessibility(&e);
}

} // namespace qz::accessibility
