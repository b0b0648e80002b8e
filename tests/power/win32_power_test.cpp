/*
 * Tests Win32PowerBackend against a table of lambdas that record each system call as text in
 * g_calls and answer from the globals below. The parameterised cases can then check the exact
 * flags per action, and the refused path, without ending the session. The availability test checks
 * that only suspend and hibernate ask the system. The privilege, availability and idle-time tests
 * use the default backend and the real system.
 */
#include "power/win32_backend.h"
#include "schedule/power_action.h"
#include "sensors/idle_time.h"

#include <windows.h>

// Needs the types of <windows.h> first.
#include <powrprof.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qz;

namespace {

// What the recording table was asked. Never the real calls: these would end the session.
std::vector<std::string> g_calls;
// These two are set by Win32Queries and are not reset by the action fixture.
bool g_suspendAllowed = true;
bool g_hibernateAllowed = true;
DWORD g_failWith = 0; // each call fails with this error; 0: succeeds

// Follows the system's convention: on failure it sets the last error before returning FALSE, so
// the backend can read the code afterwards.
BOOL answer() {
    if (g_failWith == 0)
        return TRUE;
    SetLastError(g_failWith);
    return FALSE;
}

// Aggregate order matters: exit, suspend query, hibernate query, suspend state, lock. For example,
// Hibernate logs "SetSuspendState 100", meaning hibernate on and the other two flags off.
Win32PowerApi recordingApi() {
    return Win32PowerApi{
        [](unsigned flags, unsigned long reason) -> int {
            g_calls.push_back("ExitWindowsEx " + std::to_string(flags) + " " +
                              std::to_string(reason));
            return answer();
        },
        []() -> bool {
            g_calls.push_back("IsPwrSuspendAllowed");
            return g_suspendAllowed;
        },
        []() -> bool {
            g_calls.push_back("IsPwrHibernateAllowed");
            return g_hibernateAllowed;
        },
        [](bool hibernate, bool forceCritical, bool disableWakeEvents) -> bool {
            g_calls.push_back(std::string("SetSuspendState ") + (hibernate ? "1" : "0") +
                              (forceCritical ? "1" : "0") + (disableWakeEvents ? "1" : "0"));
            return answer() != FALSE;
        },
        []() -> bool {
            g_calls.push_back("LockWorkStation");
            return answer() != FALSE;
        },
    };
}

struct Case {
    PowerAction action;
    std::vector<std::string> expected;
};

class Win32ActionTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        g_calls.clear();
        g_failWith = 0;
    }
};

// The first call must log exactly the expected call and report once with an empty string. The
// second fails with code 5, and its report must be the system's text followed by " (error 5)".
TEST_P(Win32ActionTest, CallsTheSystemWithTheExactFlagsAndReportsItsOutcome) {
    Win32PowerBackend backend(recordingApi());
    std::vector<std::string> outcomes;
    backend.carryOut(GetParam().action, false,
                     [&](const std::string& error) { outcomes.push_back(error); });
    EXPECT_EQ(g_calls, GetParam().expected);
    EXPECT_EQ(outcomes, std::vector<std::string>{""});

    // A refused call reports the system's message for its error code, and the code.
    g_failWith = ERROR_ACCESS_DENIED;
    outcomes.clear();
    backend.carryOut(GetParam().action, false,
                     [&](const std::string& error) { outcomes.push_back(error); });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_GT(outcomes[0].size(), std::string(" (error 5)").size());
    EXPECT_TRUE(outcomes[0].ends_with(" (error 5)")) << outcomes[0];
}

// Shutdown is EWX_SHUTDOWN (not POWEROFF); all three are forced; the reason is 0.
INSTANTIATE_TEST_SUITE_P(EveryOperation, Win32ActionTest,
                         ::testing::Values(Case{PowerAction::Shutdown, {"ExitWindowsEx 5 0"}},
                                           Case{PowerAction::Restart, {"ExitWindowsEx 6 0"}},
                                           Case{PowerAction::Signout, {"ExitWindowsEx 4 0"}},
                                           Case{PowerAction::Suspend, {"SetSuspendState 000"}},
                                           Case{PowerAction::Hibernate, {"SetSuspendState 100"}},
                                           Case{PowerAction::Lock, {"LockWorkStation"}}),
                         [](const auto& info) {
                             // Each case is named after the action's stored name.
                             return std::string(namesOf(info.param.action).stored);
                         });

// Only Suspend and Hibernate query the system, each once, in kAllPowerActions order. A refused
// suspend gives "IsPwrSuspendAllowed: no", and every other action is possible with an empty
// reason.
TEST(Win32Queries, SuspendAndHibernateAskTheSystemTheRestArePossible) {
    g_calls.clear();
    Win32PowerBackend backend(recordingApi());
    g_suspendAllowed = false;
    g_hibernateAllowed = true;
    for (PowerAction action : kAllPowerActions) {
        const PowerAvailability answer = backend.availability(action);
        EXPECT_EQ(answer.possible, action != PowerAction::Suspend) << namesOf(action).stored;
        EXPECT_EQ(answer.reason, action == PowerAction::Suspend ? "IsPwrSuspendAllowed: no" : "");
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"IsPwrSuspendAllowed", "IsPwrHibernateAllowed"}));
}

TEST(Win32Privilege, EnablesTheShutdownPrivilege) {
    Win32PowerBackend backend;
    // A stale error code from an earlier call must not count as this step's failure.
    SetLastError(ERROR_FILE_NOT_FOUND);
    // Uses the real process token, then confirms the result independently with PrivilegeCheck.
    EXPECT_TRUE(backend.setTokenPrivilege("SeShutdownPrivilege", true));

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID luid{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid));
    // One privilege, all of which must be enabled for the check to pass.
    PRIVILEGE_SET set{1, PRIVILEGE_SET_ALL_NECESSARY, {{luid, 0}}};
    BOOL enabled = FALSE;
    ASSERT_TRUE(PrivilegeCheck(token, &set, &enabled));
    CloseHandle(token);
    EXPECT_TRUE(enabled);
}

// An unknown privilege name must surface as PowerError with a non-empty message.
TEST(Win32Privilege, UnknownPrivilegeRaisesTheSystemsMessage) {
    Win32PowerBackend backend;
    try {
        backend.setTokenPrivilege("SeNoSuchPrivilege", true);
        FAIL() << "no error raised";
    } catch (const PowerError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

// The backend's answers must equal the direct system queries made right after.
TEST(Win32Availability, QueriesAnswerWithoutActing) {
    Win32PowerBackend backend;
    // Whatever this system answers, asking must not fail or act.
    const bool suspend = backend.availability(PowerAction::Suspend).possible;
    const bool hibernate = backend.availability(PowerAction::Hibernate).possible;
    EXPECT_EQ(suspend, IsPwrSuspendAllowed() != FALSE);
    EXPECT_EQ(hibernate, IsPwrHibernateAllowed() != FALSE);
}

// Injects one relative mouse move. Where injection is not possible the test is skipped rather than
// failed.
TEST(Win32IdleTime, InputResetsIt) {
    auto idle = createIdleTime();
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    if (SendInput(1, &input, sizeof(input)) != 1)
        GTEST_SKIP() << "no input injection here";
    EXPECT_EQ(idle->idleSeconds(), 0u);
}

} // namespace
