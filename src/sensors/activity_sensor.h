#pragma once

#include <memory>
#include <optional>

namespace qz {

// What a quiet trigger watches.
enum class Activity {
    Processor, // the share of time all processors were busy, in percent
    Network,   // bytes received and sent together on the hardware interfaces, in KB/s
    Disks,     // bytes read and written together on whole disks, in MB/s
};

// A rate read from the system's running counters (KB and MB count 1000 and 1,000,000 bytes).
class ActivitySensor {
public:
    virtual ~ActivitySensor() = default;
    // The rate since the previous call; nothing on the first call (there are no earlier
    // counters yet) and whenever the counters cannot be read.
    virtual std::optional<double> sample() = 0;
};

// Nothing when this system offers no such counters.
std::unique_ptr<ActivitySensor> createActivitySensor(Activity what);

} // namespace qz
