#include "task/scheduled_task.h"

#include "power/power_executor.h"
#include "sensors/idle_time.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>

namespace qz {

namespace {

QTimer* wholeSecondTimer(const char* name, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(1000);
    // Whole-second wake-ups: both timers fire together, exactly a second apart, so every
    // reminder point is seen and an armed program in the tray wakes once a second.
    timer->setTimerType(Qt::VeryCoarseTimer);
    return timer;
}

Activity activityOf(TriggerWatch watch) {
    switch (watch) {
    case TriggerWatch::Network:
        return Activity::Network;
    case TriggerWatch::Disks:
        return Activity::Disks;
    default:
        return Activity::Processor;
    }
}

} // namespace

ScheduledTask::ScheduledTask(const Clock& clock, PowerBackend* power, TaskSensors sensors,
                             QObject* parent)
    : QObject(parent), m_clock(clock), m_power(power), m_sensors(sensors),
      m_taskTimer(wholeSecondTimer("timerGorev", this)),
      m_reminderTimer(wholeSecondTimer("timerBildirim", this)) {
    connect(m_taskTimer, &QTimer::timeout, this, &ScheduledTask::timerGorevTimer);
    connect(m_reminderTimer, &QTimer::timeout, this, &ScheduledTask::timerBildirimTimer);
}

ScheduledTask::~ScheduledTask() = default;

PowerAvailability ScheduledTask::availability(PowerAction action) const {
    return m_power ? m_power->availability(action) : PowerAvailability{};
}

ArmResult ScheduledTask::arm(const Plan& plan) {
    if (triggerOf(plan.mode).watch == TriggerWatch::Input &&
        (!m_sensors.idle || !m_sensors.idle->measurable())) {
        m_refusal = m_sensors.idle ? m_sensors.idle->whyNotMeasurable() : std::string();
        return ArmResult::IdleNotMeasurable;
    }
    // Refused now rather than at the end, when nobody may be there to read why.
    const PowerAvailability answer = availability(plan.action);
    if (!answer.possible) {
        m_refusal = answer.reason;
        return ArmResult::ActionUnavailable;
    }
    // The armed task's sensor stays until this one is known to arm.
    auto activity = std::move(m_activity);
    auto streak = std::move(m_streak);
    auto watch = std::move(m_watch);
    const WorkReading reading = m_reading;
    ArmResult counted = startWatching(plan);
    if (counted == ArmResult::Armed)
        counted = m_countdown.arm(plan.mode, plan.fields, m_clock.now());
    if (counted != ArmResult::Armed) {
        m_activity = std::move(activity);
        m_streak = std::move(streak);
        m_watch = std::move(watch);
        m_reading = reading;
        return counted;
    }
    m_action = plan.action;
    m_asksAuthorisation = answer.asksAuthorisation;
    m_awaitingOutcome = false;
    m_privilegeError.clear();
    m_taskTimer->start();
    Q_EMIT armedChanged(true);
    emitProgress(m_countdown.ringMaximum(), 0);
    return ArmResult::Armed;
}

void ScheduledTask::stop() {
    if (!m_countdown.isArmed() && !m_taskTimer->isActive())
        return;
    ended();
}

ArmResult ScheduledTask::startWatching(const Plan& plan) {
    const TriggerRow& trigger = triggerOf(plan.mode);
    m_activity.reset();
    m_streak.reset();
    m_watch.reset();
    m_reading = {trigger.watch, {}, {}, 0, 0, 0};
    switch (trigger.watch) {
    case TriggerWatch::Clock:
    case TriggerWatch::Input:
        return ArmResult::Armed;
    case TriggerWatch::Program: {
        if (!m_sensors.work)
            return ArmResult::NotMeasurable;
        WatchStart started = m_sensors.work->watch(plan.fields.program);
        switch (started.refusal) {
        case WatchRefusal::None:
            break;
        case WatchRefusal::EmptyName:
            return ArmResult::NoProgramNamed;
        case WatchRefusal::NotAProcess:
            return ArmResult::NotAProcess;
        case WatchRefusal::NoMatch:
            m_refusal = started.closeNames.join(QLatin1Char('\n')).toStdString();
            return ArmResult::ProgramNotRunning;
        }
        if (!started.watch)
            return ArmResult::NotMeasurable;
        m_watch = std::move(started.watch);
        m_reading.program = m_watch->name();
        m_reading.processes = m_watch->remaining();
        return ArmResult::Armed;
    }
    case TriggerWatch::Processor:
    case TriggerWatch::Network:
    case TriggerWatch::Disks: {
        m_activity = m_sensors.work ? m_sensors.work->activity(activityOf(trigger.watch)) : nullptr;
        if (!m_activity)
            return ArmResult::NotMeasurable;
        m_activity->sample(); // the counters the first second's rate is reckoned from
        m_streak.emplace(plan.fields.*trigger.threshold);
        return ArmResult::Armed;
    }
    }
    return ArmResult::Armed;
}

bool ScheduledTask::conditionHolds() {
    switch (m_reading.watch) {
    case TriggerWatch::Clock:
        return true;
    case TriggerWatch::Input:
        // Without a measurement the user counts as active: the task never fires on a guess.
        return m_sensors.idle && m_sensors.idle->idleSeconds() > 0;
    case TriggerWatch::Program:
        if (!m_countdown.awaitingEvent())
            return true; // its last minute runs on the clock
        m_reading.processes = m_watch->remaining();
        return m_reading.processes == 0;
    case TriggerWatch::Processor:
    case TriggerWatch::Network:
    case TriggerWatch::Disks:
        m_reading.value = m_activity->sample();
        return m_streak->holds(m_reading.value);
    }
    return true;
}

void ScheduledTask::stopWatching() {
    m_activity.reset();
    m_streak.reset();
    m_watch.reset();
    m_reading = {};
}

void ScheduledTask::ended() {
    m_awaitingOutcome = false;
    stopWatching();
    m_countdown.disarm();
    m_taskTimer->stop();
    Q_EMIT armedChanged(false);
}

bool ScheduledTask::postpone() {
    if (m_awaitingOutcome || !m_countdown.postpone(kPostponeMSecs))
        return false;
    const QDateTime now = m_clock.now();
    emitProgress(m_countdown.ringMaximum(), m_countdown.ringValue(now));
    Q_EMIT postponed(m_countdown.endTime());
    return true;
}

bool ScheduledTask::isTicking() const {
    return m_taskTimer->isActive();
}

void ScheduledTask::setRemindersEnabled(bool enabled) {
    if (enabled)
        m_reminderTimer->start();
    else
        m_reminderTimer->stop();
}

bool ScheduledTask::remindersEnabled() const {
    return m_reminderTimer->isActive();
}

qint64 ScheduledTask::refreshRemainingSpan() {
    return m_countdown.refreshRemainingSpan(m_clock.now());
}

void ScheduledTask::emitProgress(quint32 maximum, quint32 value) {
    if (triggerOf(m_countdown.mode()).value == TriggerValue::Threshold) {
        m_reading.quietSeconds = value;
        m_reading.quietOfSeconds = maximum;
    }
    Q_EMIT progressChanged(maximum, value, m_countdown.remainingSpanMSecs());
}

void ScheduledTask::timerGorevTimer() {
    if (m_awaitingOutcome)
        return; // the system has not answered the action yet
    try {
        const QDateTime now = m_clock.now();
        const QDateTime due = m_countdown.endTime();
        const Countdown::TickResult r =
            m_countdown.tick(now, m_countdown.isArmed() && conditionHolds());
        switch (r.outcome) {
        case Countdown::TickOutcome::NotArmed:
            m_taskTimer->stop();
            return;
        case Countdown::TickOutcome::Running:
            emitProgress(r.ringMaximum, r.ringValue);
            // The wait had no end to count down to: its last minute's reminder comes now.
            if (r.eventHappened && remindersEnabled())
                Q_EMIT reminderDue(r.remainingSpanMSecs);
            return;
        case Countdown::TickOutcome::Due:
            emitProgress(r.ringMaximum, r.ringValue);
            carryOut();
            return;
        case Countdown::TickOutcome::Missed: {
            // Tried for the whole grace minute and refused each time: the user learns why,
            // not only that the end passed.
            const std::string refused = std::exchange(m_privilegeError, {});
            if (refused.empty())
                Q_EMIT missed(m_action, due);
            if (r.armed)
                emitProgress(r.ringMaximum, r.ringValue); // an everyday task's next day
            else
                ended();
            if (!refused.empty())
                Q_EMIT failed(m_action, QString::fromStdString(refused));
            return;
        }
        }
    } catch (const PowerError& error) {
        // The privilege step failed: the next tick tries again.
        m_privilegeError = error.what();
    }
}

void ScheduledTask::carryOut() {
    Q_EMIT aboutToCarryOut(m_action);
    // Whatever ran on that signal may have stopped the task (a stop is final) or let time
    // pass: the action comes only while it is due, else the next tick decides.
    if (!m_countdown.isDue(m_clock.now()))
        return;
    if (!m_power) {
        outcome({});
        return;
    }
    // A failed privilege step throws here and the next tick retries. The answer may come
    // later, on the event loop, when this task may be gone or stopped.
    m_awaitingOutcome = true;
    try {
        carryOutAction(*m_power, m_action,
                       [self = QPointer<ScheduledTask>(this)](const std::string& error) {
                           if (self && self->m_awaitingOutcome)
                               self->outcome(error);
                       });
    } catch (...) {
        m_awaitingOutcome = false;
        throw;
    }
    if (m_awaitingOutcome) // not answered at once
        Q_EMIT outcomeAwaited();
}

void ScheduledTask::outcome(const std::string& error) {
    m_awaitingOutcome = false;
    m_privilegeError.clear();
    const PowerAction action = m_action;
    if (m_countdown.confirmCarriedOut(m_clock.now()))
        emitProgress(m_countdown.ringMaximum(), 0);
    else
        ended();
    if (!error.empty())
        Q_EMIT failed(action, QString::fromStdString(error));
}

void ScheduledTask::timerBildirimTimer() {
    // The task timer brought the span up to date in the same wake-up.
    if (m_reminderDecision.onTick(m_countdown.isArmed(), m_countdown.endMSecsSinceEpoch(),
                                  m_countdown.remainingSpanMSecs()) != 0)
        Q_EMIT reminderDue(m_countdown.remainingSpanMSecs());
}

} // namespace qz
