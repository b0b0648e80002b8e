#include "app/controller/scheduler_controller.h"

#include "schedule/countdown_math.h"
#include "schedule/date_time.h"
#include "task/scheduled_task.h"

#include <QTime>

namespace qz {

namespace {

// An action the computer sleeping on its own would keep from happening at its time; a
// suspend or a hibernation has happened by then all the same.
bool lostToSleep(PowerAction action) {
    return action != PowerAction::Suspend && action != PowerAction::Hibernate;
}

} // namespace

SchedulerController::SchedulerController(const Clock& clock, PowerBackend* power,
                                         TaskSensors sensors, std::unique_ptr<SettingsStore> store,
                                         QObject* parent)
    : QObject(parent), m_store(std::move(store)),
      m_task(new ScheduledTask(clock, power, sensors, this)) {
    m_plan.fields.specifiedDate = clock.now().date();
    m_plan.fields.specifiedTime = nextFullHour(clock.now());
    connect(m_task, &ScheduledTask::armedChanged, this, &SchedulerController::taskArmedChanged);
    connect(m_task, &ScheduledTask::postponed, this, &SchedulerController::taskPostponed);
    // The last moment to store what the next start re-arms.
    connect(m_task, &ScheduledTask::aboutToCarryOut, this, &SchedulerController::save);
    connect(m_task, &ScheduledTask::outcomeAwaited, this, &SchedulerController::publishStatus);
    // A step with the value 0 is a new start: armed again for the next day, or restarted by
    // input, so the end moved. The other steps of the one-second tick move nothing.
    connect(m_task, &ScheduledTask::progressChanged, this, [this](quint32, quint32 value) {
        if (value == 0)
            publishStatus();
    });
    connect(m_task, &ScheduledTask::progressChanged, this, &SchedulerController::progressChanged);
    connect(m_task, &ScheduledTask::reminderDue, this, &SchedulerController::reminderDue);
    connect(m_task, &ScheduledTask::failed, this, &SchedulerController::actionFailed);
    connect(m_task, &ScheduledTask::missed, this, &SchedulerController::actionMissed);
}

TaskStatus SchedulerController::status() const {
    TaskStatus status;
    if (!m_task->isArmed())
        return status;
    status.armed = true;
    status.action = m_task->action();
    status.trigger = m_task->mode();
    if (!m_task->countdown().awaitingEvent())
        status.due = m_task->countdown().endTime();
    if (m_task->isCarryingOut())
        status.waitsFor = TaskWait::SystemAnswer;
    else if (m_task->countdown().awaitingEvent())
        status.waitsFor = TaskWait::Event;
    else if (triggerOf(status.trigger).kind == TriggerKind::Streak)
        status.waitsFor = TaskWait::Condition;
    else
        status.waitsFor = TaskWait::DueTime;
    status.canPostpone = m_task->canPostpone();
    status.asksPassword = m_task->asksAuthorisation();
    status.keepsAwake = m_keepAwake && m_taskKeepsAwake && lostToSleep(status.action);
    return status;
}

void SchedulerController::publishStatus() {
    TaskStatus now = status();
    if (now == m_published)
        return;
    m_published = std::move(now);
    Q_EMIT statusChanged(m_published);
}

qint64 SchedulerController::refreshRemainingSpan() {
    return m_task->refreshRemainingSpan();
}

PowerAvailability SchedulerController::availability(PowerAction action) const {
    return m_task->availability(action);
}

const WorkReading& SchedulerController::workReading() const {
    return m_task->workReading();
}

QString SchedulerController::refusal() const {
    return QString::fromStdString(m_task->refusal());
}

void SchedulerController::timerGorevTimer() {
    m_task->timerGorevTimer();
}

void SchedulerController::timerBildirimTimer() {
    m_task->timerBildirimTimer();
}

bool SchedulerController::switchOn(SettingsSwitch which) const {
    switch (which) {
    case SettingsSwitch::Notifications:
        return m_notifications;
    case SettingsSwitch::StayOnTop:
        return m_stayOnTop;
    case SettingsSwitch::KeepAwake:
        return m_keepAwake;
    case SettingsSwitch::RunAtStartup:
        break;
    }
    return m_runAtStartup;
}

std::optional<bool> SchedulerController::everydayFlag() const {
    if (m_rearmDecided)
        return m_task->repeatingArmed();
    return std::nullopt;
}

void SchedulerController::create(int defaultLanguage) {
    if (m_store) {
        const StoredSettings stored = m_store->load();
        m_loadedEverydayArmed = stored.everydayArmed;
        m_savedEverydayTime = stored.savedEverydayTime;
        if (stored.complete) {
            // The switches' saves are held until all is applied: a save in the middle would
            // store the switches not yet set and the language not yet chosen, and a crash
            // before the next save would lose them.
            m_loading = true;
            m_saveHeld = false;
            if (stored.action) {
                m_storedActionRead = true;
                if (*stored.action != m_plan.action) {
                    m_plan.action = *stored.action;
                    Q_EMIT planChanged(m_plan);
                }
            }
            setSwitch(SettingsSwitch::StayOnTop, stored.stayOnTop);
            setSwitch(SettingsSwitch::RunAtStartup, stored.runAtStartup);
            setSwitch(SettingsSwitch::Notifications, stored.notifications);
            setSwitch(SettingsSwitch::KeepAwake, stored.keepAwake);
            m_language = stored.language != 0 ? stored.language : defaultLanguage;
            Q_EMIT languageChanged(m_language);
            m_loading = false;
            if (m_saveHeld)
                save();
        }
    }
    Q_EMIT planChanged(m_plan);
}

ArmResult SchedulerController::show() {
    m_task->setRemindersEnabled(m_notifications);
    // A refused logon entry is told and the start goes on: the stored task must still be
    // armed and the settings kept.
    applyRunAtStartup();
    // Re-arm the everyday task only with a time and an action that read as such: a damaged
    // setting must not turn into a midnight task, or into a shutdown, the user never set.
    const QTime savedTime = readTime(QString::fromStdString(m_savedEverydayTime));
    const bool rearm = m_loadedEverydayArmed && m_storedActionRead && savedTime.isValid();
    m_rearmDecided = true;
    if (rearm) {
        m_plan.mode = TriggerMode::Everyday;
        m_plan.fields.everyday = savedTime;
        Q_EMIT planChanged(m_plan);
        return start();
    }
    m_plan.action = PowerAction::Shutdown;
    m_plan.mode = TriggerMode::FromNow;
    Q_EMIT planChanged(m_plan);
    save();
    // Told as a refused re-arm is: the user would otherwise wait for a task that never
    // comes.
    return m_loadedEverydayArmed ? ArmResult::StoredTaskUnreadable : ArmResult::Armed;
}

void SchedulerController::close() {
    m_task->setRemindersEnabled(false);
    saveAt(SaveMoment::End);
}

void SchedulerController::editPlan(const Plan& plan) {
    if (m_task->isArmed() || plan == m_plan)
        return; // an armed task's inputs are not to be changed
    // A new action or trigger saves at once: the action is stored, and the trigger, which is
    // not, decides what the save holds. Of the fields only a repeating trigger's time is
    // stored, as the next start may re-arm it.
    const TriggerRow& trigger = triggerOf(plan.mode);
    const bool stored =
        plan.action != m_plan.action || plan.mode != m_plan.mode ||
        (trigger.repeats && plan.fields.*trigger.time != m_plan.fields.*trigger.time);
    m_plan = plan;
    if (stored)
        save();
}

void SchedulerController::setSwitch(SettingsSwitch which, bool on) {
    if (switchOn(which) == on)
        return;
    switch (which) {
    case SettingsSwitch::Notifications:
        m_notifications = on;
        m_task->setRemindersEnabled(on);
        break;
    case SettingsSwitch::StayOnTop:
        m_stayOnTop = on;
        break;
    case SettingsSwitch::KeepAwake:
        m_keepAwake = on;
        publishStatus(); // an armed task keeps the computer awake, or no longer
        break;
    case SettingsSwitch::RunAtStartup:
        m_runAtStartup = on;
        m_logonStartDeclined = !on && !m_loading;
        if (on || !m_store)
            applyRunAtStartup();
        else if (!m_store->UnregisterRunAtStartup() && !m_loading)
            // Turned off by the user, but the entry stays: the program would start at the
            // next logon all the same.
            Q_EMIT logonEntryNotRemoved();
        break;
    }
    Q_EMIT switchChanged(which, on);
    save();
}

void SchedulerController::setLanguage(int language) {
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged(language);
    save();
}

void SchedulerController::applyRunAtStartup() {
    if (!m_store)
        return;
    if (m_runAtStartup)
        registerLogonStart();
    else
        m_store->UnregisterRunAtStartup();
}

void SchedulerController::registerLogonStart() {
    try {
        m_store->RegisterRunAtStartup();
        m_logonFailureTold.clear();
    } catch (const RunAtStartupError& e) {
        const QString reason = QString::fromUtf8(e.what());
        if (reason != m_logonFailureTold) {
            m_logonFailureTold = reason;
            Q_EMIT logonEntryFailed(reason);
        }
    }
}

void SchedulerController::save() {
    saveAt(SaveMoment::Choice);
}

void SchedulerController::saveAt(SaveMoment moment) {
    if (!m_store)
        return;
    if (m_loading) {
        m_saveHeld = true;
        return;
    }
    // An everyday task needs the program started at logon to be armed again there: an armed
    // one registers it, and so does "Everyday" chosen when the program ends. A passing
    // choice registers nothing, and neither does anything after the user turned it off.
    const TriggerRow& trigger = triggerOf(m_plan.mode);
    const bool everyday = trigger.repeats;
    const bool registers =
        everyday && !m_logonStartDeclined && (m_task->isArmed() || moment == SaveMoment::End);
    SettingsRecord record;
    record.notifications = m_notifications;
    record.stayOnTop = m_stayOnTop;
    record.runAtStartup = m_runAtStartup || registers;
    record.keepAwake = m_keepAwake;
    record.everydayArmed = everydayFlag();
    // A field that holds no time (24:00) leaves the stored one as it was.
    const QTime time = everyday ? m_plan.fields.*trigger.time : QTime();
    if (time.isValid())
        record.everydayTime = time.toString(QStringLiteral("HH:mm")).toStdString();
    record.action = m_plan.action;
    record.language = m_language;
    if (!m_store->save(record)) {
        if (!m_saveFailureTold) {
            m_saveFailureTold = true;
            Q_EMIT saveFailed();
        }
        return;
    }
    m_saveFailureTold = false;
    // The entry comes after the record, so its failure never costs a stored value; the switch
    // shows what was stored.
    if (registers) {
        if (!m_runAtStartup) {
            m_runAtStartup = true;
            Q_EMIT switchChanged(SettingsSwitch::RunAtStartup, true);
        }
        registerLogonStart();
    }
}

ArmResult SchedulerController::start() {
    return armPlan(m_plan);
}

ArmResult SchedulerController::armRequest(PowerAction action, TriggerMode mode,
                                          const QString& value, bool keepAwake) {
    if (m_task->isArmed())
        return ArmResult::AlreadyArmed;
    const PlanRequest request = planFromRequest(m_plan, action, mode, value);
    switch (request.result) {
    case PlanRequestResult::Read:
        break;
    case PlanRequestResult::ImpossibleDate:
        return ArmResult::ImpossibleDate;
    case PlanRequestResult::Unreadable:
        return ArmResult::Unreadable;
    }
    return armPlan(request.plan, keepAwake);
}

ArmResult SchedulerController::armPlan(const Plan& plan, bool keepAwake) {
    if (m_task->isArmed())
        return ArmResult::AlreadyArmed;
    // The plan is the task's from the moment it is armed, so the save that follows arming
    // stores it; a refused one leaves the plan shown as it was.
    const Plan shown = m_plan;
    m_plan = plan;
    m_taskKeepsAwake = keepAwake; // read by the status published once armed
    const ArmResult result = m_task->arm(plan);
    if (result != ArmResult::Armed)
        m_plan = shown;
    else if (!(plan == shown))
        Q_EMIT planChanged(m_plan);
    return result;
}

void SchedulerController::stop() {
    m_task->stop();
}

bool SchedulerController::postpone() {
    return m_task->postpone();
}

quint64 SchedulerController::armedTaskId() const {
    return m_task->isArmed() ? m_taskId : 0;
}

void SchedulerController::postponeTask(quint64 id) {
    if (id != 0 && id == armedTaskId())
        postpone();
}

void SchedulerController::cancelTask(quint64 id) {
    if (id != 0 && id == armedTaskId())
        stop();
}

void SchedulerController::taskArmedChanged(bool armed) {
    if (armed) {
        ++m_taskId;
        m_logonStartDeclined = false; // a new everyday task needs the start at logon
    }
    save(); // what the next start re-arms follows the task at once
    publishStatus();
}

void SchedulerController::taskPostponed(const QDateTime& dueTime) {
    // A specified moment follows the new end, which it names. A duration stays the one the
    // user set, for the next task: the ring and the tray tip show the new end.
    if (triggerOf(m_plan.mode).value == TriggerValue::Moment) {
        m_plan.fields.specifiedDate = dueTime.date();
        m_plan.fields.specifiedTime = QTime(dueTime.time().hour(), dueTime.time().minute());
        Q_EMIT planChanged(m_plan);
    }
    publishStatus(); // the end moved
    Q_EMIT postponed();
}

} // namespace qz
