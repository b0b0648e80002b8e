#pragma once

#include "app/controller/task_status.h"
#include "power/power_backend.h"
#include "schedule/arm_result.h"
#include "schedule/plan.h"
#include "sensors/work_sensors.h"
#include "settings/settings_store.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace qz {

class Clock;
class ScheduledTask;
struct WorkReading;

// The four switches of the settings panel.
enum class SettingsSwitch {
    Notifications, // swBildirim
    StayOnTop,     // swUstte
    RunAtStartup,  // swBaslangic
    KeepAwake,     // swUyanik
};

// The scheduler's state, without widgets: the task and what the user set up around it (the
// plan, the three switches, the language, the start at logon) and their saves, which follow
// one another (an armed everyday task registers the logon start, the reminders follow their
// switch), so they stay in one owner. The window, the tray menu, the reminders and other copies of
// the program send it plans and commands; they see the task only through its status, its progress
// and its outcomes, as its signals say.
//
// Saves: at every choice (plan, switch, language), when a task is armed or ends, just before
// an action is carried out, and at the end of the program. Only an everyday task that is
// armed, or "Everyday" chosen at the end of the program, registers the start at logon.
class SchedulerController : public QObject {
    Q_OBJECT

public:
    // power, the sensors and store may be null: no power call, no reading, nothing stored.
    SchedulerController(const Clock& clock, PowerBackend* power, TaskSensors sensors,
                        std::unique_ptr<SettingsStore> store, QObject* parent = nullptr);

    // The task itself, for the tests of its owner; views read status().
    ScheduledTask& task() const { return *m_task; }
    // The task as it stands now; statusChanged() tells each change.
    TaskStatus status() const;
    // Refreshes the remaining span from the clock, for a text shown outside a tick: now -
    // the end in milliseconds, as progressChanged() gives it.
    qint64 refreshRemainingSpan();
    // What the system says of the action now (possible when there is no power backend).
    PowerAvailability availability(PowerAction action) const;
    // Why the last arm refused the action as unavailable, in the system's words; for a
    // program not running, the names of running ones close to it, one a line.
    QString refusal() const;
    // The armed work-done task's last reading, for the ring's second line and the status.
    const WorkReading& workReading() const;
    const Plan& plan() const { return m_plan; }
    bool switchOn(SettingsSwitch which) const;
    int language() const { return m_language; }
    // The everyday flag as it will be saved: as loaded until the start-up has decided on
    // re-arming (nothing: the store keeps the text it read), from then on whether an
    // everyday task is armed.
    std::optional<bool> everydayFlag() const;

    // Creation: applies the stored settings in their order (the action, the switches
    // swUstte, swBaslangic, swBildirim with their effects, the language, then one save for
    // the switches' saves held meanwhile); the plan, with today's next full hour as its
    // specified time, is then shown. defaultLanguage: the language when none is stored.
    void create(int defaultLanguage);
    // First show: reminders and the logon entry follow their switches, then the stored
    // everyday task is armed again, or shutdown and "From Now" are offered. Gives the
    // re-arm's result, Armed also when there was nothing to re-arm.
    ArmResult show();
    // The end of the program: the last save.
    void close();

    // The user's choices, each saved at once.
    void editPlan(const Plan& plan);
    void setSwitch(SettingsSwitch which, bool on);
    void setLanguage(int language);
    void save();

    // Commands, from every source. start() arms the plan; armRequest() arms a plan read from
    // a request, which becomes the plan only once it is armed.
    ArmResult start();
    // keepAwake false: this task does not keep the computer awake, whatever the switch says.
    ArmResult armRequest(PowerAction action, TriggerMode mode, const QString& value,
                         bool keepAwake = true);
    void stop();
    bool postpone();

    // The armed task's identity, 0 while none is armed: a reminder's choices act only on
    // the task that raised them.
    quint64 armedTaskId() const;
    void postponeTask(quint64 id);
    void cancelTask(quint64 id);

    // The task's two timers, by the names the design gives them: the countdown's tick and
    // the reminders' check.
    void timerGorevTimer();
    void timerBildirimTimer();

Q_SIGNALS:
    // Show this plan (buttons, radios, fields, description).
    void planChanged(const qz::Plan& plan);
    // Show the switch in this state and let its effect on the window follow.
    void switchChanged(qz::SettingsSwitch which, bool on);
    void languageChanged(int language);
    // The logon entry could not be written: the system's reason. Told once until it works.
    void logonEntryFailed(const QString& reason);
    // The user turned the logon start off, and its entry could not be removed.
    void logonEntryNotRemoved();
    // The settings could not be stored. Told once until a save succeeds.
    void saveFailed();

    // The task's status changed (armed, ended, postponed, its end moved, its action asked).
    void statusChanged(const qz::TaskStatus& status);
    // The ring, every second while armed: its maximum and value, and now - the end in
    // milliseconds. Apart from the status, which changes seldom.
    void progressChanged(quint32 maximum, quint32 value, qint64 remainingSpanMSecs);
    // A reminder point (5, 3, 1 minutes) is reached.
    void reminderDue(qint64 remainingSpanMSecs);
    // The armed task's end moved by a postpone.
    void postponed();
    // The system refused the action, or could not be asked: error in its own words.
    void actionFailed(qz::PowerAction action, const QString& error);
    // The end passed while the computer slept or the program was stopped: not carried out.
    void actionMissed(qz::PowerAction action, const QDateTime& dueTime);

private:
    enum class SaveMoment { Choice, End };
    void saveAt(SaveMoment moment);
    void applyRunAtStartup();
    void registerLogonStart();
    void taskArmedChanged(bool armed);
    void taskPostponed(const QDateTime& dueTime);
    void publishStatus();
    ArmResult armPlan(const Plan& plan, bool keepAwake = true);

    std::unique_ptr<SettingsStore> m_store;
    ScheduledTask* m_task;
    Plan m_plan;
    bool m_notifications = true; // the layout's states until the settings are applied
    bool m_stayOnTop = true;
    bool m_runAtStartup = false;
    bool m_keepAwake = true;
    bool m_taskKeepsAwake = true; // the armed task was not told to let the computer sleep
    // The user turned the start at logon off: an everyday task armed before does not turn
    // it on again (it then lives while the program runs); the next one armed does.
    bool m_logonStartDeclined = false;
    int m_language = 0;
    bool m_loadedEverydayArmed = false;
    std::string m_savedEverydayTime;
    bool m_storedActionRead = false; // the stored action was one of the table's words
    bool m_rearmDecided = false;
    bool m_loading = false;
    bool m_saveHeld = false;
    bool m_saveFailureTold = false;
    QString m_logonFailureTold; // the logon failure last told, until one succeeds
    quint64 m_taskId = 0;
    TaskStatus m_published; // the status last told
};

} // namespace qz
