#pragma once

namespace qz {

// Whether a task was armed and, if not, why. A task that is not armed is left as it was.
enum class ArmResult {
    Armed,
    AlreadyArmed,         // one task at a time: the armed one is cancelled first, on purpose
    NotInFuture,          // specified time not later than now
    SkippedByClockChange, // specified time in the hour a clock change skips
    ImpossibleDate,       // a specified date the calendar lacks
    Unreadable,           // a field or a request's value that is not a time
    IdleNotMeasurable,    // idle time where input cannot be seen
    ActionUnavailable,    // the system says it cannot: ScheduledTask::refusal() says why
    StoredTaskUnreadable, // a stored everyday task whose time or action does not read
    // The work-done triggers' own refusals.
    ThresholdOutOfRange, // a quiet trigger's share or rate outside its range
    ZeroDuration,        // a quiet trigger's duration of 00:00
    NoProgramNamed,      // an empty program name
    NotAProcess,         // a process number that is no running process of this user
    ProgramNotRunning,   // a name no running program of this user has: refusal() names close ones
    NotMeasurable,       // this system offers no reading for the quiet trigger
};

} // namespace qz
