// The schedule handlers: action buttons, trigger radios, fields, the description, and the
// countdown from arming to carrying out the action.
#include "app/anaform.h"
#include "app/anaform_rows.h"

#include "i18n/qz_lang.h"
#include "reminders/notifier.h"
#include "reminders/reminder_decision.h"
#include "schedule/countdown_math.h"
#include "schedule/description.h"
#include "schedule/work_texts.h"
#include "task/scheduled_task.h"
#include "widgets/qz_button.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_style.h"
#include "widgets/qz_time_edit.h"

#include <QSignalBlocker>

#include <limits>
#include <utility>
#include <vector>

namespace {

int ringInt(quint32 value) {
    return static_cast<int>(qMin<quint32>(value, std::numeric_limits<int>::max()));
}

} // namespace

TqzButton* TAnaform::actionButton(qz::PowerAction action) const {
    return m_actionButtons[static_cast<std::size_t>(action)];
}

qz::PowerAction TAnaform::selectedAction() const {
    for (qz::PowerAction a : qz::kAllPowerActions)
        if (actionButton(a)->isDown())
            return a;
    return qz::PowerAction::Shutdown;
}

TqzRadioButton* TAnaform::radioOf(qz::TriggerMode mode) const {
    return m_triggerRadios[static_cast<std::size_t>(mode)];
}

QList<QWidget*> TAnaform::fieldsOf(qz::TriggerMode mode) const {
    namespace rows = qz::window_rows;
    QList<QWidget*> fields;
    if (mode == rows::kDateFieldMode)
        fields.append(dateEditBelirtilenSure);
    for (std::size_t i = 0; i < rows::kTimeFields.size(); ++i) {
        if (rows::kTimeFields[i].mode == mode)
            fields.append(m_timeFields[i]);
    }
    fields.append(workFieldsOf(mode));
    return fields;
}

QList<QWidget*> TAnaform::allFields() const {
    QList<QWidget*> all;
    for (qz::TriggerMode mode : qz::kAllTriggerModes) {
        for (QWidget* field : fieldsOf(mode)) {
            if (!all.contains(field))
                all.append(field);
        }
    }
    return all;
}

TqzTimeEdit* TAnaform::timeField(QTime qz::ScheduleFields::*value) const {
    for (std::size_t i = 0; i < qz::window_rows::kTimeFields.size(); ++i) {
        if (qz::window_rows::kTimeFields[i].value == value)
            return m_timeFields[i];
    }
    return nullptr;
}

qz::TriggerMode TAnaform::selectedMode() const {
    for (const qz::window_rows::TriggerRadioRow& row : qz::window_rows::kTriggerRadios) {
        if (radioOf(row.mode)->isChecked())
            return row.mode == qz::window_rows::kChooserRow ? m_waitChoice : row.mode;
    }
    return qz::TriggerMode::Everyday;
}

qz::ScheduleFields TAnaform::scheduleFields() const {
    qz::ScheduleFields f;
    for (std::size_t i = 0; i < qz::window_rows::kTimeFields.size(); ++i)
        f.*qz::window_rows::kTimeFields[i].value = m_timeFields[i]->timeValue();
    f.specifiedDate = dateEditBelirtilenSure->date();
    readWorkFields(f);
    return f;
}

void TAnaform::actionButtonClick() {
    closeSettingsPanel();
    planEdited();
    UpdateDescription();
}

void TAnaform::radioSuandanitibarenClick() {
    applyTriggerMode();
    planEdited();
}

void TAnaform::applyTriggerMode() {
    closeSettingsPanel();
    showTriggerFields();
    UpdateDescription();
}

void TAnaform::showTriggerFields() {
    const QList<QWidget*> chosen = fieldsOf(selectedMode());
    const bool editable = !m_controller->status().armed;
    for (QWidget* field : allFields())
        field->setEnabled(editable && chosen.contains(field));
    // The chooser takes a click whenever the inputs do; Tab reaches it, as a field of its
    // row, while the row's radio is chosen.
    btnBeklemeTuru->setEnabled(editable);
    btnBeklemeTuru->setTabStop(editable && radioOf(qz::window_rows::kChooserRow)->isChecked());
}

