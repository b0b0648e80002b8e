#pragma once

#include "awake/blocker_query.h"

#include <QDBusConnection>

namespace qz {

// Waited for in the background: a logind that is slow to list its locks holds nothing up.
inline constexpr int kListTimeoutMs = 10'000;

// logind's ListInhibitors on this bus, waited for at most kListTimeoutMs; the locks of the
// process ownPid (the program's own) are left out.
void askLogindBlockers(QDBusConnection bus, PowerAction action, quint32 ownPid, QObject* context,
                       BlockersDone done);

} // namespace qz
