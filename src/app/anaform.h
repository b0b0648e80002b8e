#pragma once

#include "app/anaform_deps.h"
#include "app/anaform_rows.h"
#include "app/controller/scheduler_controller.h"
#include "i18n/message_id.h"
#include "schedule/plan.h"
#include "schedule/power_action.h"
#include "schedule/trigger_mode.h"
#include "update/update_window.h"

#include <QFont>
#include <QMap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class TqzButton;
class TqzCircledProgressBar;
class TqzComboBox;
class TqzDateEdit;
class TqzEditComboBox;
class TqzGlyphButton;
class TqzImage;
class TqzLabel;
class TqzLang;
class TqzListGroupPanel;
class TqzNumberEdit;
class TqzPanel;
class TqzRadioButton;
class TqzScrollBox;
class TqzSplitView;
class TqzSwitch;
class TqzTimeEdit;
class TqzTrayIcon;

namespace qz {
class BlockerWatch;
class HeldPrompts;
class KeepAwakeFollower;
class Notifier;
struct NotifierAction;
} // namespace qz

// The one window of the program, a view of its SchedulerController: it sends the controller the
// plan as the user edits it and the user's commands, and shows what the controller says.
// Creating it runs FormCreate (settings applied, defaults set); the first show runs FormShow
// once, before the window becomes visible (or goes to the tray); destroying it runs
// FormDestroy (settings saved). Error boxes raised before then wait for the window.
// Components carry their names as objectName, and Caption and Font are properties so the
// translation table reaches the window itself too.
class TAnaform : public QWidget, public qz::UpdateWindow {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    // The controller outlives the window. Of deps the window uses the prompts and the ones
    // after them; the services before them are the controller's.
    TAnaform(qz::SchedulerController& controller, qz::AnaformDeps deps, QWidget* parent = nullptr);
    ~TAnaform() override;

    void setVisible(bool visible) override;
    // Starts without showing the window: hidden in the tray where the desktop has one, else
    // minimised on the taskbar so that it is never lost.
    void startInTray();

    // State the tests and the other subsystems read.
    qz::SchedulerController& controller() const { return *m_controller; }
    qz::PowerAction selectedAction() const;
    qz::TriggerMode selectedMode() const;
    // What the idle-time row waits for when its radio is checked: idle time or a work-done
    // trigger, as its chooser shows.
    qz::TriggerMode waitChoice() const { return m_waitChoice; }
    int activeLanguage() const;
    bool stayOnTop() const;
    TqzLang* lang() const { return qzLang1; }
    TqzTrayIcon* trayIcon() const { return qzTrayIcon1; }

public Q_SLOTS:
    // Lifecycle.
    void FormCreate();
    void FormShow();
    void FormDestroy();

    // Chrome (title bar, bottom bar, settings panel).
    void btnUpdateClick();
    void CloseButtonClick();
    // Shows the window in front, from the tray or the taskbar too (a second start).
    void bringToFront();
    // What the user should know of the armed task, shown in the bottom bar: empty mostly.
    QString armedNotice() const;
    // The keep-awake and the blockers' watch, which outlive the window, as the window shows
    // them (anaform_awake.cpp).
    void followAwake(qz::KeepAwakeFollower& awake, qz::BlockerWatch& blockers);
    // The latest "Blocked by ..." line for the armed task, in the active language or the
    // one given; empty when nothing blocks it.
    QString blockerText(int language = 0) const;
    // Asks again which locks hold the armed task's action off; the answer comes later.
    void refreshBlockers();
    // The Stop button's stop, for the tray menu and other copies of the program.
    void cancelTask();
    void MinButtonClick();
    void qzGlyphButton1Click();
    void lblUrlClick();
    void swUstteChangeState();
    void swBildirimChangeState();
    void swBaslangicChangeState();
    void swUyanikChangeState();
    void cmbDilChange();
    void closeSettingsPanel();

    // Schedule.
    void actionButtonClick();
    void radioSuandanitibarenClick();
    void fieldChange();
    void dateEditBelirtilenSureChange();
    // The idle-time row's chooser: opens its list; a choice there checks the row's radio.
    void btnBeklemeTuruClick();
    void chooseWait(qz::TriggerMode mode);
    void UpdateDescription();
    void btnStartStopClick();
    void timerGorevTimer();
    void timerBildirimTimer();

public:
    // The message string of that row in the active language.
    QString message(qz::MessageId id) const;
    // Why arming was refused, in the active language; empty when it was armed.
    QString refusalText(qz::ArmResult result, qz::PowerAction action) const;

