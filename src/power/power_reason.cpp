#include "power/power_reason.h"

#include <algorithm>
#include <charconv>

namespace qz {

namespace {

template <typename Key> struct Known {
    Key key;
    PowerReason reason;
};

// Whole answers of the backends' queries, and their own words.
constexpr Known<std::string_view> kAnswers[] = {
    {"CanHibernate: na", PowerReason::HibernationNotSetUp},
    {"CanSuspend: na", PowerReason::SuspendNotSupported},
    {"IsPwrHibernateAllowed: no", PowerReason::HibernationNotSetUp},
    {"IsPwrSuspendAllowed: no", PowerReason::SuspendNotSupported},
    {kNoSessionWords, PowerReason::NoSession},
};

// D-Bus error names, as the logind backend puts them in parentheses after the message.
constexpr Known<std::string_view> kErrorNames[] = {
    {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", PowerReason::PasswordNotAsked},
    {"org.freedesktop.DBus.Error.AccessDenied", PowerReason::NotPermitted},
    {"org.freedesktop.PolicyKit1.Error.NotAuthorized", PowerReason::NotPermitted},
    {"org.freedesktop.login1.BlockedByInhibitorLock", PowerReason::Inhibited},
    {"org.freedesktop.login1.OperationInProgress", PowerReason::Busy},
    {"org.freedesktop.login1.SleepVerbNotSupported", PowerReason::NotSupported},
    {"org.freedesktop.login1.NoSuchSession", PowerReason::NoSession},
    {"org.freedesktop.login1.NoSessionForPID", PowerReason::NoSession},
    {"org.freedesktop.DBus.Error.NoReply", PowerReason::NoAnswer},
    {"org.freedesktop.DBus.Error.Timeout", PowerReason::NoAnswer},
    {"org.freedesktop.DBus.Error.TimedOut", PowerReason::NoAnswer},
    {"org.freedesktop.DBus.Error.ServiceUnknown", PowerReason::ServiceMissing},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", PowerReason::ServiceMissing},
    {"org.freedesktop.DBus.Error.Disconnected", PowerReason::ServiceMissing},
};

// Windows error codes, as the Win32 backend puts them after the system's message.
constexpr Known<unsigned long> kWindowsCodes[] = {
    {5, PowerReason::NotPermitted},    // ERROR_ACCESS_DENIED
    {50, PowerReason::NotSupported},   // ERROR_NOT_SUPPORTED
    {1115, PowerReason::Busy},         // ERROR_SHUTDOWN_IN_PROGRESS
    {1190, PowerReason::Busy},         // ERROR_SHUTDOWN_IS_SCHEDULED
    {1300, PowerReason::NotPermitted}, // ERROR_NOT_ALL_ASSIGNED (the privilege is not held)
    {1314, PowerReason::NotPermitted}, // ERROR_PRIVILEGE_NOT_HELD
    {1460, PowerReason::NoAnswer},     // ERROR_TIMEOUT
};

template <typename Key, std::size_t N>
PowerReason lookUp(const Known<Key> (&rows)[N], const Key& key) {
    const auto* row =
        std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) { return r.key == key; });
    return row == std::end(rows) ? PowerReason::Unknown : row->reason;
}

// logind's answer to any other Can* query: "na" the system cannot, "no" the user may not.
PowerReason canAnswer(std::string_view words) {
    const std::size_t colon = words.find(": ");
    if (!words.starts_with("Can") || colon == std::string_view::npos)
        return PowerReason::Unknown;
    const std::string_view answer = words.substr(colon + 2);
    if (answer == "na")
        return PowerReason::NotSupported;
    if (answer == "no")
        return PowerReason::NotPermitted;
    return PowerReason::Unknown;
}

// "... (error 5)", or "Error 5" where the system has no message for the code.
PowerReason windowsCode(std::string_view words) {
    constexpr std::string_view kOpen = "(error ";
    std::string_view digits;
    if (const std::size_t open = words.rfind(kOpen);
        open != std::string_view::npos && words.ends_with(")")) {
        digits = words.substr(open + kOpen.size(), words.size() - open - kOpen.size() - 1);
    } else if (words.starts_with("Error ")) {
        digits = words.substr(6);
    }
    unsigned long code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return PowerReason::Unknown;
    return lookUp(kWindowsCodes, code);
}

PowerReason errorName(std::string_view words) {
    const std::size_t open = words.rfind('(');
    if (!words.ends_with(")") || open == std::string_view::npos)
        return PowerReason::Unknown;
    return lookUp(kErrorNames, words.substr(open + 1, words.size() - open - 2));
}

} // namespace

PowerReason powerReasonOf(std::string_view words) {
    // The lock's search lists everything it tried after its first words.
    if (words.starts_with(kNothingLockedWords))
        return PowerReason::NothingLocked;
    for (PowerReason reason :
         {lookUp(kAnswers, words), canAnswer(words), errorName(words), windowsCode(words)}) {
        if (reason != PowerReason::Unknown)
            return reason;
    }
    return PowerReason::Unknown;
}

} // namespace qz
