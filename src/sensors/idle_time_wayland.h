#pragma once

#include "sensors/idle_time.h"

#include <memory>
#include <string>

namespace qz {

// Idle time from the Wayland compositor: ext-idle-notify-v1, else org_kde_kwin_idle (the only
// one some wlroots compositors offer), on a connection of its own to WAYLAND_DISPLAY whose
// events are read from Qt's event loop. Null when no compositor answers or it offers neither
// protocol or no seat; `why` then says which. Both protocols send no idle notice while a
// program inhibits idleness through the compositor (a video playing): the count then stays 0.
std::unique_ptr<IdleTime> createWaylandIdleTime(std::string& why);

} // namespace qz
