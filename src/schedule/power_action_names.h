#pragma once

#include "schedule/row_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The six actions and everything that names them, in one table. Free of Qt, so the settings
// store's rules (plain C++) share it.
namespace qz {

// What the computer is to do when a task is due. The order is the one in which the
// description composer tests the action buttons.
enum class PowerAction {
    Shutdown,  // forced shutdown
    Restart,   // forced restart
    Lock,      // lock the session
    Suspend,   // suspend to memory (the stand-by button)
    Hibernate, // hibernate (the sleep button)
    Signout,   // forced sign-out
};

struct PowerActionNames {
    PowerAction action;
    std::string_view stored; // the word the settings keep
    std::string_view option; // the command line's word
    std::string_view gloss;  // after that word in the help, where it needs saying; or empty
    std::string_view button; // the window's button
};

// Indexed by the action's value. What each language calls an action is in its phrases
// (schedule/phrases.h).
inline constexpr auto kPowerActionNames = std::to_array<PowerActionNames>({
    {PowerAction::Shutdown, "shutdown", "shutdown", "", "btnshutdown"},
    {PowerAction::Restart, "restart", "restart", "", "btnrestart"},
    {PowerAction::Lock, "lock", "lock", "", "btnLock"},
    // The command line says what stand-by is; the stored word stays the button's.
    {PowerAction::Suspend, "waitready", "standby", "suspend", "btnwaitready"},
    {PowerAction::Hibernate, "sleep", "sleep", "hibernate", "btnSleep"},
    {PowerAction::Signout, "signout", "signout", "", "btnSignout"},
});

static_assert(rowsStandAtTheirValue<&PowerActionNames::action>(kPowerActionNames),
              "each row stands at its action's value");

constexpr const PowerActionNames& namesOf(PowerAction action) {
    return kPowerActionNames[static_cast<std::size_t>(action)];
}

// The action whose stored word this is. Exact and case-sensitive: "Shutdown" or an unknown
// word gives nothing, so a damaged setting never selects an action by guess.
constexpr std::optional<PowerAction> actionOfStoredWord(std::string_view word) {
    for (const PowerActionNames& names : kPowerActionNames) {
        if (names.stored == word)
            return names.action;
    }
    return std::nullopt;
}

} // namespace qz
