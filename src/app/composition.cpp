#include "app/composition.h"

#include "app/anaform.h"
#include "app/controller/scheduler_controller.h"

namespace qz {

Composition::Composition(AnaformDeps deps)
    : m_clock(deps.clock ? std::move(deps.clock) : std::make_unique<SystemClock>()),
      m_power(std::move(deps.power)), m_idle(std::move(deps.idle)), m_work(std::move(deps.work)),
      m_controller(std::make_unique<SchedulerController>(*m_clock, m_power.get(),
                                                         TaskSensors{m_idle.get(), m_work.get()},
                                                         std::move(deps.settings))),
      m_window(std::make_unique<TAnaform>(*m_controller, std::move(deps))) {}

Composition::~Composition() = default;

} // namespace qz