    // qz::UpdateWindow (anaform_update.cpp)
    QString messageString(const QString& id) const override;
    bool askYesNo(const QString& text) override;
    void stopStayingOnTop() override;
    void showUpdateRing() override;
    void setUpdateRingCaption(const QString& caption) override;
    void setUpdateRingProgress(qint64 received, qint64 total) override;
    void hideUpdateRing() override;
    void showUpdateFailure(const QString& text) override;
    void endProgram() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Construction, in anaform.cpp.
    void createComponents();
    void createChrome();
    void createScheduleArea();
    void createDescriptionPanel();
    void createSettingsPanel();
    void createSettingsRows();
    void placeComponents();
    void placeChrome();
    void placeScheduleArea();
    void placeSettingsPanel();
    TqzCircledProgressBar* createRing(QWidget* parent, const char* name, const QString& caption,
                                      int value, int fontPixels);
    void layoutDescription();
    int px(int designPixels) const;
    QFont tahoma(int pixelHeight, bool bold) const;
    // Tab order, keys and screen-reader names, in anaform_access.cpp.
    void setUpKeyboardAndReaders();

    // The first show's steps, in anaform_lifecycle.cpp: FormShow and the centring, once,
    // before the window is first on the screen or in the tray; then what waits for that.
    void prepareFirstShow();
    void startBesideTheWindow();

    // Chrome helpers, in anaform_chrome.cpp.
    void connectHandlers();
    void applyStayOnTop(bool onTop);
    // What the controller says, in anaform_lifecycle.cpp.
    void connectController();
    TqzSwitch* settingsSwitch(qz::SettingsSwitch which) const;
    int defaultLanguage() const;
    void showSwitch(qz::SettingsSwitch which, bool on);
    void showLanguage(int language);
    void reportError(const QString& text);
    void reportSaveFailure();

    // Schedule helpers, in anaform_schedule.cpp.
    TqzButton* actionButton(qz::PowerAction action) const;
    qz::ScheduleFields scheduleFields() const;
    // The plan as the controls show it; planEdited() sends it to the controller.
    qz::Plan shownPlan() const;
    void planEdited();
    void showPlan(const qz::Plan& plan);
    void applyTriggerMode();
    // Enables the fields of the checked trigger while no task is armed.
    void showTriggerFields();
    TqzRadioButton* radioOf(qz::TriggerMode mode) const;
    // The input fields of the trigger, as its row names them.
    QList<QWidget*> fieldsOf(qz::TriggerMode mode) const;
    // The time field that shows this value of the plan.
    TqzTimeEdit* timeField(QTime qz::ScheduleFields::*value) const;
    // Every input field of the triggers, once each.
    QList<QWidget*> allFields() const;
    void showStatus(const qz::TaskStatus& status);
    void taskArmedChanged(bool armed);
    void taskProgressChanged(quint32 maximum, quint32 value, qint64 remainingSpanMSecs);
    void showPendingProgress();
    void showReminder(qint64 remainingSpanMSecs);
    void setArmedLook(bool armed);
    void setScheduleInputsEnabled(bool enabled);
    void setActionButtonsEnabled(bool enabled);
    void refreshArmedTexts();

    // The idle-time row's chooser and the work-done triggers' fields, in anaform_wait.cpp.
    void createWaitRow();
    void placeWaitRow();
    // The fields of the work-done trigger that read them, in reading order.
    QList<QWidget*> workFieldsOf(qz::TriggerMode mode) const;
    // The radio's caption, the fields shown in the row, their units and reader names, as
    // the choice and the language say.
    void showWaitChoice();
    void readWorkFields(qz::ScheduleFields& fields) const;
    void showWorkFields(const qz::ScheduleFields& fields);
    // A field that holds no value gives its last one, for the sentence.
    void fillInLastWorkValues(qz::ScheduleFields& fields) const;
    // The ring's caption and second line for the armed task, its end that far away.
    void showRingTexts(qint64 remainingSpanMSecs);

    // Outcomes, in anaform_outcomes.cpp.
    QString actionCaption(qz::PowerAction action) const;
    // The action as the messages name it in the active language.
    QString actionInMessage(qz::PowerAction action) const;
    // The message naming the action, with the system's reason told in the user's words on a
    // line of its own.
    QString actionMessage(qz::MessageId id, qz::PowerAction action, const QString& reason) const;
    void showRefusal(const QString& text);
    // Asks the system which actions it can do and shows the others as unavailable.
    void markUnavailableActions();
    void taskFailed(qz::PowerAction action, const QString& error);
    void taskMissed(qz::PowerAction action, const QDateTime& dueTime);
    void notifyOutcome(const QString& text);
    QString missedText(qz::PowerAction action, const QDateTime& dueTime) const;
    // The notice is kept as how to write it, so a language change writes it again; an empty
    // text, or no notice, brings back the web address.
    void showNotice(std::function<QString()> compose);
    void refreshNotice();
    void refreshUnavailableTips();

