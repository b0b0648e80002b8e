/*
 * Carries out and checks power actions through Win32 calls, and turns Windows error codes into
 * text that the rest of the program can sort. win32SystemPowerApi() bundles the system calls the
 * backend reaches through m_api. availability() asks whether suspend and hibernate are allowed.
 * carryOut() maps each action to one call and reports through done before it returns.
 * setTokenPrivilege() enables or disables a named privilege on this process's token. Failures
 * become systemMessage() text, in the form "<message> (error N)" or "Error N", from which
 * powerReasonOf() reads the code.
 */
#include "power/win32_backend.h"

#include <windows.h>

// Needs the types of <windows.h> first.
#include <powrprof.h>

#include <vector>

namespace qz {

namespace {

// Two passes: the first asks for the UTF-8 size, the second fills a string of that size. A size of
// 0 or less, as on a conversion error, gives an empty string. The explicit length means no
// terminating null is copied.
std::string utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The same two passes in the other direction, for a privilege name given as UTF-8.
std::wstring wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            size);
    return out;
}

// The system's message text for an error code, without the trailing line break, and the
// code after it: the message is in the system's language, the code says what it was.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through the cast pointer; LocalFree below releases it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer) {
        text = utf8(buffer, static_cast<int>(length));
        // Trailing spaces are trimmed along with the line break, so " (error N)" follows the text
        // after exactly one space.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
    }
    if (buffer)
        LocalFree(buffer);
    // Example: code 5 with a message becomes "<message> (error 5)", which powerReasonOf() sorts as
    // NotPermitted; without a message it reads "Error 5".
    if (text.empty())
        return "Error " + std::to_string(code);
    return text + " (error " + std::to_string(code) + ")";
}

} // namespace

Win32PowerApi win32SystemPowerApi() {
    // Positional initialisation: the lambdas must stay in the order of Win32PowerApi's members.
    // Each BOOL is turned into bool by comparing with FALSE.
    return Win32PowerApi{
        [](unsigned flags, unsigned long reason) -> int {
            return ExitWindowsEx(flags, static_cast<DWORD>(reason));
        },
        []() -> bool { return IsPwrSuspendAllowed() != FALSE; },
        []() -> bool { return IsPwrHibernateAllowed() != FALSE; },
        [](bool hibernate, bool forceCritical, bool disableWakeEvents) -> bool {
            return SetSuspendState(hibernate, forceCritical, disableWakeEvents) != FALSE;
        },
        []() -> bool { return LockWorkStation() != FALSE; },
    };
}

bool Win32PowerBackend::setTokenPrivilege(const std::string& name, bool enable) {
    // Only this call's own failures count, not an error code left by earlier calls.
    SetLastError(ERROR_SUCCESS);
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges{};
        const std::wstring wideName = wide(name);
        if (LookupPrivilegeValueW(nullptr, wideName.c_str(), &privileges.Privileges[0].Luid)) {
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
            TOKEN_PRIVILEGES previous{};
            DWORD previousLength = 0;
            // Succeeds with ERROR_NOT_ALL_ASSIGNED when the privilege is not held: the last
            // error below catches that case too.
            AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), &previous,
                                  &previousLength);
        }
        // Saved before CloseHandle, which can set its own last error, and restored afterwards, so
        // the check below sees the error from the token steps.
        const DWORD error = GetLastError();
        CloseHandle(token);
        SetLastError(error);
    }
    // Also reached when OpenProcessToken failed, with its error still set. Any non-zero code
    // throws, so this function returns true or throws and never returns false.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS)
        throw PowerError(systemMessage(error));
    return true;
}

PowerAvailability Win32PowerBackend::availability(PowerAction action) {
    switch (action) {
    case PowerAction::Suspend:
        // These words match entries in powerReasonOf()'s whole-answer table, so they sort as
        // SuspendNotSupported and HibernationNotSetUp.
        if (!m_api.isPwrSuspendAllowed())
            return {false, "IsPwrSuspendAllowed: no"};
        break;
    case PowerAction::Hibernate:
        if (!m_api.isPwrHibernateAllowed())
            return {false, "IsPwrHibernateAllowed: no"};
        break;
    // Not checked here: these actions get a default-constructed answer.
    case PowerAction::Shutdown:
    case PowerAction::Restart:
    case PowerAction::Lock:
    case PowerAction::Signout:
        break;
    }
    return {};
}

namespace {

// Each case returns the success of a single call, so carryOut() can read GetLastError() straight
// after it. EWX_FORCE ends running programs without waiting for them.
bool request(const Win32PowerApi& api, PowerAction action) {
    switch (action) {
    case PowerAction::Shutdown:
        return api.exitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0) != 0;
    case PowerAction::Restart:
        return api.exitWindowsEx(EWX_REBOOT | EWX_FORCE, 0) != 0;
    case PowerAction::Signout:
        return api.exitWindowsEx(EWX_LOGOFF | EWX_FORCE, 0) != 0;
    case PowerAction::Suspend:
        // Both trailing flags are false, so a critical suspend is not forced and wake events stay
        // enabled.
        return api.setSuspendState(false, false, false);
    case PowerAction::Hibernate:
        return api.setSuspendState(true, false, false);
    case PowerAction::Lock:
        return api.lockWorkStation();
    }
    // Reached only for a value outside the enum's cases.
    return false;
}

} // namespace

// askUser has no parameter name and is not used. done runs before this returns, with an empty
// string on success.
void Win32PowerBackend::carryOut(PowerAction action, bool, PowerDone done) {
    // Taken before anything else can overwrite the call's error code.
    const bool succeeded = request(m_api, action);
    done(succeeded ? std::string() : systemMessage(GetLastError()));
}

// The logind factory defines the same function, so a build links only one of the two files.
std::unique_ptr<PowerBackend> createPowerBackend() {
    return std::make_unique<Win32PowerBackend>();
}

} // namespace qz
