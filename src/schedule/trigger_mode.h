#pragma once

#include "schedule/row_table.h"
#include "schedule/schedule_fields.h"

#include <array>
#include <cstddef>
#include <string_view>

// The triggers, what names them and how each behaves, in one table beside the actions'
// one. Code that differs between triggers reads a column here; it never tests a trigger by
// name.
namespace qz {

// When a task is due; each trigger has its own input field(s) in the window.
enum class TriggerMode {
    FromNow,       // a duration counted from arming
    SpecifiedTime, // a calendar date and a time of day
    IdleTime,      // a duration without keyboard or mouse input
    Everyday,      // a time of day, every day
    // The work-done triggers share the idle-time radio; its chooser picks one of them.
    ProgramEnds,    // no process of a chosen program (or the one chosen process) is left
    ProcessorQuiet, // the processor below a share for a duration
    NetworkQuiet,   // the network below a rate for a duration
    DisksQuiet,     // the disks below a rate for a duration
};

// How a trigger comes due.
enum class TriggerKind {
    Deadline, // a countdown to a time known when armed
    Streak,   // a condition that must hold for the whole duration; the count restarts when
              // it breaks
    Event,    // something awaited, then the last minute
};

// What a streak or an event watches; the task reads the matching sensor each second.
enum class TriggerWatch {
    Clock,     // nothing but the clock
    Input,     // time without keyboard or mouse input
    Program,   // the chosen program's processes
    Processor, // the processor's busy share, percent
    Network,   // received and sent together, KB/s
    Disks,     // read and written together, MB/s
};

// The range a quiet trigger's threshold takes, its field's and its option's.
struct ThresholdRange {
    int minimum = 0;
    int maximum = 0;
};

// What a trigger's value is: how a request's value and the field it fills read, and how its
// end is reckoned from them.
enum class TriggerValue {
    Duration,  // HH:MM, a length counted from now
    Moment,    // YYYY-MM-DDTHH:MM: the specified date and a time of day on it
    TimeOfDay, // HH:MM, the next time the clock shows it
    Program,   // a program's name or a process number
    Threshold, // a whole number and HH:MM: stay below it for that long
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
    // The field holding the value's time (with a Moment, the time beside specifiedDate);
    // null for a program, whose last minute is fixed.
    QTime ScheduleFields::*time;
    TriggerWatch watch = TriggerWatch::Clock;
    // A quiet trigger's threshold field and its range; null elsewhere.
    int ScheduleFields::*threshold = nullptr;
    ThresholdRange range{};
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
     TriggerValue::Duration, &ScheduleFields::idle, TriggerWatch::Input},
    {TriggerMode::Everyday, "everyday", "radiohergun", "Every day at this time.",
     TriggerKind::Deadline, true, true, TriggerValue::TimeOfDay, &ScheduleFields::everyday},
    // The last minute after the program ended can be moved like any countdown.
    {TriggerMode::ProgramEnds, "when-exits", "radioBostaKalma",
     "When no process of this program of yours (or this one process) is left, then after "
     "the last minute.",
     TriggerKind::Event, false, true, TriggerValue::Program, nullptr, TriggerWatch::Program},
    // Quiet triggers restart when the work goes on, as idle time does for input.
    {TriggerMode::ProcessorQuiet,
     "cpu-below",
     "radioBostaKalma",
     "When the processor has been busy less than this share (1-99 %) for --for HH:MM.",
     TriggerKind::Streak,
     false,
     false,
     TriggerValue::Threshold,
     &ScheduleFields::quietFor,
     TriggerWatch::Processor,
     &ScheduleFields::processorPercent,
     {1, 99}},
    {TriggerMode::NetworkQuiet,
     "net-below",
     "radioBostaKalma",
     "When the network has carried less than this many KB/s (1-1000000, received and sent) "
     "for --for HH:MM.",
     TriggerKind::Streak,
     false,
     false,
     TriggerValue::Threshold,
     &ScheduleFields::quietFor,
     TriggerWatch::Network,
     &ScheduleFields::networkKBps,
     {1, 1'000'000}},
    {TriggerMode::DisksQuiet,
     "disk-below",
     "radioBostaKalma",
     "When the disks have read and written less than this many MB/s (1-100000) for --for "
     "HH:MM.",
     TriggerKind::Streak,
     false,
     false,
     TriggerValue::Threshold,
     &ScheduleFields::quietFor,
     TriggerWatch::Disks,
     &ScheduleFields::disksMBps,
     {1, 100'000}},
});

static_assert(rowsStandAtTheirValue<&TriggerRow::mode>(kTriggers),
              "each row stands at its trigger's value");

constexpr const TriggerRow& triggerOf(TriggerMode mode) {
    return kTriggers[static_cast<std::size_t>(mode)];
}

inline constexpr auto kAllTriggerModes = valuesOf<&TriggerRow::mode>(kTriggers);

} // namespace qz
