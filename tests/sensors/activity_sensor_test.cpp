/*
 * Tests the Linux activity sensors in two ways. FakeSources points a sensor at a counters file and
 * a sys-like device folder inside a temporary directory and moves its clock by hand, so each
 * sample's value can be worked out exactly. The RealActivity tests sample the machine's own
 * sensors while the test spins every core, writes past the cache with dd, or streams TCP over a
 * veth pair into a network namespace. In both, a sensor's first sample gives nothing and each
 * later one measures the span since the sample before; sampleAround relies on that. Tests lacking
 * root, dd, ip or a disk with a device behind it skip themselves.
 */
#include "sensors/activity_counters.h"
#include "sensors/activity_sensor_linux.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace qz;

namespace {

// --- The sensors over files of the test's own, with a clock the test moves ---

class FakeSources : public ::testing::Test {
protected:
    // Every path the tests use lives in this directory, so the test stops if it could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Opening with Truncate means each call replaces the whole file, as a fresh reading of the
    // kernel's counters would.
    void write(const QString& name, const QByteArray& text) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A device folder entry, with or without the "device" link that marks hardware.
    void addDevice(const QString& name, bool hardware) {
        // A plain folder named device stands in for the link; the tests count on the sensor
        // accepting it as the mark of hardware.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("sys/") + name));
        if (hardware) {
            // Without this folder the interface or disk is one the sensor must leave out, such as
            // veth0, lo, loop0 or dm-0 below.
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("sys/%1/device").arg(name)));
        }
    }

    // The sensor gets the counters file, the sys folder and a clock that returns m_now. Time
    // therefore passes only when a test adds to m_now, in nanoseconds.
    std::unique_ptr<ActivitySensor> sensor(Activity what) {
        return createLinuxActivitySensor(what,
                                         {path(QStringLiteral("counters")),
                                          path(QStringLiteral("sys")), [this] { return m_now; }});
    }

    // Builds text in the /proc/net/dev layout: two heading lines, then for each interface the
    // received bytes, seven more columns, the sent bytes and seven more, as parseNetDev reads
    // them.
    static QByteArray netDev(const QList<std::tuple<const char*, quint64, quint64>>& rows) {
        QByteArray text = "Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n";
        for (const auto& [name, in, out] : rows)
            text += QByteArray(name) + ": " + QByteArray::number(in) + " 1 0 0 0 0 0 0 " +
                    QByteArray::number(out) + " 1 0 0 0 0 0 0\n";
        return text;
    }

    QTemporaryDir m_dir;
    // Starts at 0 and moves only when a test adds to it; 1'000'000'000 is one second.
    qint64 m_now = 0;
};

