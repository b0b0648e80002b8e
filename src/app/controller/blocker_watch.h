#pragma once

#include "app/controller/task_status.h"
#include "awake/blocker_query.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace qz {

class SchedulerController;

// Asks the system, without waiting, which other programs' locks would hold off the armed
// task's action: when it is armed, every 30 seconds while it stays armed (so a lock let go
// is no longer named), and whenever refresh() is called. blockers() is the latest answer,
// empty while nothing is armed or nothing blocks.
class BlockerWatch : public QObject {
    Q_OBJECT

public:
    using Ask = std::function<void(PowerAction, QObject*, BlockersDone)>;
    static constexpr int kRefreshMSecs = 30 * 1000;

    // ask empty: nothing is asked and nothing ever blocks.
    BlockerWatch(SchedulerController& controller, Ask ask, QObject* parent = nullptr);

    const std::vector<Blocker>& blockers() const { return m_blockers; }
    // Asks again for the armed task; the answer comes later, through changed().
    void refresh();

Q_SIGNALS:
    // The answer changed; the first answer for a newly armed task is told even when empty.
    void changed(const std::vector<qz::Blocker>& blockers, bool firstForTask);

private:
    void follow(const TaskStatus& status);

    SchedulerController& m_controller;
    Ask m_ask;
    QTimer m_timer;
    std::vector<Blocker> m_blockers;
    quint64 m_taskAsked = 0; // the task the answers are for
    bool m_answered = false;
    quint64 m_generation = 0; // answers to an older ask are dropped
};

} // namespace qz
