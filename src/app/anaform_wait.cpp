// The idle-time row's chooser: what the row waits for (idle time, a program's end, or the
// processor, the network or the disks growing quiet), the chosen trigger's fields where the
// idle field stands, and the user's running programs offered for a program's end.
#include "app/anaform.h"

#include "i18n/qz_lang.h"
#include "i18n/translation_table.h"
#include "schedule/work_texts.h"
#include "widgets/popup_list.h"
#include "widgets/qz_edit_combo_box.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_number_edit.h"
#include "widgets/qz_panel.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_time_edit.h"

#include <QMenu>

#include <utility>

namespace {

using namespace qz::window_rows;

// The programs by name; a name that runs more than once offers each of its processes as
// well, by number, so that one of them can be awaited alone.
QList<TqzEditComboBox::Suggestion>
programSuggestions(const std::vector<qz::RunningProgram>& programs) {
    QList<TqzEditComboBox::Suggestion> suggestions;
    for (const qz::RunningProgram& program : programs) {
        suggestions.append({program.name, program.name});
        if (program.pids.size() < 2)
            continue;
        for (qint64 pid : program.pids)
            suggestions.append(
                {QStringLiteral("%1 (%2)").arg(program.name).arg(pid), QString::number(pid)});
    }
    return suggestions;
}

// The unit of the watch's readings around the number, as the language writes it: "%" before
// the number in Turkish, " KB/s" after it in English.
std::pair<QString, QString> unitAround(qz::TriggerWatch watch, int language) {
    const QString zero = qz::readingText(watch, 0.0, language);
    const qsizetype at = zero.indexOf(QLatin1Char('0'));
    if (at < 0)
        return {};
    return {zero.left(at), zero.mid(at + 1)};
}

// The quiet trigger whose threshold the field holds.
const qz::TriggerRow& thresholdTrigger(const WorkFieldRow& field) {
    for (const qz::TriggerRow& trigger : qz::kTriggers) {
        if (trigger.threshold && trigger.threshold == field.threshold)
            return trigger;
    }
    return qz::triggerOf(qz::TriggerMode::ProcessorQuiet);
}

int chooserRowY() {
    for (const TimeFieldRow& row : kTimeFields) {
        if (row.mode == kChooserRow)
            return row.y;
    }
    return 0;
}

} // namespace

void TAnaform::createWaitRow() {
    btnBeklemeTuru = new TqzGlyphButton(panelCenter);
    btnBeklemeTuru->setObjectName(QString::fromLatin1(kWaitChooserName));
    btnBeklemeTuru->setGlyphKind(TqzGlyphButton::qzbgkDropDown);
    btnBeklemeTuru->setFieldLook();
    btnBeklemeTuru->setHasPopup(true);
    btnBeklemeTuru->setToolTip(QString::fromLatin1(kWaitChooserHint));

    const qz::ScheduleFields layout;
    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        const WorkFieldRow& row = kWorkFields[i];
        QWidget* field = nullptr;
        if (row.program) {
            auto* box = new TqzEditComboBox(panelCenter);
            // Asked each time the list opens: the running programs change all the time, and
            // listing them costs a look at every process.
            if (m_deps.runningPrograms)
                box->setSource([this] { return programSuggestions(m_deps.runningPrograms()); });
            box->setText(layout.*row.program);
            field = box;
        } else if (row.threshold) {
            auto* number = new TqzNumberEdit(panelCenter);
            const qz::ThresholdRange range = thresholdTrigger(row).range;
            number->setMinimum(range.minimum);
            number->setMaximum(range.maximum);
            number->setValue(layout.*row.threshold);
            field = number;
        } else {
            auto* duration = new TqzTimeEdit(panelCenter);
            duration->setTimeValue(layout.*row.duration);
            field = duration;
        }
        field->setObjectName(QString::fromLatin1(row.name));
        field->setToolTip(QString::fromLatin1(row.hint));
        field->hide(); // idle time is chosen first
        m_workFields[i] = field;
    }
}

void TAnaform::placeWaitRow() {
    const int y = chooserRowY();
    auto at = [this](QWidget* widget, const Place& p) {
        widget->setGeometry(px(p.x), px(p.y), px(p.width), px(p.height));
    };
    at(btnBeklemeTuru, kWaitChooser);
    for (std::size_t i = 0; i < kWorkFields.size(); ++i)
        at(m_workFields[i], {kWorkFields[i].x, y, kWorkFields[i].width, kFieldHeight});
}

