// What the user can do about the task without the window: the tray icon's menu and tip,
// and the choices a reminder offers.
#include "app/anaform.h"

#include "i18n/program_titles.h"
#include "reminders/notifier.h"
#include "reminders/reminder_choice.h"
#include "schedule/work_texts.h"
#include "task/scheduled_task.h"
#include "tray/qz_tray_icon.h"

#include <QMenu>

void TAnaform::createTrayMenu() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_showHideAction = m_trayMenu->addAction(QString(), this, [this] {
        if (isVisible() && !isMinimized())
            qzGlyphButton1Click();
        else
            bringToFront();
    });
    m_postponeAction =
        m_trayMenu->addAction(QString(), m_controller, &qz::SchedulerController::postpone);
    m_cancelAction = m_trayMenu->addAction(QString(), this, &TAnaform::cancelTask);
    m_trayMenu->addSeparator();
    m_quitAction = m_trayMenu->addAction(QString(), this, &TAnaform::CloseButtonClick);
    connect(m_trayMenu, &QMenu::aboutToShow, this, &TAnaform::refreshTrayMenu);
    qzTrayIcon1->setMenu(m_trayMenu);
    refreshTrayMenu();
}

// Creates the notifier lazily on first call, and only when a factory is given; if the factory
// returns null, m_notifier stays empty and the next call tries again.
qz::Notifier* TAnaform::notifier() {
    if (!m_notifier && m_deps.makeNotifier) {
        m_notifier = m_deps.makeNotifier(qzTrayIcon1->systemTrayIcon());
        if (m_notifier)
            m_notifier->setActionHandler([this](const QString& key) {
                // A key that cannot be read is ignored; a readable key carries its own task id,
                // which goes to the controller with the choice.
                const std::optional<qz::ReminderChoiceKey> read = qz::readReminderChoice(key);
                if (!read)
                    return;
                switch (read->choice) {
                case qz::ReminderChoice::Postpone:
                    m_controller->postponeTask(read->taskId);
                    break;
                case qz::ReminderChoice::Cancel:
                    m_controller->cancelTask(read->taskId);
                    break;
                }
            });
    }
    return m_notifier.get();
}

// Runs on each aboutToShow and once at creation, so the captions follow the current language and
// window state whenever the menu opens.
void TAnaform::refreshTrayMenu() {
    m_showHideAction->setText(
        message(isVisible() && !isMinimized() ? qz::MessageId::TrayHide : qz::MessageId::TrayShow));
    m_postponeAction->setText(message(qz::MessageId::Postpone));
    m_cancelAction->setText(message(qz::MessageId::CancelTask));
    m_quitAction->setText(message(qz::MessageId::Quit));
    // Postpone shows only while the task allows it, and Cancel only while a task is armed.
    const qz::TaskStatus task = m_controller->status();
    m_postponeAction->setVisible(task.canPostpone);
    m_cancelAction->setVisible(task.armed);
}

void TAnaform::refreshTrayTip() {
    QString tip = QString::fromUtf8(qz::kTrayTitle);
    const qz::TaskStatus task = m_controller->status();
    // A known due time gives a line with the action's caption and its time as HH:mm; without one,
    // a task awaiting an event names what it waits for instead. Any blocker text comes last, each
    // part on its own line.
    if (task.armed && task.due)
        tip += QLatin1Char('\n') +
               message(qz::MessageId::DueAt)
                   .arg(actionCaption(task.action), task.due->toString(QStringLiteral("HH:mm")));
    else if (task.waitsFor == qz::TaskWait::Event) {
        const qz::WorkReading& reading = m_controller->workReading();
        tip += QLatin1Char('\n') + actionCaption(task.action) + QStringLiteral(": ") +
               qz::waitingForText(reading.program, reading.processes, activeLanguage());
    }
    if (const QString blocked = blockerText(); !blocked.isEmpty())
        tip += QLatin1Char('\n') + blocked;
    qzTrayIcon1->setHint(tip);
}

QList<qz::NotifierAction> TAnaform::reminderActions() const {
    QList<qz::NotifierAction> actions;
    // The keys carry the armed task's id, so a choice clicked later still addresses the task it
    // was offered for; Cancel is always offered, Postpone only when allowed.
    const quint64 taskId = m_controller->armedTaskId();
    if (m_controller->status().canPostpone)
        actions.append({qz::reminderChoiceKey(qz::ReminderChoice::Postpone, taskId),
                        message(qz::MessageId::Postpone)});
    actions.append({qz::reminderChoiceKey(qz::ReminderChoice::Cancel, taskId),
                    message(qz::MessageId::CancelTask)});
    return actions;
}

void TAnaform::cancelTask() {
    // Going through btnStartStopClick also closes the settings panel, and only while armed, so the
    // click never starts a task.
    if (m_controller->status().armed)
        btnStartStopClick(); // exactly as the Stop button
}
