#pragma once

#include <string_view>

namespace qz {

// What the system's words for a refusal or a failure come to, so that the user can be told
// in their own language. The backends' words stay the detail; this only sorts them.
enum class PowerReason {
    Unknown, // words the program does not know: shown as they are
    NotSupported,
    SuspendNotSupported,
    HibernationNotSetUp,
    NotPermitted,
    PasswordNotAsked, // the system wants a password and was not allowed to ask for one
    Inhibited,        // another program holds the action off
    Busy,             // a shutdown or sleep is under way already
    NoAnswer,
    ServiceMissing,
    NoSession,
    NothingLocked,
};

// The backends' own words that the sorting below recognises.
inline constexpr std::string_view kNoSessionWords = "logind knows no login session of this program";
inline constexpr std::string_view kNothingLockedWords =
    "LockSession: no screen locker set the session's LockedHint";

// Sorts the words a backend gave as PowerAvailability::reason or as a failure: logind's
// "CanX: na" / "CanX: no" answers, a D-Bus error name in parentheses at the end, Windows'
// "IsPwrXAllowed: no" and "... (error N)" codes, and the backends' own words above.
PowerReason powerReasonOf(std::string_view systemWords);

} // namespace qz
