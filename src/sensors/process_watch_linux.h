#pragma once

#include "sensors/process_watch.h"

namespace qz::procwatch {

// watchProcesses() following at most `pidfdBudget` processes by pidfd and the rest by
// comparing their start time at every count (what a kernel without pidfd_open gets for all
// of them). A pidfd is a file descriptor: the budget keeps a program with thousands of
// processes from using up the descriptors the rest of this program needs.
WatchStart watchProcesses(const QString& nameOrPid, int pidfdBudget);

// Half the descriptors this process may open.
int defaultPidfdBudget();

} // namespace qz::procwatch
