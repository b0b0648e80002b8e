#include "sensors/work_sensors.h"

namespace qz {

namespace {

// The system's own readings: each made when a task asks for it.
class SystemWorkSensors final : public WorkSensors {
public:
    std::unique_ptr<ActivitySensor> activity(Activity what) override {
        return createActivitySensor(what);
    }
    WatchStart watch(const QString& nameOrPid) override { return watchProcesses(nameOrPid); }
};

} // namespace

std::unique_ptr<WorkSensors> createWorkSensors() {
    return std::make_unique<SystemWorkSensors>();
}

} // namespace qz
