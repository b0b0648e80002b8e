#pragma once

#include "awake/blockers.h"
#include "i18n/message_id.h"

#include <QString>

#include <functional>
#include <vector>

namespace qz {

// The line at most this many characters long: the bottom bar, the tray's tip and a
// reminder's body each show it whole.
inline constexpr qsizetype kBlockerLineMax = 120;

// "Blocked by Backup: copying files", "... and one other", "... and 3 others", in the active
// language (message gives a row's text), at most maxChars characters: the first lock's words
// are shortened to fit, the count stays. Empty for no blockers. A lock without a name is named
// by its process number.
QString blockerLine(const std::vector<Blocker>& blockers,
                    const std::function<QString(MessageId)>& message,
                    qsizetype maxChars = kBlockerLineMax);

// That the computer may sleep before the task is due, with the system's words in parentheses
// on the next line.
QString keepAwakeRefusalText(const QString& systemWords,
                             const std::function<QString(MessageId)>& message);

} // namespace qz
