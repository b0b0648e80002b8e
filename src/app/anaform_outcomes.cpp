// What the window tells the user about a task that did not go as set: refused at Start,
// refused by the system at the end, or skipped because its time passed unseen.
#include "app/anaform.h"

#include "app/power_reason_text.h"
#include "app/user_prompts.h"
#include "i18n/program_titles.h"
#include "reminders/notifier.h"
#include "schedule/phrases.h"
#include "widgets/qz_button.h"
#include "widgets/qz_label.h"

#include <QLocale>
#include <QStringList>

namespace {

// Identity of the outcome notification: a new one replaces the last, and leaves the
// countdown's reminders alone.
const char* const kOutcomeNotification = "QZ outcome";

} // namespace

QString TAnaform::actionCaption(qz::PowerAction action) const {
    return actionButton(action)->caption();
}

QString TAnaform::actionInMessage(qz::PowerAction action) const {
    // Where the captions are orders (Turkish ones), the message names the action by its noun.
    const std::string_view noun =
        qz::phrasesOf(activeLanguage()).actions[static_cast<std::size_t>(action)].noun;
    return noun.empty() ? actionCaption(action) : qz::phrase(noun);
}

QString TAnaform::actionMessage(qz::MessageId id, qz::PowerAction action,
                                const QString& reason) const {
    return message(id).arg(actionInMessage(action)) + QLatin1Char('\n') +
           qz::explainPowerReason(reason, [this](qz::MessageId row) { return message(row); });
}

QString TAnaform::refusalText(qz::ArmResult result, qz::PowerAction action) const {
    switch (result) {
    case qz::ArmResult::AlreadyArmed:
        return message(qz::MessageId::AlreadyArmed);
    case qz::ArmResult::NotInFuture:
        return message(qz::MessageId::PastDate);
    case qz::ArmResult::SkippedByClockChange:
        return message(qz::MessageId::SkippedByClockChange);
    case qz::ArmResult::IdleNotMeasurable: {
        // What was tried and missing, as the system names it.
        const QString why = m_controller->refusal();
        return why.isEmpty() ? message(qz::MessageId::IdleNotMeasurable)
                             : message(qz::MessageId::IdleNotMeasurable) + QLatin1Char('\n') + why;
    }
    case qz::ArmResult::ActionUnavailable:
        return actionMessage(qz::MessageId::ActionUnavailable, action, m_controller->refusal());
    case qz::ArmResult::ImpossibleDate:
        return message(qz::MessageId::ImpossibleDate);
    case qz::ArmResult::Unreadable:
        return message(qz::MessageId::UnreadableTime);
    case qz::ArmResult::StoredTaskUnreadable:
        return message(qz::MessageId::StoredTaskUnreadable);
    case qz::ArmResult::ThresholdOutOfRange:
        return message(qz::MessageId::ThresholdOutOfRange);
    case qz::ArmResult::ZeroDuration:
        return message(qz::MessageId::ZeroQuietTime);
    case qz::ArmResult::NoProgramNamed:
        return message(qz::MessageId::NoProgramNamed);
    case qz::ArmResult::NotAProcess:
        return message(qz::MessageId::NotAProcess);
    case qz::ArmResult::ProgramNotRunning: {
        const QString close = m_controller->refusal();
        return close.isEmpty() ? message(qz::MessageId::ProgramNotRunning)
                               : message(qz::MessageId::ProgramNotRunning) + QLatin1Char('\n') +
                                     message(qz::MessageId::CloseNames)
                                         .arg(close.split(QLatin1Char('\n')).join(u", "));
    }
    case qz::ArmResult::NotMeasurable:
        return message(qz::MessageId::NotMeasurable);
    case qz::ArmResult::Armed:
        break;
    }
    return {};
}

void TAnaform::markUnavailableActions() {
    m_unavailable.clear();
    for (qz::PowerAction action : qz::kAllPowerActions) {
        const qz::PowerAvailability answer = m_controller->availability(action);
        // Shown as unavailable, its tip saying why; Start refuses it all the same.
        if (!answer.possible)
            m_unavailable.insert(action, QString::fromStdString(answer.reason));
    }
    setActionButtonsEnabled(!m_controller->status().armed);
    refreshUnavailableTips();
}

void TAnaform::refreshUnavailableTips() {
    for (qz::PowerAction action : qz::kAllPowerActions) {
        const auto reason = m_unavailable.constFind(action);
        actionButton(action)->setToolTip(
            reason == m_unavailable.cend()
                ? QString()
                : actionMessage(qz::MessageId::ActionUnavailable, action, *reason));
    }
}

QString TAnaform::armedNotice() const {
    // The armed task may wait for a password nobody is there to give.
    const qz::TaskStatus task = m_controller->status();
    if (!task.armed)
        return {};
    QStringList lines;
    if (task.asksPassword)
        lines << message(qz::MessageId::AuthorisationAsked).arg(actionInMessage(task.action));
    if (const QString blocked = blockerText(); !blocked.isEmpty())
        lines << blocked;
    return lines.join(QLatin1Char('\n'));
}

void TAnaform::showRefusal(const QString& text) {
    if (!text.isEmpty())
        m_deps.prompts->showError(this, QString::fromUtf8(qz::kRefusalTitle), text);
}

void TAnaform::taskFailed(qz::PowerAction action, const QString& error) {
    const QString text = actionMessage(qz::MessageId::ActionFailed, action, error);
    // The window may be in the tray: the notification is what is seen first.
    notifyOutcome(text);
    // Told inside the task's life: the task goes on (an everyday one to its next day) while
    // the box stays open.
    m_deps.prompts->tellError(this, QString::fromUtf8(qz::kProgramTitle), text);
}

QString TAnaform::missedText(qz::PowerAction action, const QDateTime& dueTime) const {
    const QLocale locale(qz::phrasesOf(activeLanguage()).locale);
    return message(qz::MessageId::DeadlineMissed)
        .arg(actionInMessage(action), locale.toString(dueTime, QLocale::ShortFormat));
}

void TAnaform::taskMissed(qz::PowerAction action, const QDateTime& dueTime) {
    notifyOutcome(missedText(action, dueTime));
    showNotice([this, action, dueTime] { return missedText(action, dueTime); });
}

void TAnaform::notifyOutcome(const QString& text) {
    if (qz::Notifier* n = notifier())
        n->showReminder(QString::fromLatin1(kOutcomeNotification),
                        QString::fromUtf8(qz::kProgramTitle), text);
}

void TAnaform::showNotice(std::function<QString()> compose) {
    // The bottom bar carries the notice in place of the web address until it is clicked
    // or the next task is armed.
    m_notice = std::move(compose);
    refreshNotice();
}

void TAnaform::refreshNotice() {
    const QString text = m_notice ? m_notice() : QString();
    lblNotice->setCaption(text);
    lblNotice->setVisible(!text.isEmpty());
    lblUrl->setVisible(text.isEmpty());
}
