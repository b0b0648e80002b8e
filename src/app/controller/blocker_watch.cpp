/*
 * Keeps the latest list of locks that would hold off the armed task's action, asking through the
 * injected callback. follow() tracks the controller's status: a disarm clears the list, and a
 * newly armed task is asked at once and then on the timer. Each ask bumps a generation, so replies
 * to a superseded ask are dropped.
 */
#include "app/controller/blocker_watch.h"

#include "app/controller/scheduler_controller.h"

#include <utility>

namespace qz {

BlockerWatch::BlockerWatch(SchedulerController& controller, Ask ask, QObject* parent)
    : QObject(parent), m_controller(controller), m_ask(std::move(ask)) {
    // With no callback, neither the timer nor the status is connected, so the list stays empty.
    if (!m_ask)
        return;
    m_timer.setInterval(kRefreshMSecs);
    connect(&m_timer, &QTimer::timeout, this, &BlockerWatch::refresh);
    connect(&m_controller, &SchedulerController::statusChanged, this, &BlockerWatch::follow);
}

void BlockerWatch::follow(const TaskStatus& status) {
    const quint64 id = m_controller.armedTaskId();
    if (!status.armed) {
        m_timer.stop();
        // Bumping the generation drops any answer still on its way.
        ++m_generation;
        m_taskAsked = 0;
        if (!m_blockers.empty()) {
            m_blockers.clear();
            Q_EMIT changed(m_blockers, false);
        }
        return;
    }
    if (id == m_taskAsked)
        return;
    m_taskAsked = id;
    m_answered = false;
    m_blockers.clear();
    m_timer.start();
    refresh();
}

void BlockerWatch::refresh() {
    if (!m_ask || m_taskAsked == 0)
        return;
    const quint64 generation = ++m_generation;
    m_ask(m_controller.status().action, this, [this, generation](const BlockerAnswer& answer) {
        if (generation != m_generation)
            return;
        const bool first = !m_answered;
        m_answered = true;
        if (!first && answer.blockers == m_blockers)
            return;
        m_blockers = answer.blockers;
        Q_EMIT changed(m_blockers, first);
    });
}

} // namespace qz
