#pragma once

#include "app/controller/task_status.h"
#include "awake/keep_awake.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace qz {

class SchedulerController;

// Holds the computer awake exactly while the armed task asks for it (TaskStatus::keepsAwake),
// named by the program and the task's sentence, with the task's due time as the wake-up;
// lets it go when the task ends, whatever ends it, and when the follower goes with the
// program.
class KeepAwakeFollower : public QObject {
    Q_OBJECT

public:
    // keepAwake may be null: nothing is held.
    KeepAwakeFollower(SchedulerController& controller, KeepAwake* keepAwake,
                      QObject* parent = nullptr);
    ~KeepAwakeFollower() override;

    bool holding() const;

Q_SIGNALS:
    // Nothing could be asked to keep the computer awake, in the system's words: told once
    // per armed task, which stays armed.
    void refused(const QString& systemWords);
    // The computer is going to sleep all the same while the task waits.
    void aboutToSleep();

private:
    void follow(const TaskStatus& status);
    void release();
    QString why() const;

    SchedulerController& m_controller;
    KeepAwake* m_keepAwake;
    bool m_refusalTold = false;
};

} // namespace qz
