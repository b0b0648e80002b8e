/*
 * Checks the parsing and arithmetic under the activity sensors, with no files or clock involved.
 * The three parsers turn one reading of /proc/stat, /proc/net/dev or /proc/diskstats text into
 * counters. busyPercent and bytesMoved then compare a reading before with one after, and
 * ratePerSecond turns bytes and elapsed nanoseconds into a rate. The cases pin down how short or
 * malformed lines, counters that go down, and devices that appear, vanish or are not named are
 * handled: each gives nothing or is left out.
 */
#include "sensors/activity_counters.h"

#include <gtest/gtest.h>

using namespace qz::activity;

namespace {

// The aggregate cpu line holds ten counters: user, nice, system, idle, iowait, irq, softirq,
// steal, guest and guest_nice. The per-core lines and the other lines that follow must not be
// added in.
constexpr QByteArrayView kProcStat = "cpu  100 20 30 400 50 6 7 8 900 90\n"
                                     "cpu0 50 10 15 200 25 3 3 4 450 45\n"
                                     "cpu1 50 10 15 200 25 3 4 4 450 45\n"
                                     "intr 12345 0 0\n"
                                     "ctxt 999\n";

TEST(ActivityProcStat, BusyIsAllButIdleAndIoWaitAndGuestTimeIsNotCountedTwice) {
    const std::optional<ProcessorTimes> times = parseProcStat(kProcStat);
    ASSERT_TRUE(times);
    // Total is the first eight counters, 621. Guest (900) and guest_nice (90) are left out because
    // the kernel already counts them inside user and nice.
    EXPECT_EQ(times->total, 100u + 20 + 30 + 400 + 50 + 6 + 7 + 8);
    // Busy is the total without idle (400) and iowait (50), which gives 171.
    EXPECT_EQ(times->busy, 100u + 20 + 30 + 6 + 7 + 8);
}

TEST(ActivityProcStat, ReadsTheShortLineOfOldKernelsAndRefusesWhatIsNoCounterLine) {
    const std::optional<ProcessorTimes> old = parseProcStat("cpu  10 0 5 85\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->total, 100u);
    EXPECT_EQ(old->busy, 15u);

    // Refused, in order: empty text, a per-core line with no aggregate line, a non-number, fewer
    // than four counters, and a negative counter.
    for (QByteArrayView text :
         {QByteArrayView(""), QByteArrayView("cpu0 1 2 3 4\n"), QByteArrayView("cpu  1 2 x 4\n"),
          QByteArrayView("cpu  1 2 3\n"), QByteArrayView("cpu  1 2 -3 4\n")})
        EXPECT_FALSE(parseProcStat(text)) << text.toByteArray().toStdString();
}

TEST(ActivityProcStat, BusyShareBetweenTwoReadings) {
    struct Case {
        const char* what;
        ProcessorTimes before, after;
        std::optional<double> percent;
    };
    // The share is busy growth over total growth: busy 100→150 over total 1000→1200 is 50/200, or
    // 25 %. No tick passing gives no reading, and so does any counter going down. In "idle went
    // back", busy grows by 300 while total grows by 200, so idle (total minus busy) falls from 900
    // to 800.
    const Case cases[] = {
        {"a quarter busy", {100, 1000}, {150, 1200}, 25.0},
        {"all busy", {100, 1000}, {300, 1200}, 100.0},
        {"all idle", {100, 1000}, {100, 1200}, 0.0},
        {"no tick passed", {100, 1000}, {100, 1000}, std::nullopt},
        {"total went back (another boot)", {100, 1000}, {50, 500}, std::nullopt},
        {"busy went back", {100, 1000}, {90, 1200}, std::nullopt},
        {"idle went back", {100, 1000}, {400, 1200}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(busyPercent(c.before, c.after), c.percent) << c.what;
}

// After the two heading lines, each line gives a name ending in a colon, with received bytes in
// the first counter and sent bytes in the ninth. The veth line holds the largest 64-bit value, and
// bad0 has too few columns to be an interface.
constexpr QByteArrayView kNetDev =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n"
    "    lo:    3267      29    0    0    0     0          0         0     3267      29    0    "
    "0    0     0       0          0\n"
    "  eth0:220240602    6248    0    0    0     0          0         0   254712    3341    0    "
    "0    0     0       0          0\n"
    "veth1a2b: 18446744073709551615 1 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n"
    " bad0: 12 3 4\n";

TEST(ActivityNetDev, ReadsReceivedAndSentBytesOfEveryWholeLine) {
    const DeviceCounts counts = parseNetDev(kNetDev);
    ASSERT_EQ(counts.size(), 3) << "the headings and the short line are no interfaces";
    EXPECT_EQ(counts["lo"].in, 3267u);
    EXPECT_EQ(counts["lo"].out, 3267u);
    // The first counter is glued to the colon here, so the name cannot be split off at blanks
    // alone.
    EXPECT_EQ(counts["eth0"].in, 220240602u) << "no blank after the colon";
    EXPECT_EQ(counts["eth0"].out, 254712u);
    EXPECT_EQ(counts["veth1a2b"].in, 18446744073709551615u);
    EXPECT_EQ(counts["veth1a2b"].out, 7u);
}

// Each line gives major, minor and name, then counters. The third counter is sectors read and the
// seventh is sectors written, each taken as 512 bytes. sda3 has only four counters.
constexpr QByteArrayView kDiskStats =
    "   7       0 loop0 10 0 80 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "   8       0 sda 5704 4227 1000 1328 22490 8068 3000 9881 0 3808 12731 7651 16 287176 676 "
    "2723 845\n"
    "   8       1 sda1 5000 4000 600 1000 20000 8000 2000 9000 0 3000 12000\n"
    "   8       2 sda2 704 227 400 328 2490 68 1000 881 0 808 731\n"
    "   8       3 sda3 1 2 3 4\n"
    " 253       0 dm-0 1 0 400 0 2 0 1000 0 0 0 0\n";

TEST(ActivityDiskStats, ReadsSectorsAsBytesPerDeviceAndSkipsShortLines) {
    const DeviceCounts counts = parseDiskStats(kDiskStats);
    // loop0, sda, sda1, sda2 and dm-0 are kept: the parser keeps partitions and virtual devices,
    // and choosing among them is left to the names handed to bytesMoved.
    EXPECT_EQ(counts.size(), 5) << "the old short partition line is left out";
    EXPECT_EQ(counts["sda"].in, 1000u * 512);
    EXPECT_EQ(counts["sda"].out, 3000u * 512);
    EXPECT_EQ(counts["sda1"].in, 600u * 512);
    EXPECT_EQ(counts["dm-0"].out, 1000u * 512);
    EXPECT_FALSE(counts.contains("sda3"));
}

TEST(ActivityBytesMoved, CountsOnlyNamedDevicesInBothReadingsAndNothingForCountersThatWentDown) {
    const DeviceCounts before = {
        {"eth0", {1000, 2000}}, {"wlan0", {4294967000u, 50}}, {"usb0", {10, 10}}, {"veth0", {0, 0}},
        {"gone0", {5, 5}},
    };
    struct Case {
        const char* what;
        DeviceCounts after;
        DeviceNames counted;
        quint64 bytes;
    };
    // Each direction of each device adds its growth only when it did not go down. wlan0's received
    // count falls from just under 2^32 to 300, so only its sent growth of 100 counts. A device
    // must appear in both readings and in the names, so eth0 alone gives 1+1 = 2, and eth0 (100)
    // plus usb0 (10+20) gives 130.
    const Case cases[] = {
        {"both directions grow", {{"eth0", {1500, 2100}}}, {"eth0"}, 600},
        {"received wrapped at 32 bits: only sent counts", {{"wlan0", {300, 150}}}, {"wlan0"}, 100},
        {"the device was reset: nothing", {{"usb0", {0, 0}}}, {"usb0"}, 0},
        {"a device not named is left out",
         {{"eth0", {1500, 2100}}, {"veth0", {1000000, 1000000}}},
         {"eth0"},
         600},
        {"a device that appeared has no span yet",
         {{"eth0", {1000, 2000}}, {"new0", {777777, 777777}}},
         {"eth0", "new0"},
         0},
        {"a device that went is no longer counted", {{"eth0", {1001, 2001}}}, {"eth0", "gone0"}, 2},
        {"several devices add up",
         {{"eth0", {1100, 2000}}, {"usb0", {20, 30}}},
         {"eth0", "usb0"},
         130},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesMoved(before, c.after, c.counted), c.bytes) << c.what;
}

TEST(ActivityBytesMoved, PartitionsOfACountedDiskAreNotCountedTwice) {
    const DeviceCounts before = parseDiskStats(kDiskStats);
    QByteArray later = kDiskStats.toByteArray();
    // 8 MiB written through sda1, which the kernel counts on sda1 and on sda alike.
    later.replace(" 3000 9881", " 19384 9881").replace(" 2000 9000", " 18384 9000");
    const DeviceCounts after = parseDiskStats(later);
    ASSERT_EQ(after["sda1"].out - before["sda1"].out, 16384u * 512);
    // Naming only the whole disk counts the 16384 sectors once, 8 MiB, rather than once more
    // through sda1.
    EXPECT_EQ(bytesMoved(before, after, {"sda"}), 16384u * 512);
}

TEST(ActivityRate, BytesOverMonotonicNanosecondsInTheUnitAsked) {
    // The rate is bytes per second divided by the unit: 1.5e6 bytes in 0.5 s is 3e6 B/s, which is
    // 3 in MB. A span of zero or below gives no rate.
    EXPECT_EQ(ratePerSecond(1'500'000, 500'000'000, 1e6), 3.0);
    EXPECT_EQ(ratePerSecond(2'000, 2'000'000'000, 1e3), 1.0);
    EXPECT_EQ(ratePerSecond(0, 1'000'000'000, 1e3), 0.0);
    EXPECT_FALSE(ratePerSecond(1000, 0, 1e3));
    EXPECT_FALSE(ratePerSecond(1000, -5, 1e3));
}

} // namespace
