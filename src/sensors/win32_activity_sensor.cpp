#include "sensors/activity_sensor.h"

#include "sensors/activity_counters.h"

#include <QElapsedTimer>

#include <string>
#include <vector>

// The IP helper's interface table needs the socket definitions (and windows.h) ahead of it.
#include <winsock2.h>
#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <netioapi.h>
#include <winioctl.h>

namespace qz {

namespace {

quint64 ticks(const FILETIME& time) {
    return (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<activity::ProcessorTimes> processorTimes() {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return std::nullopt;
    // Kernel time includes the idle time.
    const quint64 total = ticks(kernel) + ticks(user);
    const quint64 idleTicks = ticks(idle);
    if (idleTicks > total)
        return std::nullopt;
    return activity::ProcessorTimes{total - idleTicks, total};
}

class ProcessorSensor final : public ActivitySensor {
public:
    std::optional<double> sample() override {
        const std::optional<activity::ProcessorTimes> now = processorTimes();
        const std::optional<activity::ProcessorTimes> before = std::exchange(m_previous, now);
        if (!before || !now)
            return std::nullopt;
        return activity::busyPercent(*before, *now);
    }

private:
    std::optional<activity::ProcessorTimes> m_previous;
};

// The byte counts of the network interfaces with hardware behind them. The filter layers
// that Windows stacks on an adapter are listed as interfaces of their own with the same
// traffic, and would count it twice.
std::optional<activity::DeviceCounts> networkCounts() {
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR)
        return std::nullopt;
    activity::DeviceCounts counts;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        if (!row.InterfaceAndOperStatusFlags.HardwareInterface ||
            row.InterfaceAndOperStatusFlags.FilterInterface)
            continue;
        counts.insert(QByteArray::number(quint64(row.InterfaceLuid.Value)),
                      {quint64(row.InOctets), quint64(row.OutOctets)});
    }
    FreeMibTable(table);
    return counts;
}

// The physical disks, opened once with no access rights (enough for their performance
// counters, and allowed without administrator rights).
class PhysicalDrives {
public:
    PhysicalDrives() {
        for (int n = 0; n < 16; ++n) {
            const std::wstring path = L"\\\\.\\PhysicalDrive" + std::to_wstring(n);
            const HANDLE drive = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr);
            if (drive != INVALID_HANDLE_VALUE)
                m_drives.push_back({QByteArray::number(n), drive});
        }
    }
    ~PhysicalDrives() {
        for (const Drive& drive : m_drives)
            CloseHandle(drive.handle);
    }
    PhysicalDrives(const PhysicalDrives&) = delete;
    PhysicalDrives& operator=(const PhysicalDrives&) = delete;

    // A drive that answers no longer (removed) is left out of the counts.
    activity::DeviceCounts counts() const {
        activity::DeviceCounts counts;
        for (const Drive& drive : m_drives) {
            DISK_PERFORMANCE performance{};
            DWORD returned = 0;
            if (DeviceIoControl(drive.handle, IOCTL_DISK_PERFORMANCE, nullptr, 0, &performance,
                                sizeof(performance), &returned, nullptr))
                counts.insert(drive.name, {quint64(performance.BytesRead.QuadPart),
                                           quint64(performance.BytesWritten.QuadPart)});
        }
        return counts;
    }

private:
    struct Drive {
        QByteArray name;
        HANDLE handle;
    };
    std::vector<Drive> m_drives;
};

// A rate from running byte counts that `read` gives, nothing when they cannot be read.
template <typename Read> class DeviceSensor final : public ActivitySensor {
public:
    DeviceSensor(Read read, double unitBytes) : m_read(std::move(read)), m_unitBytes(unitBytes) {
        m_clock.start();
    }

    std::optional<double> sample() override {
        std::optional<activity::DeviceCounts> counts = m_read();
        if (!counts) {
            m_previous.reset();
            return std::nullopt;
        }
        Reading now{std::move(*counts), m_clock.nsecsElapsed()};
        activity::DeviceNames names;
        for (auto name = now.counts.keyBegin(); name != now.counts.keyEnd(); ++name)
            names.insert(*name);
        const std::optional<Reading> before = std::exchange(m_previous, std::move(now));
        if (!before)
            return std::nullopt;
        return activity::ratePerSecond(
            activity::bytesMoved(before->counts, m_previous->counts, names),
            m_previous->at - before->at, m_unitBytes);
    }

private:
    struct Reading {
        activity::DeviceCounts counts;
        qint64 at = 0;
    };

    Read m_read;
    const double m_unitBytes;
    QElapsedTimer m_clock;
    std::optional<Reading> m_previous;
};

template <typename Read> std::unique_ptr<ActivitySensor> deviceSensor(Read read, double unit) {
    return std::make_unique<DeviceSensor<Read>>(std::move(read), unit);
}

} // namespace

// GetSystemTimes, GetIfTable2 and the physical disks' performance counters.
std::unique_ptr<ActivitySensor> createActivitySensor(Activity what) {
    switch (what) {
    case Activity::Processor:
        if (!processorTimes())
            return nullptr;
        return std::make_unique<ProcessorSensor>();
    case Activity::Network:
        if (!networkCounts())
            return nullptr;
        return deviceSensor(&networkCounts, 1e3);
    case Activity::Disks: {
        auto drives = std::make_shared<const PhysicalDrives>();
        if (drives->counts().isEmpty())
            return nullptr;
        return deviceSensor(
            [drives]() -> std::optional<activity::DeviceCounts> { return drives->counts(); }, 1e6);
    }
    }
    return nullptr;
}

} // namespace qz