QList<QWidget*> TAnaform::workFieldsOf(qz::TriggerMode mode) const {
    QList<QWidget*> fields;
    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        if (servesTrigger(kWorkFields[i], mode))
            fields.append(m_workFields[i]);
    }
    return fields;
}

void TAnaform::btnBeklemeTuruClick() {
    closeSettingsPanel();
    QStringList entries;
    int chosen = -1;
    for (const WaitChoiceRow& row : kWaitChoices) {
        if (row.mode == m_waitChoice)
            chosen = static_cast<int>(entries.size());
        entries << message(row.entry);
    }
    QMenu* list = qz::popUpList(btnBeklemeTuru, entries, chosen,
                                [this](int i) { chooseWait(kWaitChoices.at(i).mode); });
    list->setObjectName(QStringLiteral("waitChoices"));
}

void TAnaform::chooseWait(qz::TriggerMode mode) {
    if (m_controller->status().armed || radioOf(mode) != radioOf(kChooserRow))
        return;
    closeSettingsPanel();
    m_waitChoice = mode;
    radioOf(kChooserRow)->setChecked(true);
    showWaitChoice();
    applyTriggerMode();
    planEdited();
}

void TAnaform::showWaitChoice() {
    TqzRadioButton* radio = radioOf(kChooserRow);
    QString caption;
    for (const WaitChoiceRow& row : kWaitChoices) {
        if (row.mode == m_waitChoice && row.caption)
            caption = message(*row.caption);
    }
    if (caption.isEmpty()) {
        // Idle time: the radio's caption as the table gives it in this language.
        caption =
            qzLang1->getStringValue(*qzLang1->getPropListByType(qz::TranslationTable::stCaptions),
                                    radio->objectName(), activeLanguage());
        for (const TriggerRadioRow& row : kTriggerRadios) {
            if (caption.isEmpty() && row.mode == kChooserRow)
                caption = QString::fromUtf8(row.caption);
        }
    }
    radio->setCaption(caption);

    // Where the idle field stands, only the chosen trigger's fields show.
    const QList<QWidget*> shown = fieldsOf(m_waitChoice);
    for (const WaitChoiceRow& row : kWaitChoices) {
        for (QWidget* field : fieldsOf(row.mode))
            field->setVisible(shown.contains(field));
    }

    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        const WorkFieldRow& row = kWorkFields[i];
        if (row.threshold) {
            const auto [before, after] = unitAround(thresholdTrigger(row).watch, activeLanguage());
            auto* number = static_cast<TqzNumberEdit*>(m_workFields[i]);
            number->setPrefix(before);
            number->setSuffix(after);
        } else if (row.program) {
            // Not one of the painted controls: its reader name is set here, after the
            // radio's caption and its own hint as the others are.
            m_workFields[i]->setAccessibleName(caption + QLatin1String(", ") +
                                               m_workFields[i]->toolTip());
        }
    }
}

void TAnaform::readWorkFields(qz::ScheduleFields& fields) const {
    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        const WorkFieldRow& row = kWorkFields[i];
        if (row.program)
            fields.*row.program = static_cast<TqzEditComboBox*>(m_workFields[i])->text().trimmed();
        else if (row.threshold)
            fields.*row.threshold = static_cast<TqzNumberEdit*>(m_workFields[i])->value();
        else
            fields.*row.duration = static_cast<TqzTimeEdit*>(m_workFields[i])->timeValue();
    }
}

void TAnaform::showWorkFields(const qz::ScheduleFields& fields) {
    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        const WorkFieldRow& row = kWorkFields[i];
        if (row.program)
            static_cast<TqzEditComboBox*>(m_workFields[i])->setText(fields.*row.program);
        else if (row.threshold)
            static_cast<TqzNumberEdit*>(m_workFields[i])->setValue(fields.*row.threshold);
        else
            static_cast<TqzTimeEdit*>(m_workFields[i])->setTimeValue(fields.*row.duration);
    }
}

void TAnaform::fillInLastWorkValues(qz::ScheduleFields& fields) const {
    for (std::size_t i = 0; i < kWorkFields.size(); ++i) {
        const WorkFieldRow& row = kWorkFields[i];
        if (row.threshold) {
            const auto* number = static_cast<TqzNumberEdit*>(m_workFields[i]);
            if (!number->hasValue())
                fields.*row.threshold = number->lastValue();
        } else if (row.duration) {
            const auto* duration = static_cast<TqzTimeEdit*>(m_workFields[i]);
            if (!duration->timeValue().isValid())
                fields.*row.duration = duration->lastTimeValue();
        }
    }
}
