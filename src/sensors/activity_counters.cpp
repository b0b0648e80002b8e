#include "sensors/activity_counters.h"

#include <charconv>

namespace qz::activity {

namespace {

// The whitespace-separated fields of one line, one after the other.
class Fields {
public:
    explicit Fields(QByteArrayView line) : m_rest(line) {}

    // Empty once the line is used up.
    QByteArrayView next() {
        qsizetype start = 0;
        while (start < m_rest.size() && isBlank(m_rest[start]))
            ++start;
        qsizetype end = start;
        while (end < m_rest.size() && !isBlank(m_rest[end]))
            ++end;
        const QByteArrayView field = m_rest.sliced(start, end - start);
        m_rest = m_rest.sliced(end);
        return field;
    }

    // The next field as a number; nothing when it is missing or not all digits.
    std::optional<quint64> nextNumber() {
        const QByteArrayView field = next();
        quint64 value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.isEmpty() || error != std::errc() || end != field.data() + field.size())
            return std::nullopt;
        return value;
    }

    // Passes over `count` fields.
    void skip(int count) {
        for (int i = 0; i < count; ++i)
            next();
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    QByteArrayView m_rest;
};

template <typename OnLine> void forEachLine(QByteArrayView text, OnLine onLine) {
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf('\n');
        if (end < 0)
            end = text.size();
        onLine(text.first(end));
        text = text.sliced(qMin(end + 1, text.size()));
    }
}

quint64 grownBy(quint64 before, quint64 after) {
    return after >= before ? after - before : 0;
}

} // namespace

std::optional<ProcessorTimes> parseProcStat(QByteArrayView text) {
    std::optional<ProcessorTimes> times;
    forEachLine(text, [&](QByteArrayView line) {
        if (times || !line.startsWith("cpu "))
            return;
        Fields fields(line.sliced(4));
        // user nice system idle iowait irq softirq steal; the guest times that follow are
        // already inside user and nice. Kernels before 2.6 stop after idle.
        quint64 ticks[8] = {};
        int read = 0;
        for (; read < 8; ++read) {
            const std::optional<quint64> value = fields.nextNumber();
            if (!value)
                break;
            ticks[read] = *value;
        }
        if (read < 4)
            return;
        ProcessorTimes found;
        for (quint64 t : ticks)
            found.total += t;
        const quint64 idle = ticks[3] + ticks[4];
        found.busy = found.total - idle;
        times = found;
    });
    return times;
}

std::optional<double> busyPercent(const ProcessorTimes& before, const ProcessorTimes& after) {
    const quint64 idleBefore = before.total - before.busy;
    const quint64 idleAfter = after.total - after.busy;
    if (after.total <= before.total || after.busy < before.busy || idleAfter < idleBefore)
        return std::nullopt;
    return 100.0 * double(after.busy - before.busy) / double(after.total - before.total);
}

DeviceCounts parseNetDev(QByteArrayView text) {
    DeviceCounts counts;
    forEachLine(text, [&](QByteArrayView line) {
        // "  eth0: rx-bytes rx-packets ... (8 receive fields) tx-bytes ..."; the two heading
        // lines have no colon. Old kernels put no blank between the colon and a long number.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return;
        const QByteArrayView name = line.first(colon).trimmed();
        Fields fields(line.sliced(colon + 1));
        const std::optional<quint64> received = fields.nextNumber();
        fields.skip(7);
        const std::optional<quint64> sent = fields.nextNumber();
        if (name.isEmpty() || !received || !sent)
            return;
        counts.insert(name.toByteArray(), {*received, *sent});
    });
    return counts;
}

DeviceCounts parseDiskStats(QByteArrayView text) {
    constexpr quint64 sectorBytes = 512;
    DeviceCounts counts;
    forEachLine(text, [&](QByteArrayView line) {
        // major minor name reads merged sectors-read ms writes merged sectors-written ...
        Fields fields(line);
        fields.skip(2);
        const QByteArrayView name = fields.next();
        fields.skip(2);
        const std::optional<quint64> sectorsRead = fields.nextNumber();
        fields.skip(3);
        const std::optional<quint64> sectorsWritten = fields.nextNumber();
        if (name.isEmpty() || !sectorsRead || !sectorsWritten)
            return;
        counts.insert(name.toByteArray(),
                      {*sectorsRead * sectorBytes, *sectorsWritten * sectorBytes});
    });
    return counts;
}

quint64 bytesMoved(const DeviceCounts& before, const DeviceCounts& after,
                   const DeviceNames& counted) {
    quint64 moved = 0;
    for (const QByteArray& name : counted) {
        const auto earlier = before.constFind(name);
        const auto later = after.constFind(name);
        if (earlier == before.cend() || later == after.cend())
            continue;
        moved += grownBy(earlier->in, later->in) + grownBy(earlier->out, later->out);
    }
    return moved;
}

std::optional<double> ratePerSecond(quint64 bytes, qint64 nanoseconds, double unitBytes) {
    if (nanoseconds <= 0)
        return std::nullopt;
    return double(bytes) / unitBytes / (double(nanoseconds) / 1e9);
}

} // namespace qz::activity