// The figures are in KB/s: bytes moved by interfaces with a device entry, divided by the seconds
// added to the clock, over 1000.
TEST_F(FakeSources, NetworkCountsInterfacesWithADeviceAndOnlyOverSpansTheyWereListedIn) {
    addDevice(QStringLiteral("eth9"), true);
    addDevice(QStringLiteral("veth0"), false);
    addDevice(QStringLiteral("lo"), false);
    write(QStringLiteral("counters"), netDev({{"lo", 0, 0}, {"eth9", 0, 0}, {"veth0", 0, 0}}));
    auto network = sensor(Activity::Network);
    ASSERT_TRUE(network);
    EXPECT_FALSE(network->sample()) << "no earlier counters on the first call";

    // In these 2 s, eth9 moves 1,000,000 + 500,000 bytes, giving 750 KB/s. lo's 18 MB and veth0's
    // 14 bytes have no device entry and are not counted.
    m_now += 2'000'000'000;
    write(QStringLiteral("counters"),
          netDev({{"lo", 9'000'000, 9'000'000}, {"eth9", 1'000'000, 500'000}, {"veth0", 7, 7}}));
    EXPECT_EQ(network->sample(), 750.0) << "1.5 MB in 2 s; loopback and veth left out";

    // A new hardware interface is counted from its second reading on; one that went is not.
    addDevice(QStringLiteral("usb0"), true);
    m_now += 1'000'000'000;
    // usb0 shows up with 8000 bytes but has no earlier reading, so only eth9's 1000 received bytes
    // in 1 s count, giving 1.0.
    write(QStringLiteral("counters"), netDev({{"eth9", 1'001'000, 500'000}, {"usb0", 8'000, 0}}));
    EXPECT_EQ(network->sample(), 1.0);
    m_now += 1'000'000'000;
    // Now usb0 has a span of its own: 2000 bytes in 1 s, while eth9 stood still.
    write(QStringLiteral("counters"), netDev({{"eth9", 1'001'000, 500'000}, {"usb0", 10'000, 0}}));
    EXPECT_EQ(network->sample(), 2.0);

    // Counters that wrapped or were reset count nothing for that span.
    m_now += 1'000'000'000;
    // eth9's received count fell from 1,001,000 to 0 and adds nothing. Its sent count adds 3000
    // and usb0 adds 2000, so 5000 bytes in 1 s gives 5.0.
    write(QStringLiteral("counters"), netDev({{"eth9", 0, 503'000}, {"usb0", 12'000, 0}}));
    EXPECT_EQ(network->sample(), 5.0);
}

TEST_F(FakeSources, DisksCountWholeDisksWithADeviceOnce) {
    addDevice(QStringLiteral("sda"), true);
    addDevice(QStringLiteral("vdb"), true);
    addDevice(QStringLiteral("loop0"), false);
    addDevice(QStringLiteral("dm-0"), false);
    addDevice(QStringLiteral("zram0"), false);
    // Writes the same sector count as sectors read (third counter) and sectors written (seventh)
    // for every device, sda1 included, which has no entry in the sys folder.
    const auto stats = [](quint64 sectors) {
        const QByteArray s = QByteArray::number(sectors);
        QByteArray text;
        for (const char* name : {"sda", "sda1", "vdb", "loop0", "dm-0", "zram0"})
            text += "8 0 " + QByteArray(name) + " 1 0 " + s + " 0 1 0 " + s + " 0 0 0 0\n";
        return text;
    };
    write(QStringLiteral("counters"), stats(0));
    auto disks = sensor(Activity::Disks);
    ASSERT_TRUE(disks);
    EXPECT_FALSE(disks->sample());

    m_now += 4'000'000'000;
    write(QStringLiteral("counters"), stats(1'000'000));
    // sda and vdb read and wrote 512 MB each.
    EXPECT_EQ(disks->sample(), 2 * 2 * 512'000'000 / 1e6 / 4);
}

TEST_F(FakeSources, ProcessorIsTheBusyShareOfTheTicksBetweenSamples) {
    // Total is 1000 ticks, of which 200 are busy. The clock is never moved in this test because
    // the processor share comes from ticks alone.
    write(QStringLiteral("counters"), "cpu  100 0 100 800 0 0 0 0 0 0\n");
    auto processor = sensor(Activity::Processor);
    ASSERT_TRUE(processor);
    EXPECT_FALSE(processor->sample());
    write(QStringLiteral("counters"), "cpu  250 0 200 950 100 0 0 0 0 0\n");
    // The second line gives total 1500 and busy 450, so the span adds 500 ticks of which 250 are
    // busy. The 100 ticks of I/O wait count as idle.
    EXPECT_EQ(processor->sample(), 50.0) << "250 busy of 500 ticks; I/O wait is idle";
}

TEST_F(FakeSources, UnreadableCountersGiveNothingAndTheNextSpanStartsAfresh) {
    // With no counters file at all, or no cpu line to read, no sensor is made.
    EXPECT_FALSE(sensor(Activity::Network)) << "no counters file";
    write(QStringLiteral("counters"), "intr 1 2 3\n");
    EXPECT_FALSE(sensor(Activity::Processor)) << "no processor line";

    addDevice(QStringLiteral("eth9"), true);
    write(QStringLiteral("counters"), netDev({{"eth9", 0, 0}}));
    auto network = sensor(Activity::Network);
    ASSERT_TRUE(network);
    EXPECT_FALSE(network->sample());
    // Removing the file makes the next sample fail to read, which gives nothing and drops the
    // earlier reading.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("counters"))));
    m_now += 1'000'000'000;
    EXPECT_FALSE(network->sample());
    write(QStringLiteral("counters"), netDev({{"eth9", 5'000'000, 0}}));
    m_now += 1'000'000'000;
    // This read is good, but it only starts a new span: the 5,000,000 bytes are not set against
    // the reading from before the failure.
    EXPECT_FALSE(network->sample()) << "the span before the failed read is not measured";
    write(QStringLiteral("counters"), netDev({{"eth9", 5'002'000, 0}}));
    m_now += 1'000'000'000;
    // 5,002,000 − 5,000,000 = 2000 bytes in 1 s, giving 2.0.
    EXPECT_EQ(network->sample(), 2.0);
}

// --- The sensors on this machine ---

// Samples `sensor` after `work` has run (the span starts just before it).
template <typename Work> std::optional<double> sampleAround(ActivitySensor& sensor, Work work) {
    // Starts the span just before the work; the value it returns belongs to the span before and is
    // dropped.
    sensor.sample();
    work();
    return sensor.sample();
}

TEST(RealActivity, ProcessorReadsBusyWhileEveryCoreSpins) {
    auto processor = createActivitySensor(Activity::Processor);
    ASSERT_TRUE(processor);
    EXPECT_FALSE(processor->sample());
    // This span only shows that an ordinary reading stays between 0 and 100 %.
    const std::optional<double> baseline = sampleAround(*processor, [] { QThread::msleep(500); });
    ASSERT_TRUE(baseline);
    EXPECT_GE(*baseline, 0.0);
    EXPECT_LE(*baseline, 100.0);

    // One spinner per processor this process may run on; those others may use stay out of
    // the floor below.
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    // The affinity mask can allow fewer processors than are online, for example in a container
    // limited to some cores.
    const int spinnerCount = CPU_COUNT(&allowed);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    ASSERT_GT(online, 0);
    std::atomic<bool> stop = false;
    std::vector<std::thread> spinners;
    for (int i = 0; i < spinnerCount; ++i)
        spinners.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    // Lets the spinners get running before the measured span begins.
    QThread::msleep(100);
    const std::optional<double> busy = sampleAround(*processor, [] { QThread::msleep(700); });
    // The flag is set only after the second sample, so the spinners run through the whole span; a
    // relaxed load is enough because only the flag's value matters.
    stop = true;
    for (std::thread& spinner : spinners)
        spinner.join();
    ASSERT_TRUE(busy);
    // Other programs may keep the cores busy already; with every core spinning here, the
    // reading is near 100 % whatever the baseline was.
    EXPECT_GE(*busy, 90.0 * qMin(1.0, double(spinnerCount) / double(online)))
        << "baseline " << *baseline << ", " << spinnerCount << " of " << online << " spinning";
    EXPECT_LE(*busy, 100.0);
}

// The whole disk holding `folder`, when the disk sensor counts it: a partition's disk, or
// the disks beneath a device-mapper or md device.
bool onCountedDisk(const QString& folder) {
    struct stat info {};
    // A major number of 0 means the file system has no block device behind it.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || major(info.st_dev) == 0)
        return false; // overlay, tmpfs and the like have no block device
    // /sys/dev/block/MAJOR:MINOR links to the device's folder. canonicalFilePath follows the link
    // and returns an empty string when it leads nowhere.
    QString device =
        QFileInfo(
            QStringLiteral("/sys/dev/block/%1:%2").arg(major(info.st_dev)).arg(minor(info.st_dev)))
            .canonicalFilePath();
    // Kept in a std::function so the lambda can call itself. A partition's folder holds a
    // partition file and sits inside its disk's folder, so path() climbs to the disk. A disk
    // counts when /sys/block/NAME/device exists; otherwise each device listed under slaves is
    // tried in turn, down through device-mapper and md layers.
    std::function<bool(const QString&)> counted = [&](const QString& block) {
        QString disk = block;
        if (QFileInfo::exists(block + QStringLiteral("/partition")))
            disk = QFileInfo(block).path();
        const QString name = QFileInfo(disk).fileName();
        if (QFileInfo::exists(QStringLiteral("/sys/block/%1/device").arg(name)))
            return true;
        const QDir slaves(disk + QStringLiteral("/slaves"));
        for (const QString& below : slaves.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (counted(QFileInfo(slaves.filePath(below)).canonicalFilePath()))
                return true;
        return false;
    };
    return !device.isEmpty() && counted(device);
}

TEST(RealActivity, DisksReadBusyWhileAFileIsWrittenPastTheCache) {
    if (QStandardPaths::findExecutable(QStringLiteral("dd")).isEmpty())
        GTEST_SKIP() << "no dd";
    std::unique_ptr<QTemporaryDir> dir;
    // Takes the first of these folders that is on a counted disk and where a temporary folder can
    // be made inside.
    for (const QString& base :
         {QStringLiteral("/var/tmp"), QCoreApplication::applicationDirPath(), QDir::tempPath()}) {
        if (!onCountedDisk(base))
            continue;
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/qz-disk-XXXXXX"));
        if (dir->isValid())
            break;
        dir.reset();
    }
    if (!dir)
        GTEST_SKIP() << "/var/tmp, the build folder and the temporary folder are on no whole "
                        "disk with a device behind it (overlay or virtual devices only)";

    auto disks = createActivitySensor(Activity::Disks);
    ASSERT_TRUE(disks);
    EXPECT_FALSE(disks->sample());
    int exitCode = -1;
    double seconds = 0;
    // dd writes 300 blocks of 1 MiB from /dev/zero into the temporary folder, and the time it took
    // is kept for the messages and the check below.
    const std::optional<double> during = sampleAround(*disks, [&] {
        QElapsedTimer took;
        took.start();
        // Direct I/O: the bytes reach the disk before dd ends instead of waiting in the cache.
        exitCode = QProcess::execute(
            QStringLiteral("dd"),
            {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + dir->filePath("zeros"),
             QStringLiteral("bs=1M"), QStringLiteral("count=300"), QStringLiteral("oflag=direct"),
             QStringLiteral("status=none")});
        seconds = double(took.nsecsElapsed()) / 1e9;
    });
    ASSERT_EQ(exitCode, 0) << "dd failed in " << dir->path().toStdString();
    ASSERT_TRUE(during);
    // The reading is in MB/s, so even a slow disk moving 300 MiB stays well above 1.
    EXPECT_GT(*during, 1.0) << "300 MiB written in " << seconds << " s";
    // Every byte written reached a counted disk within the span measured (which starts a
    // moment before dd does): 300 MiB are 314.6 MB.
    EXPECT_GE(*during * seconds, 314.5 * 0.9);
}

// A network namespace joined to this one by a veth pair, both ends up and addressed; removed
// (with the pair) when it goes.
class VethPair {
public:
    // The process id gives the suffix shared by the namespace and both link names.
    VethPair()
        : m_suffix(QString::number(::getpid() % 100000)),
          m_namespace(QStringLiteral("qzact") + m_suffix),
          m_outer(QStringLiteral("qzo") + m_suffix), m_inner(QStringLiteral("qzi") + m_suffix) {
        // TEST-NET-1, a /30 per process: never routed anywhere, and apart from other runs.
        const int block = (::getpid() % 64) * 4;
        m_outerAddress = QStringLiteral("192.0.2.%1").arg(block + 1);
        m_innerAddress = QStringLiteral("192.0.2.%1").arg(block + 2);
        const QString netns = m_namespace;
        // The steps run in order and && stops at the first that fails. The inner end is made
        // directly inside the namespace, so its address and state are set with -n.
        m_ready =
            ip({"netns", "add", netns}) &&
            ip({"link", "add", m_outer, "type", "veth", "peer", "name", m_inner, "netns", netns}) &&
            ip({"addr", "add", m_outerAddress + "/30", "dev", m_outer}) &&
            ip({"link", "set", m_outer, "up"}) &&
            ip({"-n", netns, "addr", "add", m_innerAddress + "/30", "dev", m_inner}) &&
            ip({"-n", netns, "link", "set", m_inner, "up"});
    }
    // Runs whether or not setup succeeded. Deleting the namespace takes the inner end with it, and
    // deleting one end of a veth pair deletes the other.
    ~VethPair() { ip({"netns", "del", m_namespace}); }

    bool ready() const { return m_ready; }
    // ip netns add keeps named namespaces under /run/netns, which is the path setns opens.
    QString namespacePath() const { return QStringLiteral("/run/netns/") + m_namespace; }
    QByteArray outerName() const { return m_outer.toLatin1(); }
    QString innerAddress() const { return m_innerAddress; }

private:
    // Error output goes to the test's own, and a run counts as done only when it ends within 10 s
    // with exit code 0.
    static bool ip(const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("ip"), args);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    const QString m_suffix, m_namespace, m_outer, m_inner;
    QString m_outerAddress, m_innerAddress;
    bool m_ready = false;
};

// Receives one TCP stream inside the namespace at `netnsPath` and counts its bytes; the
// thread alone joins the namespace (setns moves only the calling thread).
class NamespaceSink {
public:
    NamespaceSink(const QString& netnsPath, const QString& address) {
        std::promise<int> port;
        m_port = port.get_future();
        // The thread listens, hands the port back through the promise, then blocks in drain until
        // the sender closes the stream. m_received is read only after a join.
        m_thread = std::thread([this, netnsPath, address, port = std::move(port)]() mutable {
            port.set_value(listen(netnsPath, address));
            m_received = drain();
        });
    }
    // Waiting for the port first ensures m_listener has been set. Shutting it down makes a pending
    // accept fail so the join cannot hang, and the socket is closed only after the thread is done
    // with it.
    ~NamespaceSink() {
        if (m_port.valid())
            m_port.wait();
        // Wakes the thread if it still waits for the connection.
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    // The port listened on, 0 when that failed.
    int port() { return m_port.get(); }
    // The join waits until drain has read the stream to its end, so the count is complete. After
    // the first call the thread is no longer joinable, and later calls return at once.
    quint64 received() {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    int listen(const QString& netnsPath, const QString& address) {
        // The namespace file must be opened from this thread, because the setns below changes only
        // the thread that calls it.
        const int netns = ::open(QFile::encodeName(netnsPath).constData(), O_RDONLY | O_CLOEXEC);
        if (netns < 0)
            return 0;
        const bool joined = ::setns(netns, CLONE_NEWNET) == 0;
        ::close(netns);
        if (!joined)
            return 0;
        // The address is zeroed apart from family and host, so bind gets port 0 and the kernel
        // picks a free port, which getsockname then reads back.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        ::inet_pton(AF_INET, address.toLatin1().constData(), &at.sin_addr);
        socklen_t length = sizeof(at);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), length) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return 0;
        return ntohs(at.sin_port);
    }

    quint64 drain() {
        if (m_listener < 0)
            return 0;
        // Fails when the destructor has shut the listener down, and then 0 bytes are counted.
        const int stream = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        quint64 total = 0;
        std::vector<char> buffer(1 << 16);
        // Reads in 64 KiB pieces until end of stream (0) or an error (−1).
        for (ssize_t got; stream >= 0 && (got = ::read(stream, buffer.data(), buffer.size())) > 0;)
            total += quint64(got);
        if (stream >= 0)
            ::close(stream);
        return total;
    }

    std::future<int> m_port;
    std::thread m_thread;
    std::atomic<int> m_listener = -1;
    quint64 m_received = 0;
};

// Sends `bytes` of zeros to address:port; false when the connection or a write fails.
bool sendZeros(const QString& address, int port, quint64 bytes) {
    // Writes in 64 KiB pieces with the last one trimmed, so exactly bytes are offered.
    const int stream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr);
    bool ok = stream >= 0 && ::connect(stream, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
    const std::vector<char> zeros(1 << 16);
    for (quint64 sent = 0; ok && sent < bytes;) {
        const ssize_t wrote =
            ::write(stream, zeros.data(), qMin<quint64>(zeros.size(), bytes - sent));
        ok = wrote > 0;
        // wrote is −1 on error; clamping it keeps sent from going down, and ok, now false, ends
        // the loop.
        sent += quint64(qMax<ssize_t>(wrote, 0));
    }
    if (stream >= 0)
        ::close(stream);
    return ok;
}

TEST(RealActivity, NetworkLeavesOutTrafficOverAVethPair) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a network namespace needs root";
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        GTEST_SKIP() << "no ip (iproute2)";
    VethPair pair;
    ASSERT_TRUE(pair.ready()) << "could not make the namespace and its veth pair";

    auto network = createActivitySensor(Activity::Network);
    ASSERT_TRUE(network);
    // Reads /proc/net/dev apart from the sensor, so the test can show the stream really crossed
    // the pair.
    const auto vethBytes = [&] {
        QFile file(QStringLiteral("/proc/net/dev"));
        return file.open(QIODevice::ReadOnly) ? activity::parseNetDev(file.readAll())
                                              : activity::DeviceCounts();
    };

    // 200 MB: much more than the real interfaces carry meanwhile, so the check below has a clear
    // margin.
    constexpr quint64 kBytes = 200'000'000;
    NamespaceSink sink(pair.namespacePath(), pair.innerAddress());
    const int port = sink.port();
    ASSERT_NE(port, 0) << "could not listen inside the namespace";

    EXPECT_FALSE(network->sample());
    QElapsedTimer took;
    activity::DeviceCounts before, after;
    bool sent = false;
    quint64 received = 0;
    const std::optional<double> during = sampleAround(*network, [&] {
        before = vethBytes();
        took.start();
        sent = sendZeros(pair.innerAddress(), port, kBytes);
        // All of it across the pair, not just handed to the socket.
        received = sent ? sink.received() : 0;
        after = vethBytes();
    });
    // Clamped to at least 1 ns so the division below has a positive time.
    const double seconds = double(qMax<qint64>(took.nsecsElapsed(), 1)) / 1e9;
    ASSERT_TRUE(sent);
    EXPECT_EQ(received, kBytes);
    // Counts both directions on the outer end: the 200 MB sent plus headers, with the
    // acknowledgements coming back, so it is at least kBytes when the stream used the pair.
    const quint64 overVeth = activity::bytesMoved(before, after, {pair.outerName()});
    ASSERT_GE(overVeth, kBytes) << "the stream went another way";
    ASSERT_TRUE(during);
    // Other traffic on the real interfaces may go on meanwhile, but nowhere near the pair's.
    EXPECT_LT(*during, double(overVeth) / 1e3 / seconds / 10)
        << "the veth pair moved " << overVeth << " bytes in " << seconds << " s";
}

} // namespace
