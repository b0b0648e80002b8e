#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace qz {

// Keeps the computer from going to sleep on its own while a task is armed, so that the task
// is there to be carried out at its time.
//
// Contract:
// - Only sleep that the system would start by itself is held off: the user can still suspend
//   the computer (lid, menu, power button), and the session still becomes idle (the screen
//   saver and an idle-time trigger go on as before).
// - hold() and release() are called on the thread the object lives in (the window's), and
//   never wait for the system: the lock is asked for in the background.
// - held() is true from hold() to release(), whether or not the system granted the lock;
//   means() says what keeps the computer awake now (None while asking, or when refused).
// - refused() says, in the system's words, that nothing could be asked to keep the computer
//   awake: the task stays armed, and the computer may sleep before it is due. The lock is
//   taken again by itself once the service that grants it comes back.
// - A second hold() while held keeps the lock as it is; its words are used the next time the
//   lock has to be taken again.
// - aboutToSleep() is emitted when the system is about to sleep while held (logind's
//   PrepareForSleep). Its handlers run before the system goes on: they are short.
// - setWakeAt() names the due time, so that a computer that sleeps anyway can wake shortly
//   before it where the system lets a program set a wake-up time (Windows); elsewhere it is
//   kept and does nothing.
class KeepAwake : public QObject {
    Q_OBJECT
public:
    // What keeps the computer awake now.
    enum class Means {
        None,       // nothing: not held, still asking, or refused
        Desktop,    // the desktop portal's suspend inhibition
        SleepDelay, // a logind sleep delay lock: the program hears of sleep before it starts
        System,     // Windows' execution state of the window's thread
    };
    Q_ENUM(Means)

    using QObject::QObject;

    // who names the program, why the task (both shown by the system to whoever looks).
    virtual void hold(const QString& who, const QString& why) = 0;
    virtual void release() = 0;
    virtual bool held() const = 0;
    virtual Means means() const = 0;
    // An invalid time clears it.
    virtual void setWakeAt(const QDateTime& due) = 0;

signals:
    void refused(const QString& systemWords);
    void meansChanged(qz::KeepAwake::Means means);
    void aboutToSleep();
};

// The desktop portal, else logind, on Linux; the thread's execution state and a wake timer on
// Windows. Connects to the buses only once hold() is first called.
std::unique_ptr<KeepAwake> createKeepAwake();

} // namespace qz
