#pragma once

#include "app/user_prompts.h"
#include "awake/blocker_query.h"
#include "awake/keep_awake.h"
#include "power/power_backend.h"
#include "reminders/notifier.h"
#include "schedule/clock.h"
#include "sensors/idle_time.h"
#include "sensors/process_watch.h"
#include "sensors/work_sensors.h"
#include "settings/settings_store.h"
#include "update/update_task.h"
#include "update/update_window.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QSystemTrayIcon;

namespace qz {

// Everything the program reaches outside itself. main() passes the real services
// (defaultAnaformDeps); tests pass recording fakes and a manual clock. The Composition gives
// the clock, the power backend, the sensors and the settings store to the controller, the
// keep-awake and the blockers' query to its followers, and the rest to the window, which keeps it
// for its life. Any member may be left empty: the program then does without it (no power call, no
// reminders, no update check, no settings store...).
struct AnaformDeps {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<PowerBackend> power;
    std::unique_ptr<IdleTime> idle;
    // The work-done triggers' readings: processes, processor, network, disks.
    std::unique_ptr<WorkSensors> work;
    // The user's running programs, which the program-ends chooser offers.
    std::function<std::vector<RunningProgram>()> runningPrograms;
    std::unique_ptr<SettingsStore> settings;
    // Keeps the computer from sleeping on its own until an armed task.
    std::unique_ptr<KeepAwake> keepAwake;
    // Asks which other programs' locks hold off an action (askBlockers).
    std::function<void(PowerAction, QObject*, BlockersDone)> askBlockers;
    std::unique_ptr<UserPrompts> prompts;
    // Builds the reminder notifier once the tray icon exists (its messages are the
    // fallback where no notification service runs).
    std::function<std::unique_ptr<Notifier>(QSystemTrayIcon*)> makeNotifier;
    // Builds the start-up version check over the window; empty, or building nothing,
    // means no check.
    std::function<std::unique_ptr<UpdateTask>(UpdateWindow&)> makeUpdater;
    // Opens the maker's web address in the browser.
    std::function<void(const QUrl&)> openUrl;
    // The system's locale name for the default language ("tr_TR" gives Turkish).
    std::function<QString()> systemLocaleName;
};

// The services of this machine: system clock, the platform's power backend and idle time,
// the current user's settings store, message boxes, notifications, the update server.
AnaformDeps defaultAnaformDeps();

} // namespace qz