void TAnaform::fieldChange() {
    closeSettingsPanel();
    planEdited();
    UpdateDescription();
}

void TAnaform::dateEditBelirtilenSureChange() {
    planEdited();
    UpdateDescription();
}

qz::Plan TAnaform::shownPlan() const {
    qz::Plan plan;
    plan.action = selectedAction();
    plan.mode = selectedMode();
    plan.fields = scheduleFields();
    return plan;
}

void TAnaform::planEdited() {
    m_controller->editPlan(shownPlan());
}

void TAnaform::showPlan(const qz::Plan& plan) {
    // A plan from elsewhere (a request, a postpone) changes the schedule area as the user's
    // own change does: the settings panel closes over it.
    if (!(plan == shownPlan()))
        closeSettingsPanel();
    // Shown as it is, without the handlers a user's change runs: they would send it back.
    {
        const QSignalBlocker quiet(actionButton(plan.action));
        actionButton(plan.action)->setDown(true);
    }
    radioOf(plan.mode)->setChecked(true);
    // A trigger of the idle-time row becomes its choice; another keeps the row's choice.
    if (radioOf(plan.mode) == radioOf(qz::window_rows::kChooserRow))
        m_waitChoice = plan.mode;
    const qz::ScheduleFields& f = plan.fields;
    std::vector<QSignalBlocker> quiet;
    for (QWidget* field : allFields())
        quiet.emplace_back(field);
    for (std::size_t i = 0; i < qz::window_rows::kTimeFields.size(); ++i)
        m_timeFields[i]->setTimeValue(f.*qz::window_rows::kTimeFields[i].value);
    if (f.specifiedDate.isValid())
        dateEditBelirtilenSure->setDate(f.specifiedDate);
    showWorkFields(f);
    quiet.clear();
    showWaitChoice();
    showTriggerFields();
    UpdateDescription();
    refreshTrayTip();
}

void TAnaform::UpdateDescription() {
    const qz::Plan shown = shownPlan();
    qz::DescriptionInput in;
    in.action = shown.action;
    in.mode = shown.mode;
    in.fields = shown.fields;
    // While a field holds no value (a date half typed, 24:00) the sentence keeps its last.
    for (std::size_t i = 0; i < qz::window_rows::kTimeFields.size(); ++i) {
        QTime& value = in.fields.*qz::window_rows::kTimeFields[i].value;
        if (!value.isValid())
            value = m_timeFields[i]->lastTimeValue();
    }
    if (!in.fields.specifiedDate.isValid())
        in.fields.specifiedDate = dateEditBelirtilenSure->lastDate();
    fillInLastWorkValues(in.fields);
    const TqzTimeEdit* everyday = timeField(&qz::ScheduleFields::everyday);
    in.everydayText = everyday->timeValue().isValid()
                          ? everyday->time()
                          : everyday->lastTimeValue().toString(QStringLiteral("HH:mm"));
    in.language = qzLang1->activeLanguage();
    const auto d = qz::composeDescription(in);
    if (!d)
        return;
    const bool turkish = d->timeLabel == qz::ScheduleDescription::TimeLabel::Turkish;
    lblTarih->setVisible(turkish);
    lbltarihEn->setVisible(!turkish);
    lblBil->setCaption(d->subject);
    (turkish ? lblTarih : lbltarihEn)->setCaption(d->time);
    lblislem->setCaption(d->verb);
    layoutDescription();
}

void TAnaform::btnStartStopClick() {
    closeSettingsPanel();
    if (m_controller->status().armed)
        m_controller->stop();
    else
        showRefusal(refusalText(m_controller->start(), selectedAction()));
}

void TAnaform::showStatus(const qz::TaskStatus& status) {
    if (status.armed != m_armedShown) {
        m_armedShown = status.armed;
        taskArmedChanged(status.armed);
    } else {
        refreshTrayTip(); // the due time moved
    }
}

