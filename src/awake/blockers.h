#pragma once

#include "schedule/power_action_names.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qz {

// One of logind's inhibitor locks, as ListInhibitors gives it.
struct InhibitorLock {
    QString what; // colon-separated kinds: "shutdown:sleep", "idle", "handle-lid-switch", ...
    QString who;
    QString why;
    QString mode; // "block", "block-weak", "delay", ...
    quint32 uid = 0;
    quint32 pid = 0;
};

// A lock that holds an action off, its texts made fit to show.
struct Blocker {
    QString who;
    QString why;
    quint32 pid = 0;
    quint32 uid = 0;

    friend bool operator==(const Blocker&, const Blocker&) = default;
};

// Each shown text at most this many characters, the ellipsis included.
inline constexpr qsizetype kBlockerTextMax = 80;

// The kind of lock ("shutdown", "sleep") that holds off this action, or null: locking the
// screen and signing out are not subject to inhibitor locks.
const char* lockKindOf(PowerAction action);

// Text from another program made fit for one line: control and format characters (bidi
// overrides among them) removed, at most 4 marks stacked on a letter, every run of white space
// one blank, no blanks at either end, and at most maxChars characters (UTF-16 units), ending in
// "…" when cut, never inside a letter with its marks or a surrogate pair.
QString cleanLockText(QStringView text, qsizetype maxChars = kBlockerTextMax);

// The locks that hold off the action when it is asked for: block locks (block-weak among them)
// whose kinds include the action's, except those of the process ownPid. Delay locks only
// postpone an action; handle-* locks concern the keys and the lid, not a program's request.
std::vector<Blocker> blockersOf(const std::vector<InhibitorLock>& locks, PowerAction action,
                                quint32 ownPid);

} // namespace qz
