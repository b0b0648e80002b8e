#include "app/window_requests.h"

#include "app/anaform.h"
#include "app/controller/scheduler_controller.h"
#include "i18n/language_index.h"
#include "schedule/work_texts.h"
#include "task/scheduled_task.h"

namespace qz {

void WindowRequests::show() {
    m_window.bringToFront();
}

void WindowRequests::toTray() {
    m_window.qzGlyphButton1Click();
}

namespace {

// In English, as the rest of the command line's answers.
QString progressText(const TaskStatus& task, const WorkReading& reading) {
    switch (reading.watch) {
    case TriggerWatch::Program:
        if (task.waitsFor != TaskWait::Event)
            return {}; // its last minute: the due time says it
        return waitingForText(reading.program, reading.processes, kEnglish);
    case TriggerWatch::Processor:
    case TriggerWatch::Network:
    case TriggerWatch::Disks: {
        QString said = quietProgressText(reading.quietSeconds, reading.quietOfSeconds, kEnglish);
        const QString now = readingText(reading.watch, reading.value, kEnglish);
        if (!now.isEmpty())
            said += QStringLiteral(", now ") + now;
        return said;
    }
    case TriggerWatch::Clock:
    case TriggerWatch::Input:
        break;
    }
    return {};
}

} // namespace

std::optional<RequestTarget::ArmedTask> WindowRequests::armedTask() const {
    const TaskStatus task = m_controller.status();
    if (!task.armed)
        return std::nullopt;
    // The answer is given now: it names the locks last heard of, and the next status hears
    // again.
    const QString blockedBy = m_window.blockerText(kEnglish);
    m_window.refreshBlockers();
    return ArmedTask{task.action, task.due, progressText(task, m_controller.workReading()),
                     blockedBy};
}

RequestTarget::CancelResult WindowRequests::cancel() {
    const TaskStatus task = m_controller.status();
    if (!task.armed)
        return CancelResult::NotArmed;
    if (task.waitsFor == TaskWait::SystemAnswer)
        return CancelResult::AlreadySent;
    m_window.cancelTask();
    return CancelResult::Stopped;
}

RequestTarget::ArmAnswer WindowRequests::arm(PowerAction action, TriggerMode trigger,
                                             const QString& value, bool keepAwake) {
    // The controls show the task once it is armed; a refused one leaves them as they were.
    const ArmResult result = m_controller.armRequest(action, trigger, value, keepAwake);
    if (result != ArmResult::Armed)
        return {false, m_window.refusalText(result, action)};
    return {true, m_window.armedNotice()};
}

} // namespace qz
