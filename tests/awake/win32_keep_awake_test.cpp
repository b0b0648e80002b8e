/*
 * Checks Win32KeepAwake through a table of functions that records each call as a string and never
 * touches the machine's power state, so cases compare exact call sequences. g_stateFails makes the
 * execution-state entry fail, and SetUp clears both globals before each case. The last case uses
 * the object's default table, under Wine.
 */
#include "awake/win32_keep_awake.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qz;

namespace {

// What the recording table was asked. Never the real calls in these cases: the machine's
// power state stays as it is.
std::vector<std::string> g_calls;
bool g_stateFails = false;
int g_timer = 0; // its address is the recording table's timer handle

// Each entry logs its call; flags are printed as eight hex digits, and a "?" marks any handle
// other than &g_timer, so a wrong handle shows up in the comparison.
Win32AwakeApi recordingApi() {
    return Win32AwakeApi{
        [](std::uint32_t flags) -> std::uint32_t {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(flags));
            g_calls.push_back(std::string("SetThreadExecutionState ") + hex);
            if (g_stateFails) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // The zero return with ERROR_INVALID_PARAMETER set is the failure path; any other
            // value is returned as the previous state.
            return kEsContinuous;
        },
        []() -> void* {
            g_calls.push_back("CreateWaitableTimer");
            return &g_timer;
        },
        [](void* timer, std::int64_t due) -> bool {
            g_calls.push_back("SetWaitableTimer " + std::string(timer == &g_timer ? "" : "?") +
                              std::to_string(due));
            return true;
        },
        [](void* timer) -> bool {
            g_calls.push_back(std::string("CancelWaitableTimer") + (timer == &g_timer ? "" : "?"));
            return true;
        },
        [](void* handle) {
            g_calls.push_back(std::string("CloseHandle") + (handle == &g_timer ? "" : "?"));
        },
    };
}

using Calls = std::vector<std::string>;

// The wake time recorded for this due time is two minutes earlier, as kWakeFileTime.
const QDateTime kDue(QDate(2024, 3, 9), QTime(23, 0), QTimeZone::utc());
// 2024-03-09 22:58 UTC, two minutes before the due time, in 100 ns since 1601.
const std::string kWakeFileTime = "133544986800000000";

class Win32KeepAwakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_stateFails = false;
    }
};

TEST_F(Win32KeepAwakeTest, TheSystemIsRequiredExactlyWhileHeldAndTheTimerWakesItBeforeTheTask) {
    {
        Win32KeepAwake awake(recordingApi());
        QSignalSpy refused(&awake, &KeepAwake::refused);
        awake.setWakeAt(kDue); // kept until held
        EXPECT_EQ(g_calls, Calls{});

        // Holding sets the state, creates the timer and sets it to the kept wake time, in that
        // order.
        awake.hold("QZ", "Shutdown at 23:00");
        EXPECT_TRUE(awake.held());
        EXPECT_EQ(awake.means(), KeepAwake::Means::System);
        // ES_CONTINUOUS | ES_SYSTEM_REQUIRED: not the display, so the session still idles.
        EXPECT_EQ(g_calls, (Calls{"SetThreadExecutionState 80000001", "CreateWaitableTimer",
                                  "SetWaitableTimer " + kWakeFileTime}));
        g_calls.clear();
        awake.hold("QZ", "again");
        EXPECT_EQ(g_calls, Calls{});

        // A new due time moves the timer; no time stops it.
        awake.setWakeAt(kDue.addSecs(60));
        awake.setWakeAt(QDateTime());
        // A minute later adds 60 × 10,000,000 hundred-nanosecond units: 133544986800000000 becomes
        // 133544987400000000.
        EXPECT_EQ(g_calls, (Calls{"SetWaitableTimer 133544987400000000", "CancelWaitableTimer"}));
        awake.setWakeAt(kDue);
        g_calls.clear();

        awake.release();
        EXPECT_FALSE(awake.held());
        EXPECT_EQ(awake.means(), KeepAwake::Means::None);
        // ES_CONTINUOUS alone ends the requirement, and the timer is cancelled but kept.
        EXPECT_EQ(g_calls, (Calls{"SetThreadExecutionState 80000000", "CancelWaitableTimer"}));
        g_calls.clear();
        awake.release();
        awake.setWakeAt(kDue.addSecs(600)); // not held: no timer
        EXPECT_EQ(g_calls, Calls{});
        QTest::qWait(50);
        EXPECT_EQ(refused.count(), 0);
    }
    // The timer's handle is closed only when the object is destroyed.
    EXPECT_EQ(g_calls, Calls{"CloseHandle"});
}

TEST_F(Win32KeepAwakeTest, ARefusedStateIsReportedAfterHoldReturnsAndNotUndoneOnRelease) {
    g_stateFails = true;
    Win32KeepAwake awake(recordingApi());
    QSignalSpy refused(&awake, &KeepAwake::refused);
    awake.hold("QZ", "Shutdown");
    // The failure is reported after hold returns, not from inside it; 87 is
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(refused.count(), 0);
    ASSERT_TRUE(refused.wait(2000));
    EXPECT_EQ(refused.at(0).at(0).toString(), "SetThreadExecutionState: error 87");
    EXPECT_TRUE(awake.held());
    EXPECT_EQ(awake.means(), KeepAwake::Means::None);
    g_calls.clear();
    awake.release();
    // Nothing was set, so release makes no call.
    EXPECT_EQ(g_calls, Calls{});
}

TEST_F(Win32KeepAwakeTest, SleepComingIsHeardWhileHeld) {
    Win32KeepAwake awake(recordingApi());
    QSignalSpy sleeping(&awake, &KeepAwake::aboutToSleep);
    MSG suspend{};
    suspend.message = WM_POWERBROADCAST;
    suspend.wParam = PBT_APMSUSPEND;
    MSG resume = suspend;
    resume.wParam = PBT_APMRESUMEAUTOMATIC;
    qintptr result = 0;
    // The filter never consumes the message; a suspend before any hold and a resume while held
    // raise nothing.
    EXPECT_FALSE(awake.nativeEventFilter("windows_generic_MSG", &suspend, &result));
    EXPECT_EQ(sleeping.count(), 0);
    awake.hold("QZ", "Shutdown");
    EXPECT_FALSE(awake.nativeEventFilter("windows_generic_MSG", &resume, &result));
    EXPECT_EQ(sleeping.count(), 0);
    EXPECT_FALSE(awake.nativeEventFilter("windows_generic_MSG", &suspend, &result));
    EXPECT_EQ(sleeping.count(), 1);
}

TEST(Win32KeepAwakeSystem, TheRealCallsAreMadeAndUndone) {
    // Under Wine: the table's real functions, their types and the timer's handle.
    Win32KeepAwake awake;
    QSignalSpy refused(&awake, &KeepAwake::refused);
    awake.setWakeAt(QDateTime::currentDateTimeUtc().addSecs(3600));
    awake.hold("QZ", "Shutdown");
    EXPECT_EQ(awake.means(), KeepAwake::Means::System);
    awake.release();
    QTest::qWait(50);
    EXPECT_EQ(refused.count(), 0);
}

} // namespace
