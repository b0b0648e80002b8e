#pragma once

#include "schedule/trigger_mode.h"

#include <QString>

#include <optional>

// How a work-done task's readings are said, in the language's words (English for an index no
// language has): the ring's second line, the sentence's threshold, the tray tip and the status.
namespace qz {

// "4 %", "12 KB/s", "0.3 MB/s" for the processor, the network and the disks; empty for any
// other watch, or without a value.
QString readingText(TriggerWatch watch, std::optional<double> value, int language);

// "firefox, 3 processes".
QString processesText(const QString& program, int processes, int language);

// "quiet for 00:02:10 of 00:05:00".
QString quietProgressText(quint32 quietSeconds, quint32 ofSeconds, int language);

// "waiting for firefox, 3 processes".
QString waitingForText(const QString& program, int processes, int language);

} // namespace qz
