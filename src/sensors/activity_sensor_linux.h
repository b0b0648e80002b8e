#pragma once

#include "sensors/activity_sensor.h"

#include <QString>

#include <functional>

namespace qz {

// Where the Linux activity sensors read, so that tests can point them at files of their own.
struct LinuxActivitySources {
    QString countersFile; // /proc/stat, /proc/net/dev or /proc/diskstats
    // /sys/class/net or /sys/block: a listed device counts when <folder>/<name>/device exists
    // (unused for the processor).
    QString deviceFolder;
    std::function<qint64()> nanoseconds; // a monotonic clock
};

// The system's own files and the monotonic clock.
LinuxActivitySources linuxActivitySources(Activity what);

// Nothing when the counters file cannot be read.
std::unique_ptr<ActivitySensor> createLinuxActivitySensor(Activity what,
                                                          LinuxActivitySources sources);

} // namespace qz
