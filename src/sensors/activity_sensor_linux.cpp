#include "sensors/activity_sensor_linux.h"

#include "sensors/activity_counters.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace qz {

namespace {

// Reads a whole /proc file into `buffer`, reusing its storage from one sample to the next
// (the files report size 0, so they are read until the end). False when it cannot be read.
bool readWhole(const QByteArray& path, QByteArray& buffer) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    buffer.resize(qMax<qsizetype>(buffer.capacity(), 4096));
    qsizetype used = 0;
    bool ok = true;
    for (;;) {
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t got = ::read(fd, buffer.data() + used, size_t(buffer.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        used += got;
    }
    ::close(fd);
    buffer.truncate(used);
    return ok;
}

class ProcessorSensor final : public ActivitySensor {
public:
    explicit ProcessorSensor(const QString& file) : m_file(QFile::encodeName(file)) {}

    std::optional<double> sample() override {
        std::optional<activity::ProcessorTimes> now;
        if (readWhole(m_file, m_buffer))
            now = activity::parseProcStat(m_buffer);
        const std::optional<activity::ProcessorTimes> before = std::exchange(m_previous, now);
        if (!before || !now)
            return std::nullopt;
        return activity::busyPercent(*before, *now);
    }

private:
    const QByteArray m_file;
    QByteArray m_buffer;
    std::optional<activity::ProcessorTimes> m_previous;
};

// Bytes moved on the devices backed by hardware, as a rate.
class DeviceSensor final : public ActivitySensor {
public:
    using Parse = activity::DeviceCounts (*)(QByteArrayView);

    DeviceSensor(LinuxActivitySources sources, Parse parse, double unitBytes)
        : m_file(QFile::encodeName(sources.countersFile)),
          m_deviceFolder(QFile::encodeName(sources.deviceFolder)),
          m_nanoseconds(std::move(sources.nanoseconds)), m_parse(parse), m_unitBytes(unitBytes) {}

    std::optional<double> sample() override {
        if (!readWhole(m_file, m_buffer)) {
            m_previous.reset();
            return std::nullopt;
        }
        Reading now{m_parse(m_buffer), m_nanoseconds()};
        noteDevices(now.counts);
        const std::optional<Reading> before = std::exchange(m_previous, std::move(now));
        if (!before)
            return std::nullopt;
        return activity::ratePerSecond(
            activity::bytesMoved(before->counts, m_previous->counts, m_counted),
            m_previous->at - before->at, m_unitBytes);
    }

private:
    struct Reading {
        activity::DeviceCounts counts;
        qint64 at = 0;
    };

    // The device folder is asked only about names the counters file had not listed before:
    // a device's kind does not change while it exists, and asking the folder about every
    // device at every sample would cost more than reading the counters.
    void noteDevices(const activity::DeviceCounts& listed) {
        bool fresh = false;
        for (auto name = listed.keyBegin(); name != listed.keyEnd() && !fresh; ++name)
            fresh = !m_listed.contains(*name);
        if (!fresh)
            return;
        activity::DeviceNames listedNow;
        activity::DeviceNames countedNow;
        for (auto name = listed.keyBegin(); name != listed.keyEnd(); ++name) {
            listedNow.insert(*name);
            if (m_listed.contains(*name) ? m_counted.contains(*name) : hasDevice(*name))
                countedNow.insert(*name);
        }
        m_listed = std::move(listedNow);
        m_counted = std::move(countedNow);
    }

    bool hasDevice(const QByteArray& name) const {
        const QByteArray path = m_deviceFolder + '/' + name + "/device";
        return ::access(path.constData(), F_OK) == 0;
    }

    const QByteArray m_file;
    const QByteArray m_deviceFolder;
    const std::function<qint64()> m_nanoseconds;
    const Parse m_parse;
    const double m_unitBytes;
    QByteArray m_buffer;
    std::optional<Reading> m_previous;
    activity::DeviceNames m_listed;
    activity::DeviceNames m_counted;
};

} // namespace

LinuxActivitySources linuxActivitySources(Activity what) {
    QElapsedTimer clock;
    clock.start();
    LinuxActivitySources sources{{}, {}, [clock] { return clock.nsecsElapsed(); }};
    switch (what) {
    case Activity::Processor:
        sources.countersFile = QStringLiteral("/proc/stat");
        break;
    case Activity::Network:
        // Interfaces with a device behind them: loopback, bridges, veth, tun and the like
        // have none.
        sources.countersFile = QStringLiteral("/proc/net/dev");
        sources.deviceFolder = QStringLiteral("/sys/class/net");
        break;
    case Activity::Disks:
        // /sys/block lists whole disks only (partitions sit under their disk), and of those
        // the ones with a device behind them: loop, dm-, md and the like pass their bytes on
        // to disks that are counted already, and ram and zram hold theirs in memory.
        sources.countersFile = QStringLiteral("/proc/diskstats");
        sources.deviceFolder = QStringLiteral("/sys/block");
        break;
    }
    return sources;
}

std::unique_ptr<ActivitySensor> createLinuxActivitySensor(Activity what,
                                                          LinuxActivitySources sources) {
    QByteArray text;
    if (!readWhole(QFile::encodeName(sources.countersFile), text))
        return nullptr;
    switch (what) {
    case Activity::Processor:
        if (!activity::parseProcStat(text))
            return nullptr;
        return std::make_unique<ProcessorSensor>(sources.countersFile);
    case Activity::Network:
        return std::make_unique<DeviceSensor>(std::move(sources), &activity::parseNetDev, 1e3);
    case Activity::Disks:
        return std::make_unique<DeviceSensor>(std::move(sources), &activity::parseDiskStats, 1e6);
    }
    return nullptr;
}

std::unique_ptr<ActivitySensor> createActivitySensor(Activity what) {
    return createLinuxActivitySensor(what, linuxActivitySources(what));
}

} // namespace qz
