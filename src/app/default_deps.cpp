/*
 * Builds the production dependencies for the main window, one field at a time: the system clock,
 * power backend, idle and work sensors, settings store, keep-awake, prompts and factories. The
 * notifier and the updater are left as factories, made only when called with the tray icon or
 * update window they need.
 */
#include "app/anaform_deps.h"

#include "app/user_prompts.h"
#include "i18n/system_language.h"
#include "power/power_backend.h"
#include "reminders/notifier.h"
#include "schedule/clock.h"
#include "sensors/idle_time.h"
#include "sensors/process_watch.h"
#include "sensors/work_sensors.h"
#include "settings/settings_store.h"
#include "settings/user_settings.h"
#include "update/updater.h"

#include <QDesktopServices>

namespace qz {

AnaformDeps defaultAnaformDeps() {
    AnaformDeps deps;
    deps.clock = std::make_unique<SystemClock>();
    deps.power = createPowerBackend();
    deps.idle = createIdleTime();
    deps.work = createWorkSensors();
    // Wrapped in a lambda, so the running programs are listed again at each call rather than once
    // here.
    deps.runningPrograms = [] { return runningPrograms(); };
    deps.settings = createUserSettingsStore();
    deps.keepAwake = createKeepAwake();
    deps.askBlockers = askBlockers;
    deps.prompts = std::make_unique<MessageBoxPrompts>();
    deps.makeNotifier = [](QSystemTrayIcon* icon) { return createNotifier(icon); };
    deps.makeUpdater = [](UpdateWindow& window) -> std::unique_ptr<UpdateTask> {
        return std::make_unique<Updater>(window, defaultUpdateOptions());
    };
    deps.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    deps.systemLocaleName = [] { return systemLanguageLocaleName(); };
    return deps;
}

} // namespace qz
