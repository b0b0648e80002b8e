/*
 * Turns any exception thrown while an event is handled into an error shown to the user, so one
 * failing handler does not end the program. GuardedApplication sends every event through
 * runGuarded(), which reports the failure through UserPrompts and returns false.
 */
#include "app/process/guarded_application.h"

#include "app/user_prompts.h"

#include <QWidget>

namespace qz {

namespace {

QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

bool runGuarded(UserPrompts& prompts, QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        // Told, not waited on: the failing handler may be the task's own tick.
        prompts.tellError(parent, QString::fromUtf8(kProgramTitle),
                          describe(std::current_exception()));
        return false;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv, UserPrompts& prompts)
    : QApplication(argc, argv), m_prompts(prompts) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // Only events aimed at widgets give the active window as the message's parent. handled stays
    // false when delivery threw.
    runGuarded(m_prompts, qobject_cast<QWidget*>(receiver) ? activeWindow() : nullptr,
               [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace qz
