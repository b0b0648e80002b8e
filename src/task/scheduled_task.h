#pragma once

#include "power/power_backend.h"
#include "reminders/reminder_decision.h"
#include "schedule/clock.h"
#include "schedule/countdown.h"
#include "schedule/plan.h"
#include "schedule/power_action.h"
#include "schedule/quiet_streak.h"
#include "sensors/work_sensors.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace qz {

// What a work-done task read at its last tick: the ring's second line and the status tell it.
struct WorkReading {
    TriggerWatch watch = TriggerWatch::Clock;
    std::optional<double> value; // a quiet trigger's share or rate, when it could be read
    QString program;             // the program a program-ends task awaits
    int processes = 0;           // its processes still running
    // A quiet trigger's streak so far and its whole length, in seconds.
    quint32 quietSeconds = 0;
    quint32 quietOfSeconds = 0;

    bool operator==(const WorkReading&) const = default;
};

// The task's life: arming, the one-second countdown, the power call at its end, and the
// decision when a reminder is due. Its owner (the SchedulerController) drives it through arm()
// and stop() for every source of a command, and the window shows what its signals report;
// it knows nothing of widgets or texts.
//
// Its two timers carry the names the design gives them: timerGorev ticks while a task
// is armed, timerBildirim while reminders are on. Both wake at whole seconds in the same
// wake-up, the task's first, so a reminder sees the span the tick just left.
class ScheduledTask : public QObject {
    Q_OBJECT

public:
    // power may be null: no power call is made.
    ScheduledTask(const Clock& clock, PowerBackend* power, TaskSensors sensors,
                  QObject* parent = nullptr);
    ~ScheduledTask() override;

    // Arms the plan from now. Anything but Armed leaves the task as it was.
    ArmResult arm(const Plan& plan);
    // What the system says of the action now (possible when there is no power backend).
    PowerAvailability availability(PowerAction action) const;
    // Why the last arm() gave ActionUnavailable, in the system's words; with
    // ProgramNotRunning, the running programs' names close to the one asked for, one a line;
    // with IdleNotMeasurable, what the idle sensor tried and found missing.
    const std::string& refusal() const { return m_refusal; }
    // When armed, the system said it will ask for authorisation at the end: nobody there to
    // give it, the action is refused.
    bool asksAuthorisation() const { return m_asksAuthorisation; }
    // Disarms an armed task; nothing happens when none is armed.
    void stop();
    // Moves the armed task's end by kPostponeMSecs; the ring, the reminders (which come
    // again at their points) and the everyday flag follow. Only for a postponable trigger.
    static constexpr qint64 kPostponeMSecs = 10 * 60 * 1000;
    bool postpone();
    bool canPostpone() const {
        return isArmed() && !m_countdown.awaitingEvent() && triggerOf(mode()).postponable;
    }

    bool isArmed() const { return m_countdown.isArmed(); }
    // The action has been asked of the system and its answer is awaited: stopping the task
    // no longer keeps the action from happening.
    bool isCarryingOut() const { return m_awaitingOutcome; }
    bool isTicking() const;
    PowerAction action() const { return m_action; }
    TriggerMode mode() const { return m_countdown.mode(); }
    const Countdown& countdown() const { return m_countdown; }
    // A repeating task is armed: what the next start arms again.
    bool repeatingArmed() const { return m_countdown.repeatingArmed(); }
    // The armed work-done task's last reading; watch Clock for any other task.
    const WorkReading& workReading() const { return m_reading; }

    void setRemindersEnabled(bool enabled);
    bool remindersEnabled() const;

    // Refreshes the remaining span from the clock, for a text shown outside a tick.
    qint64 refreshRemainingSpan();

public Q_SLOTS:
    void timerGorevTimer();
    void timerBildirimTimer();

Q_SIGNALS:
    // Armed by arm(); disarmed by stop() or the end of a task that does not repeat.
    void armedChanged(bool armed);
    // The ring: its maximum and value, and now - EndTime in milliseconds.
    void progressChanged(quint32 maximum, quint32 value, qint64 remainingSpanMSecs);
    // The end has come and the action is about to be carried out: the last moment to save.
    void aboutToCarryOut(qz::PowerAction action);
    // The action was asked of the system; its answer is awaited (isCarryingOut()).
    void outcomeAwaited();
    // The system refused the action, or could not be asked: error in its own words. The
    // task has ended as after the action (an everyday task waits for its next day).
    void failed(qz::PowerAction action, const QString& error);
    // The end passed while the computer slept or the program was stopped: not carried out.
    void missed(qz::PowerAction action, const QDateTime& dueTime);
    // The armed task's end moved: the new due time.
    void postponed(const QDateTime& dueTime);
    // A reminder point (5, 3, 1 minutes) is reached.
    void reminderDue(qint64 remainingSpanMSecs);

private:
    // Makes the sensor the plan's trigger reads; anything but Armed refuses the plan.
    ArmResult startWatching(const Plan& plan);
    // Reads the armed trigger's sensor: whether its condition holds this second.
    bool conditionHolds();
    void stopWatching();
    void carryOut();
    void outcome(const std::string& error);
    void emitProgress(quint32 maximum, quint32 value);
    void ended();

    const Clock& m_clock;
    PowerBackend* m_power;
    TaskSensors m_sensors;
    // The armed work-done task's sensor and its streak rule.
    std::unique_ptr<ActivitySensor> m_activity;
    std::optional<QuietStreak> m_streak;
    std::unique_ptr<ProcessWatch> m_watch;
    WorkReading m_reading;
    Countdown m_countdown;
    ReminderDecision m_reminderDecision;
    PowerAction m_action = PowerAction::Shutdown;
    std::string m_refusal;
    bool m_asksAuthorisation = false;
    bool m_awaitingOutcome = false; // the action was asked for; its answer is awaited
    std::string m_privilegeError;   // why the last try at the end failed, while it is retried
    QTimer* m_taskTimer;
    QTimer* m_reminderTimer;
};

} // namespace qz
