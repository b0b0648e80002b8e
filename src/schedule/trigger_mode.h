#pragma once

#include "schedule/row_table.h"
#include "schedule/schedule_fields.h"

#include <array>
#include <cstddef>
#include <string_view>

// The four triggers, what names them and how each behaves, in one table beside the actions'
// one. Code that differs between triggers reads a column here; it never tests a trigger by
// name.
namespace qz {

// When a task is due; each trigger has its own input field(s) in the window.
enum class TriggerMode {
    FromNow,       // a duration counted from arming
    SpecifiedTime, // a calendar date and a time of day
    IdleTime,      // a duration without keyboard or mouse input
    Everyday,      // a time of day, every day
};

// How a trigger comes due.
enum class TriggerKind {
    Deadline, // a countdown to a time known when armed
    Streak,   // a condition that must hold for the whole duration; the count restarts when
              // it breaks (today's one condition: no keyboard or mouse input)
    Event,    // something awaited, then the last minute
};

// What a trigger's value is: how a request's value and the field it fills read, and how its
// end is reckoned from them.
enum class TriggerValue {
    Duration,  // HH:MM, a length counted from now
    Moment,    // YYYY-MM-DDTHH:MM: the specified date and a time of day on it
    TimeOfDay, // HH:MM, the next time the clock shows it
};

struct TriggerRow {
    TriggerMode mode;
    std::string_view option; // the command line's and the channel's word
    std::string_view radio;  // the window's radio button
    std::string_view help;   // the command line's help for its option
    TriggerKind kind;
    bool repeats;     // armed again for its next occurrence once due; kept for the next start
    bool postponable; // its end can be moved by the user
    TriggerValue value;
    // The field holding the value's time (with a Moment, the time beside specifiedDate).
    QTime ScheduleFields::*time;
};

// Indexed by the trigger's value, in the order the radios stand from top to bottom.
inline constexpr auto kTriggers = std::to_array<TriggerRow>({
    {TriggerMode::FromNow, "in", "radioSuandanitibaren", "After this long from now.",
     TriggerKind::Deadline, false, true, TriggerValue::Duration, &ScheduleFields::fromNow},
    {TriggerMode::SpecifiedTime, "at", "radioBelirtilenSaat", "At this local date and time.",
     TriggerKind::Deadline, false, true, TriggerValue::Moment, &ScheduleFields::specifiedTime},
    // Fresh input already restarts it: a postpone would have nothing to move.
    {TriggerMode::IdleTime, "idle", "radioBostaKalma",
     "After this long without keyboard or mouse input.", TriggerKind::Streak, false, false,
     TriggerValue::Duration, &ScheduleFields::idle},
    {TriggerMode::Everyday, "everyday", "radiohergun", "Every day at this time.",
     TriggerKind::Deadline, true, true, TriggerValue::TimeOfDay, &ScheduleFields::everyday},
});

static_assert(rowsStandAtTheirValue<&TriggerRow::mode>(kTriggers),
              "each row stands at its trigger's value");

constexpr const TriggerRow& triggerOf(TriggerMode mode) {
    return kTriggers[static_cast<std::size_t>(mode)];
}

inline constexpr auto kAllTriggerModes = valuesOf<&TriggerRow::mode>(kTriggers);

} // namespace qz
