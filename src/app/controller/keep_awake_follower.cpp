/*
 * Mirrors the controller's status into the keep-awake lock. follow() takes the lock when the armed
 * task keeps awake, lets it go otherwise, and moves the wake-up to the due time on each status.
 * The lock's refusal and coming sleep are passed on only while it is held, with the refusal passed
 * on once per hold. why() builds the lock's reason from the plan's description.
 */
#include "app/controller/keep_awake_follower.h"

#include "app/controller/scheduler_controller.h"
#include "i18n/language_index.h"
#include "reminders/reminder_decision.h"
#include "schedule/description.h"

#include <QStringList>

namespace qz {

KeepAwakeFollower::KeepAwakeFollower(SchedulerController& controller, KeepAwake* keepAwake,
                                     QObject* parent)
    : QObject(parent), m_controller(controller), m_keepAwake(keepAwake) {
    // follow() and why() use m_keepAwake unchecked, so they rely on nothing being connected
    // without a lock.
    if (!m_keepAwake)
        return;
    connect(&m_controller, &SchedulerController::statusChanged, this, &KeepAwakeFollower::follow);
    connect(m_keepAwake, &KeepAwake::refused, this, [this](const QString& words) {
        if (m_refusalTold || !m_keepAwake->held())
            return;
        m_refusalTold = true;
        Q_EMIT refused(words);
    });
    connect(m_keepAwake, &KeepAwake::aboutToSleep, this, [this] {
        if (m_keepAwake->held())
            Q_EMIT aboutToSleep();
    });
    // Applies the current status now, so a task armed before this connection is still followed.
    follow(m_controller.status());
}

KeepAwakeFollower::~KeepAwakeFollower() {
    release(); // the program ends: its task no longer waits
}

bool KeepAwakeFollower::holding() const {
    return m_keepAwake && m_keepAwake->held();
}

void KeepAwakeFollower::follow(const TaskStatus& status) {
    if (!status.armed || !status.keepsAwake) {
        release();
        return;
    }
    if (!m_keepAwake->held()) {
        m_refusalTold = false; // a new task: its refusal is told again
        m_keepAwake->hold(reminderTitle(), why());
    }
    // A postponed task moves its wake-up; one without a known end has none.
    m_keepAwake->setWakeAt(status.due.value_or(QDateTime()));
}

void KeepAwakeFollower::release() {
    if (!m_keepAwake || !m_keepAwake->held())
        return;
    m_keepAwake->setWakeAt(QDateTime());
    m_keepAwake->release();
}

QString KeepAwakeFollower::why() const {
    // The sentence the window shows under the schedule, in the language chosen.
    const Plan& plan = m_controller.plan();
    DescriptionInput in;
    in.action = plan.action;
    in.mode = plan.mode;
    in.fields = plan.fields;
    in.everydayText = plan.fields.everyday.toString(QStringLiteral("HH:mm"));
    // A language of 0 falls back to English.
    in.language = m_controller.language() != 0 ? m_controller.language() : kEnglish;
    const auto d = composeDescription(in);
    if (!d)
        return {};
    // A Turkish label orders subject, time, verb, and any other label orders subject, verb, time.
    // Empty parts are removed and spacing collapsed, so subject, verb and an empty time give
    // "subject verb".
    const bool timeFirst = d->timeLabel == ScheduleDescription::TimeLabel::Turkish;
    QStringList words{d->subject, timeFirst ? d->time : d->verb, timeFirst ? d->verb : d->time};
    words.removeAll(QString());
    return words.join(QLatin1Char(' ')).simplified();
}

} // namespace qz
