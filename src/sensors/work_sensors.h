#pragma once

#include "sensors/activity_sensor.h"
#include "sensors/process_watch.h"

#include <QString>

#include <memory>

namespace qz {

class IdleTime;

// The sensors of the work-done triggers, made when such a task is armed and dropped when it
// ends. createWorkSensors() gives the system's; tests give fakes.
class WorkSensors {
public:
    virtual ~WorkSensors() = default;
    // Nothing when the system offers no such reading.
    virtual std::unique_ptr<ActivitySensor> activity(Activity what) = 0;
    virtual WatchStart watch(const QString& nameOrPid) = 0;
};

std::unique_ptr<WorkSensors> createWorkSensors();

// What a task reads besides the clock. Either may be null: a trigger that needs it is then
// refused as not measurable.
struct TaskSensors {
    IdleTime* idle = nullptr;
    WorkSensors* work = nullptr;
};

} // namespace qz
