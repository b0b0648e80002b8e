#include "app/window_requests.h"

#include "app/anaform.h"
#include "app/controller/scheduler_controller.h"

namespace qz {

void WindowRequests::show() {
    m_window.bringToFront();
}

void WindowRequests::toTray() {
    m_window.qzGlyphButton1Click();
}

std::optional<RequestTarget::ArmedTask> WindowRequests::armedTask() const {
    const TaskStatus task = m_controller.status();
    if (!task.armed)
        return std::nullopt;
    return ArmedTask{task.action, task.due};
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
                                             const QString& value) {
    // The controls show the task once it is armed; a refused one leaves them as they were.
    const ArmResult result = m_controller.armRequest(action, trigger, value);
    if (result != ArmResult::Armed)
        return {false, m_window.refusalText(result, action)};
    return {true, m_window.armedNotice()};
}

} // namespace qz
