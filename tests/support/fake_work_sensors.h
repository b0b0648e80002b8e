/*
 * A scripted WorkSensors for the work-done triggers. activity() and watch() hand out Sensor and
 * Watch objects that share one Shared block with the fake, so a test can change readings or the
 * process count after handing them out, and can read how many samples were taken. activity()
 * records the Activity it was asked for even when it returns nullptr because measurable is off.
 * While refusal is set, watch() returns that refusal and closeNames instead of a watch.
 */
#pragma once

#include "sensors/work_sensors.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace qz {

// The work-done triggers' sensors as the test scripts them: the readings each sample gives in
// turn (the last one repeats), the processes a watch finds and how many still run.
struct FakeWorkSensors : WorkSensors {
    struct Shared {
        // The queue starts with a single 0.0, which every sample returns until the test queues
        // other readings.
        std::deque<std::optional<double>> readings{0.0};
        int processes = 1;
        int samples = 0;
    };

    struct Sensor : ActivitySensor {
        explicit Sensor(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
        std::optional<double> sample() override {
            ++shared->samples;
            const std::optional<double> reading = shared->readings.front();
            // The last reading is never popped, so it repeats. With {1.0, nullopt} queued, the
            // samples give 1.0 and then nullopt from then on.
            if (shared->readings.size() > 1)
                shared->readings.pop_front();
            return reading;
        }
        std::shared_ptr<Shared> shared;
    };

    struct Watch : ProcessWatch {
        Watch(std::shared_ptr<Shared> s, QString n) : shared(std::move(s)), program(std::move(n)) {}
        int remaining() override { return shared->processes; }
        QString name() const override { return program; }
        std::shared_ptr<Shared> shared;
        QString program;
    };

    std::unique_ptr<ActivitySensor> activity(Activity what) override {
        asked = what;
        if (!measurable)
            return nullptr;
        return std::make_unique<Sensor>(shared);
    }
    WatchStart watch(const QString& nameOrPid) override {
        if (refusal != WatchRefusal::None)
            return {nullptr, refusal, closeNames};
        return {std::make_unique<Watch>(shared, nameOrPid), WatchRefusal::None, {}};
    }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    bool measurable = true;
    std::optional<Activity> asked;
    WatchRefusal refusal = WatchRefusal::None;
    QStringList closeNames;
};

} // namespace qz