void TAnaform::taskArmedChanged(bool armed) {
    setArmedLook(armed);
    if (armed) {
        showNotice([this] { return armedNotice(); });
        setScheduleInputsEnabled(false);
    } else {
        m_pendingProgress.reset(); // the ring shows the stopped look below
        setScheduleInputsEnabled(true);
        applyTriggerMode(); // then only the chosen trigger's fields stay enabled
        refreshNotice();    // a word about the armed task no longer holds
        progress->setShowProgressText(true);
        progress->setSubCaption(QString());
        progress->setCaption(qz::remainingTimeTitle(activeLanguage()));
        progress->setValue(progress->maxValue());
    }
    btnStartStop->setCaption(qz::startButtonCaption(armed, activeLanguage()));
    refreshTrayTip();
}

void TAnaform::setArmedLook(bool armed) {
    btnStartStop->setGlyphKind(armed ? TqzGlyphButton::qzbgkCancel : TqzGlyphButton::qzbgkOk);
    btnStartStop->setSolidLook(armed ? qz::kAccentOrange : qz::kBrandBlue);
}

void TAnaform::setScheduleInputsEnabled(bool enabled) {
    setActionButtonsEnabled(enabled);
    for (qz::TriggerMode mode : qz::kAllTriggerModes)
        radioOf(mode)->setEnabled(enabled);
    for (QWidget* field : allFields())
        field->setEnabled(enabled);
    btnBeklemeTuru->setEnabled(enabled);
}

void TAnaform::setActionButtonsEnabled(bool enabled) {
    // An action the system says it cannot do stays unavailable.
    for (qz::PowerAction a : qz::kAllPowerActions)
        actionButton(a)->setEnabled(enabled && !m_unavailable.contains(a));
}

void TAnaform::taskProgressChanged(quint32 maximum, quint32 value, qint64 remainingSpanMSecs) {
    m_pendingProgress = RingProgress{maximum, value, remainingSpanMSecs};
    if (!m_shown || isVisible())
        showPendingProgress();
}

void TAnaform::showPendingProgress() {
    if (!m_pendingProgress)
        return;
    const RingProgress p = *std::exchange(m_pendingProgress, std::nullopt);
    if (m_controller->status().waitsFor == qz::TaskWait::Event) {
        // Awaiting a program's end there is no end time yet: an empty ring, no share.
        progress->setMaxValue(1);
        progress->setValue(0);
    } else {
        progress->setMaxValue(ringInt(p.maximum));
        progress->setValue(ringInt(p.value));
    }
    showRingTexts(p.remainingSpanMSecs);
}

void TAnaform::showRingTexts(qint64 remainingSpanMSecs) {
    const int language = activeLanguage();
    const qz::WorkReading& reading = m_controller->workReading();
    const bool awaiting = m_controller->status().waitsFor == qz::TaskWait::Event;
    progress->setShowProgressText(!awaiting);
    if (awaiting) {
        progress->setCaption(qz::processesText(reading.program, reading.processes, language));
        progress->setSubCaption(QString());
        return;
    }
    progress->setCaption(qz::remainingTimeText(remainingSpanMSecs, language));
    // A quiet trigger's reading under the time its quiet has left to last.
    progress->setSubCaption(qz::readingText(reading.watch, reading.value, language));
}

void TAnaform::timerGorevTimer() {
    m_controller->timerGorevTimer();
}

void TAnaform::timerBildirimTimer() {
    m_controller->timerBildirimTimer();
}

void TAnaform::showReminder(qint64 remainingSpanMSecs) {
    if (!m_notifier)
        return;
    QString body = qz::reminderBody(message(qz::MessageId::TimeToComplete),
                                    qz::remainingTimeText(remainingSpanMSecs, activeLanguage()));
    // What holds the action off, as last heard; the next reminder hears again.
    if (const QString blocked = blockerText(); !blocked.isEmpty())
        body += QLatin1Char('\n') + blocked;
    refreshBlockers();
    m_notifier->showReminder(qz::reminderName(), qz::reminderTitle(), body, reminderActions());
}

void TAnaform::refreshArmedTexts() {
    // The table writes the idle captions; an armed task keeps its own.
    if (!m_controller->status().armed)
        return;
    btnStartStop->setCaption(qz::startButtonCaption(true, activeLanguage()));
    showRingTexts(m_controller->refreshRemainingSpan());
}
