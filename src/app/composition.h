#pragma once

#include "app/anaform_deps.h"

#include <memory>

class TAnaform;

namespace qz {

class BlockerWatch;
class KeepAwakeFollower;
class SchedulerController;

// The program's parts over its services: the controller, which owns the task and what the
// user set up, then the window, which shows it. main() builds it over the machine's services,
// the window tests over fakes. The window goes first (its end saves through the controller),
// then the controller, then the services both used.
class Composition {
public:
    // A missing clock is the system's; the window takes the prompts and the rest of deps.
    explicit Composition(AnaformDeps deps);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    SchedulerController& controller() const { return *m_controller; }
    TAnaform& window() const { return *m_window; }

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<PowerBackend> m_power;
    std::unique_ptr<IdleTime> m_idle;
    std::unique_ptr<WorkSensors> m_work;
    std::unique_ptr<KeepAwake> m_keepAwake;
    std::unique_ptr<SchedulerController> m_controller;
    // After the controller, whose task they follow; the follower's end lets the lock go.
    std::unique_ptr<KeepAwakeFollower> m_awake;
    std::unique_ptr<BlockerWatch> m_blockers;
    std::unique_ptr<TAnaform> m_window;
};

} // namespace qz
