#pragma once

#include <QString>

namespace qz {

// The rows of the translation table's message strings, by what they say.
enum class MessageId {
    NewVersion = 1,     // the update question
    PastDate = 2,       // a specified time not later than now
    TimeToComplete = 3, // the reminder's lead-in
    Updating = 4,       // the update ring's caption while downloading
    Downloaded = 5,     // ... once downloaded
    InstallNow = 6,     // the install question
    SkippedByClockChange = 7,
    IdleNotMeasurable = 8,
    ActionUnavailable = 9, // %1 the action
    ActionFailed = 10,     // %1 the action
    DeadlineMissed = 11,   // %1 the action, %2 when it was due
    AlreadyArmed = 12,
    TrayShow = 13,
    TrayHide = 14,
    Postpone = 15,
    CancelTask = 16,
    Quit = 17,
    DueAt = 18, // the tray tip: %1 the action, %2 the time
    ImpossibleDate = 21,
    DownloadFailed = 22,
    SettingsNotSaved = 23,
    UnreadableTime = 24,     // a request's time that is not HH:MM
    AuthorisationAsked = 25, // %1 the action
    LogonEntryNotRemoved = 26,
    // What the system's refusals and failures mean (app/power_reason_text.h).
    ReasonNotSupported = 27,
    ReasonSuspendNotSupported = 28,
    ReasonHibernationNotSetUp = 29,
    ReasonNotPermitted = 30,
    ReasonPasswordNotAsked = 31,
    ReasonInhibited = 32,
    ReasonBusy = 33,
    ReasonNoAnswer = 34,
    ReasonServiceMissing = 35,
    ReasonNoSession = 36,
    ReasonNothingLocked = 37,
    StoredTaskUnreadable = 38, // a stored everyday task that is not armed again
    // The work-done triggers' refusals.
    ThresholdOutOfRange = 39,
    ZeroQuietTime = 40,
    NoProgramNamed = 41,
    NotAProcess = 42,
    ProgramNotRunning = 43,
    CloseNames = 44, // %1 the running programs' names close to the one asked for
    NotMeasurable = 45,
    // The idle-time row's chooser: its list's entries, and the radio's captions while a
    // work-done trigger is chosen (idle time keeps the radio's own caption).
    WaitIdleEntry = 46,
    WaitProgramEntry = 47,
    WaitProcessorEntry = 48,
    WaitNetworkEntry = 49,
    WaitDisksEntry = 50,
    ProgramEndsCaption = 51,
    ProcessorQuietCaption = 52,
    NetworkQuietCaption = 53,
    DisksQuietCaption = 54,
    // What holds the armed action off (awake/awake_text.h): %1 the first lock's program and
    // reason, %2 how many more.
    BlockedBy = 55,
    BlockedByAndOneOther = 56,
    BlockedByAndOthers = 57,
    KeepAwakeRefused = 58,  // the computer may sleep before the task is due
    KeepAwakeSleeping = 59, // the computer sleeps all the same: the task waits for it
};

// The row's key in the table.
inline QString messageKey(MessageId id) {
    return QString::number(static_cast<int>(id));
}

} // namespace qz
