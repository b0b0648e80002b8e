/*
 * Builds the program's parts over the given services in member order. A system clock is used where
 * none is given. The controller comes next, over the clock, power and sensors, then the keep-awake
 * follower and blocker watch over the controller, and last the window, which is told to follow
 * both. Destruction runs in the reverse order.
 */
#include "app/composition.h"

#include "app/anaform.h"
#include "app/controller/blocker_watch.h"
#include "app/controller/keep_awake_follower.h"
#include "app/controller/scheduler_controller.h"

namespace qz {

// Member initialisers run in declaration order, so settings and askBlockers are already moved out
// of deps before the window takes the rest.
Composition::Composition(AnaformDeps deps)
    : m_clock(deps.clock ? std::move(deps.clock) : std::make_unique<SystemClock>()),
      m_power(std::move(deps.power)), m_idle(std::move(deps.idle)), m_work(std::move(deps.work)),
      m_keepAwake(std::move(deps.keepAwake)),
      m_controller(std::make_unique<SchedulerController>(*m_clock, m_power.get(),
                                                         TaskSensors{m_idle.get(), m_work.get()},
                                                         std::move(deps.settings))),
      m_awake(std::make_unique<KeepAwakeFollower>(*m_controller, m_keepAwake.get())),
      m_blockers(std::make_unique<BlockerWatch>(*m_controller, std::move(deps.askBlockers))),
      m_window(std::make_unique<TAnaform>(*m_controller, std::move(deps))) {
    m_window->followAwake(*m_awake, *m_blockers);
}

Composition::~Composition() = default;

} // namespace qz