    // Tray menu, tip and reminder choices, in anaform_tray.cpp.
    void createTrayMenu();
    // The reminder notifier, made at the first show or at the first call before it: it is
    // made over the tray icon, whose making waits on the session bus.
    qz::Notifier* notifier();
    void refreshTrayMenu();
    void refreshTrayTip();
    QList<qz::NotifierAction> reminderActions() const;

    qz::AnaformDeps m_deps;
    qz::HeldPrompts* m_heldPrompts = nullptr; // m_deps.prompts, holding errors until shown
    std::unique_ptr<qz::Notifier> m_notifier;
    std::unique_ptr<qz::UpdateTask> m_updater;
    qz::SchedulerController* m_controller;
    bool m_shown = false;
    bool m_armedShown = false; // the status the Start button and the inputs show
    bool m_layingOutDescription = false;
    // The countdown's last step, until the ring shows it: a window in the tray is not drawn,
    // so its ring catches up when it comes back rather than every second.
    struct RingProgress {
        quint32 maximum;
        quint32 value;
        qint64 remainingSpanMSecs;
    };
    std::optional<RingProgress> m_pendingProgress;
    // The actions the system says it cannot do, with its reason.
    QMap<qz::PowerAction, QString> m_unavailable;
    std::function<QString()> m_notice;
    qz::BlockerWatch* m_blockers = nullptr;
    bool m_versionCheckStarted = false;
    bool m_destroyed = false;

    // Components, by the names the translation table and the settings use.
    TqzPanel* panelClient = nullptr;
    TqzPanel* panelTop = nullptr;
    TqzImage* qzImage1 = nullptr;
    TqzLabel* lblCaption = nullptr;
    TqzGlyphButton* CloseButton = nullptr;
    TqzGlyphButton* MinButton = nullptr;
    TqzGlyphButton* qzGlyphButton1 = nullptr;
    TqzGlyphButton* btnUpdate = nullptr;
    TqzPanel* panelBottom = nullptr;
    TqzLabel* lblUrl = nullptr;
    TqzLabel* lblNotice = nullptr; // what became of a task that was not carried out
    TqzPanel* panelAna = nullptr;
    TqzPanel* panelCenter = nullptr;
    TqzPanel* qzPanel1 = nullptr;
    TqzSplitView* qzSplitView1 = nullptr;
    TqzScrollBox* qzScrollBox1 = nullptr;
    TqzListGroupPanel* qzListGroupPanel1 = nullptr;
    TqzLabel* qzLabel1 = nullptr;
    TqzLabel* qzLabel5 = nullptr;
    TqzLabel* qzLabel6 = nullptr;
    TqzLabel* qzLabel7 = nullptr;
    TqzLabel* qzLabel8 = nullptr;
    TqzComboBox* cmbDil = nullptr;
    TqzSwitch* swUstte = nullptr;
    TqzSwitch* swBildirim = nullptr;
    TqzSwitch* swBaslangic = nullptr;
    TqzSwitch* swUyanik = nullptr;
    TqzCircledProgressBar* qzProgressbar1 = nullptr;

    // The six action buttons and the four trigger radios, by the action's and the trigger's
    // value; anaform_rows.h says how they stand.
    std::array<TqzButton*, qz::kPowerActionNames.size()> m_actionButtons{};
    std::array<TqzRadioButton*, qz::kTriggers.size()> m_triggerRadios{};
    // The four time fields in the order of their rows (anaform_rows.h), and the date field.
    std::array<TqzTimeEdit*, 4> m_timeFields{};
    TqzDateEdit* dateEditBelirtilenSure = nullptr;
    // The idle-time row's chooser, its choice, and the work-done triggers' fields in the
    // order of their rows.
    TqzGlyphButton* btnBeklemeTuru = nullptr;
    qz::TriggerMode m_waitChoice = qz::window_rows::kChooserRow;
    std::array<QWidget*, qz::window_rows::kWorkFields.size()> m_workFields{};
    TqzCircledProgressBar* progress = nullptr;
    TqzGlyphButton* btnStartStop = nullptr;
    TqzLabel* lblBil = nullptr;
    TqzLabel* lblTarih = nullptr;
    TqzLabel* lblislem = nullptr;
    TqzLabel* lbltarihEn = nullptr;

    TqzLang* qzLang1 = nullptr;
    TqzTrayIcon* qzTrayIcon1 = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_showHideAction = nullptr;
    QAction* m_postponeAction = nullptr;
    QAction* m_cancelAction = nullptr;
    QAction* m_quitAction = nullptr;
};
