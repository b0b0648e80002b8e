#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>

#include <optional>

// The system's running activity counters as plain values, and the rates between two readings
// of them. Reading the counters is the platform sensors' job; everything here is pure.
namespace qz::activity {

// Processor time since boot, in clock ticks, summed over all processors.
struct ProcessorTimes {
    quint64 busy = 0;
    quint64 total = 0;
};

// One device's running byte counts, in each direction (received and sent, or read and
// written). Kept apart because each may wrap or reset on its own.
struct ByteCounts {
    quint64 in = 0;
    quint64 out = 0;
};

// Every device a counter file lists, by the name it lists it under.
using DeviceCounts = QHash<QByteArray, ByteCounts>;
using DeviceNames = QSet<QByteArray>;

// The aggregate "cpu" line of /proc/stat; busy is everything but idle and I/O wait.
std::optional<ProcessorTimes> parseProcStat(QByteArrayView text);

// The share of the ticks between two readings that were busy, in percent; nothing when no tick
// passed or a counter went backwards (a reading of another boot, or a faulty one).
std::optional<double> busyPercent(const ProcessorTimes& before, const ProcessorTimes& after);

// /proc/net/dev: bytes received and sent, per interface.
DeviceCounts parseNetDev(QByteArrayView text);

// /proc/diskstats: bytes read and written (512-byte sectors whatever the device's own
// sector size), per block device, partitions and virtual devices included.
DeviceCounts parseDiskStats(QByteArrayView text);

// The bytes moved between two readings on the named devices. Only devices in both readings
// count (one that came or went has no span to measure); a counter that went down (wrapped at
// 32 bits, or the device was reset) counts nothing for that span, never a huge or negative
// amount.
quint64 bytesMoved(const DeviceCounts& before, const DeviceCounts& after,
                   const DeviceNames& counted);

// `bytes` over `nanoseconds` of a monotonic clock, in units of `unitBytes` per second;
// nothing when no time passed.
std::optional<double> ratePerSecond(quint64 bytes, qint64 nanoseconds, double unitBytes);

} // namespace qz::activity
