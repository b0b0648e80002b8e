#pragma once

#include "app/process/request_target.h"

class TAnaform;

namespace qz {

class SchedulerController;

// The running copy's requests: the controller carries them out and tells the task's status;
// the window moves as its own controls would and words the answers in its language.
class WindowRequests final : public RequestTarget {
public:
    WindowRequests(SchedulerController& controller, TAnaform& window)
        : m_controller(controller), m_window(window) {}

    void show() override;
    void toTray() override;
    std::optional<ArmedTask> armedTask() const override;
    CancelResult cancel() override;
    ArmAnswer arm(PowerAction action, TriggerMode trigger, const QString& value,
                  bool keepAwake) override;

private:
    SchedulerController& m_controller;
    TAnaform& m_window;
};

} // namespace qz
