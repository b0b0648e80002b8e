// Times one sample() of each activity sensor on this machine: the first call (which also
// looks up which devices are hardware) and then many calls in a row, as a quiet trigger
// makes them once a second. Prints one line per sensor, in microseconds:
//   <sensor> first <us> min <us> median <us> p99 <us> max <us> (<n> samples)
// Usage: bench_activity_sample [samples per sensor, default 2000]
#include "sensors/activity_sensor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double timedSampleUs(qz::ActivitySensor& sensor) {
    QElapsedTimer timer;
    timer.start();
    sensor.sample();
    return double(timer.nsecsElapsed()) / 1e3;
}

} // namespace

int main(int argc, char* argv[]) {
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const struct {
        const char* name;
        qz::Activity what;
    } sensors[] = {
        {"processor", qz::Activity::Processor},
        {"network", qz::Activity::Network},
        {"disks", qz::Activity::Disks},
    };
    int status = 0;
    for (const auto& s : sensors) {
        std::unique_ptr<qz::ActivitySensor> sensor = qz::createActivitySensor(s.what);
        if (!sensor) {
            std::printf("%-9s unavailable\n", s.name);
            status = 1;
            continue;
        }
        const double first = timedSampleUs(*sensor);
        std::vector<double> us;
        us.reserve(size_t(samples));
        for (int i = 0; i < samples; ++i)
            us.push_back(timedSampleUs(*sensor));
        std::sort(us.begin(), us.end());
        const auto at = [&](double share) { return us[size_t(share * double(us.size() - 1))]; };
        std::printf("%-9s first %.1f min %.1f median %.1f p99 %.1f max %.1f (%d samples)\n", s.name,
                    first, us.front(), at(0.5), at(0.99), us.back(), samples);
    }
    return status;
}
