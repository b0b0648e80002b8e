// The window for keyboard and screen-reader users: every control a tab stop in reading
// order, Escape to close the settings panel, and a name for each control that shows no
// text of its own.
#include "app/anaform.h"

#include "app/anaform_rows.h"

#include "widgets/qz_accessible.h"
#include "widgets/qz_button.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_switch.h"
#include "widgets/qz_time_edit.h"

#include <QShortcut>

#include <algorithm>

void TAnaform::setUpKeyboardAndReaders() {
    for (TqzGlyphButton* b : {btnUpdate, qzGlyphButton1, MinButton, CloseButton, btnStartStop})
        b->setTabStop(true);
    // A tab stop while the chain is made, so that it takes its place there; from then on only
    // while its row's radio is chosen (showTriggerFields).
    btnBeklemeTuru->setTabStop(true);
    lblUrl->setFocusPolicy(Qt::StrongFocus);

    // Reading order: the title bar left to right, the actions, each trigger with its fields,
    // Start/Stop, the link, then the settings panel (skipped while it is closed, as it is
    // disabled then). Disabled fields drop out of the chain by themselves.
    namespace rows = qz::window_rows;
    QList<QWidget*> order{btnUpdate, qzGlyphButton1, MinButton, CloseButton};
    for (const rows::ActionButtonRow& row : rows::kActionButtons)
        order.append(actionButton(row.action));
    // A row's fields from left to right; the idle-time row holds the fields of each of its
    // choices (only the chosen one's show and the hidden drop out), then its chooser.
    auto rowFields = [this](qz::TriggerMode rowMode) {
        QList<QWidget*> fields = fieldsOf(rowMode);
        if (rowMode == rows::kChooserRow) {
            for (const rows::WaitChoiceRow& choice : rows::kWaitChoices) {
                for (QWidget* field : fieldsOf(choice.mode)) {
                    if (!fields.contains(field))
                        fields.append(field);
                }
            }
        }
        std::stable_sort(fields.begin(), fields.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        return fields;
    };
    for (const rows::TriggerRadioRow& row : rows::kTriggerRadios) {
        order.append(radioOf(row.mode));
        order.append(rowFields(row.mode));
        if (row.mode == rows::kChooserRow)
            order.append(btnBeklemeTuru);
    }
    order << btnStartStop << lblUrl << cmbDil << swUstte << swBildirim << swBaslangic << swUyanik;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Escape closes the settings panel; the focus, if it was inside, returns to the button
    // that opens it. The calendar's own popup takes Escape while it is open.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        const bool focusInside = qzSplitView1->isAncestorOf(focusWidget());
        closeSettingsPanel();
        if (focusInside)
            btnUpdate->setFocus(Qt::ShortcutFocusReason);
    });

    // Changing the stay-on-top flag hides and shows the window again, which drops the focus;
    // give it back to the switch the user just toggled.
    connect(swUstte, &TqzSwitch::OnChangeState, this, [this] {
        if (isVisible() && !isMinimized() && !swUstte->hasFocus()) {
            activateWindow();
            swUstte->setFocus(Qt::OtherFocusReason);
        }
    });

    // Names for screen readers: the fields, switches and the language list are named after
    // the captions beside them, so they follow the language; the title-bar buttons, the two
    // fields of one trigger and the keep-awake switch carry hints (English here, as the
    // stored layout; the table has both languages).
    using qz::accessibility::setLabel;
    for (const rows::TriggerRadioRow& row : rows::kTriggerRadios) {
        for (QWidget* field : rowFields(row.mode))
            setLabel(field, radioOf(row.mode));
    }
    // The chooser reads as its row's caption, which names the choice, and its hint.
    setLabel(btnBeklemeTuru, radioOf(rows::kChooserRow));
    setLabel(cmbDil, qzLabel1);
    setLabel(swUstte, qzLabel5);
    setLabel(swBildirim, qzLabel6);
    setLabel(swBaslangic, qzLabel7);
    setLabel(swUyanik, qzLabel8);
    btnUpdate->setToolTip(QStringLiteral("Settings"));
    qzGlyphButton1->setToolTip(QStringLiteral("Send to tray"));
    MinButton->setToolTip(QStringLiteral("Minimise"));
    CloseButton->setToolTip(QStringLiteral("Close"));
    swUyanik->setToolTip(
        QStringLiteral("The computer does not go to sleep on its own before the armed task"));
    dateEditBelirtilenSure->setToolTip(QStringLiteral("Date"));
    timeField(&qz::ScheduleFields::specifiedTime)->setToolTip(QStringLiteral("Time"));
}
