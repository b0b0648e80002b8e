// Creation, first show and destruction of the window, and how it shows what the controller says.
#include "app/anaform.h"

#include "app/held_prompts.h"
#include "app/process/guarded_application.h"
#include "app/user_prompts.h"
#include "i18n/language_choice.h"
#include "i18n/qz_lang.h"
#include "tray/qz_tray_icon.h"
#include "update/update_task.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_switch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr int kVersionCheckDelayMSecs = 1500;

} // namespace

void TAnaform::FormCreate() {
    // The controller applies the stored settings and the day's defaults; the window shows
    // them as it is told.
    qz::runGuarded(*m_deps.prompts, this, [this] { m_controller->create(defaultLanguage()); });
}

void TAnaform::setVisible(bool visible) {
    if (visible)
        prepareFirstShow();
    QWidget::setVisible(visible);
    if (visible) {
        showPendingProgress();
        startBesideTheWindow();
    }
}

void TAnaform::startInTray() {
    prepareFirstShow();
    qzTrayIcon1->startInTray();
    startBesideTheWindow();
}

void TAnaform::prepareFirstShow() {
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TAnaform::startBesideTheWindow() {
    // The window's icon for the message boxes too, from now: set before the window was made,
    // the application's icon would be converted for it once more when it is.
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(windowIcon());
    notifier(); // reminders are shown from the first show on
    // The errors of the creation and the first show, over the window now that it is there.
    m_heldPrompts->release();
    if (!m_versionCheckStarted && m_deps.makeUpdater) {
        // The version check runs beside the window, in a worker process started a moment
        // after the window is on the screen: starting a second process at once would take
        // a core from the window's first appearance.
        m_versionCheckStarted = true;
        QTimer::singleShot(kVersionCheckDelayMSecs, this, [this] {
            qz::runGuarded(*m_deps.prompts, this, [this] {
                m_updater = m_deps.makeUpdater(*this);
                if (m_updater)
                    m_updater->start();
            });
        });
    }
}

void TAnaform::FormShow() {
    qz::runGuarded(*m_deps.prompts, this, [this] {
        applyStayOnTop(m_controller->switchOn(qz::SettingsSwitch::StayOnTop));
        // Which actions this system can do is asked once the window is up: the answers
        // take round trips the first appearance need not wait for.
        QTimer::singleShot(1000, this, &TAnaform::markUnavailableActions);
        const qz::ArmResult rearmed = m_controller->show();
        radioOf(selectedMode())->setFocus();
        // A stored task the system can no longer carry out is not dropped without a word.
        showRefusal(refusalText(rearmed, selectedAction()));
    });
}

void TAnaform::FormDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_updater.reset();
    qz::runGuarded(*m_deps.prompts, this, [this] { m_controller->close(); });
}

// --- What the controller says

void TAnaform::connectController() {
    qz::SchedulerController* c = m_controller;
    connect(c, &qz::SchedulerController::planChanged, this, &TAnaform::showPlan);
    connect(c, &qz::SchedulerController::switchChanged, this, &TAnaform::showSwitch);
    connect(c, &qz::SchedulerController::languageChanged, this, &TAnaform::showLanguage);
    connect(c, &qz::SchedulerController::logonEntryFailed, this, &TAnaform::reportError);
    connect(c, &qz::SchedulerController::logonEntryNotRemoved, this,
            [this] { reportError(message(qz::MessageId::LogonEntryNotRemoved)); });
    connect(c, &qz::SchedulerController::saveFailed, this, &TAnaform::reportSaveFailure);
    connect(c, &qz::SchedulerController::statusChanged, this, &TAnaform::showStatus);
    connect(c, &qz::SchedulerController::progressChanged, this, &TAnaform::taskProgressChanged);
    connect(c, &qz::SchedulerController::reminderDue, this, &TAnaform::showReminder);
    connect(c, &qz::SchedulerController::actionFailed, this, &TAnaform::taskFailed);
    connect(c, &qz::SchedulerController::actionMissed, this, &TAnaform::taskMissed);
    // The ring shows the moved end; the settings panel would cover it.
    connect(c, &qz::SchedulerController::postponed, this, &TAnaform::closeSettingsPanel);
}

TqzSwitch* TAnaform::settingsSwitch(qz::SettingsSwitch which) const {
    switch (which) {
    case qz::SettingsSwitch::Notifications:
        return swBildirim;
    case qz::SettingsSwitch::StayOnTop:
        return swUstte;
    case qz::SettingsSwitch::KeepAwake:
        return swUyanik;
    case qz::SettingsSwitch::RunAtStartup:
        break;
    }
    return swBaslangic;
}

void TAnaform::showSwitch(qz::SettingsSwitch which, bool on) {
    {
        const QSignalBlocker quiet(settingsSwitch(which));
        settingsSwitch(which)->setOn(on);
    }
    if (which == qz::SettingsSwitch::StayOnTop)
        applyStayOnTop(on);
}

void TAnaform::showLanguage(int language) {
    qzLang1->setActiveLanguage(language);
    showWaitChoice(); // the table wrote the idle caption and the hints
    {
        const QSignalBlocker quiet(cmbDil);
        cmbDil->setItemIndex(language - 1);
    }
    UpdateDescription();
    refreshArmedTexts();
    refreshNotice();
    refreshUnavailableTips();
    refreshTrayTip();
}

void TAnaform::reportError(const QString& text) {
    // Not at the very end: a box then would hold up the end of the session. Told, never
    // waited on: a save or a logon entry can fail just before an action is carried out.
    if (!m_destroyed)
        m_deps.prompts->tellError(this, QString::fromUtf8(qz::kProgramTitle), text);
}

void TAnaform::reportSaveFailure() {
    const QString text = message(qz::MessageId::SettingsNotSaved);
    // The window may be in the tray: the notification is what is seen first.
    notifyOutcome(text);
    reportError(text);
}

int TAnaform::defaultLanguage() const {
    if (m_deps.systemLocaleName)
        return qz::defaultLanguage(QLocale(m_deps.systemLocaleName()));
    return qz::defaultLanguage();
}

QString TAnaform::message(qz::MessageId id) const {
    return messageString(qz::messageKey(id));
}
