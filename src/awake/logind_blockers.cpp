/*
 * Asks logind which inhibitor locks exist and keeps those that would hold off a power action.
 * askLogindBlockers answers at once, but still queued onto context's thread, when the action has
 * no lock kind or the bus is down. Otherwise it sends ListInhibitors without waiting, and its
 * handler parses the reply with readLocks and filters it through blockersOf. Both the watcher and
 * the handler belong to context, so done is never called once context is gone.
 */
#include "awake/logind_blockers.h"

#include "power/logind_names.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace qz {

namespace {

// Reads a(ssssuu); false for any other answer.
bool readLocks(const QDBusMessage& reply, std::vector<InhibitorLock>& locks) {
    // The fields are read by position in the order what, who, why, mode, uid, pid, so an answer of
    // any other shape is refused here rather than read wrongly.
    if (reply.signature() != QLatin1String("a(ssssuu)"))
        return false;
    const auto arg = reply.arguments().constFirst().value<QDBusArgument>();
    arg.beginArray();
    // An empty array is a valid answer: true, with no locks added.
    while (!arg.atEnd()) {
        InhibitorLock lock;
        arg.beginStructure();
        arg >> lock.what >> lock.who >> lock.why >> lock.mode >> lock.uid >> lock.pid;
        arg.endStructure();
        locks.push_back(std::move(lock));
    }
    arg.endArray();
    return true;
}

// Queued even when the answer is known at once, so done never runs inside the caller's own call,
// as BlockersDone promises.
void answerLater(QObject* context, BlockersDone done, BlockerAnswer answer) {
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer = std::move(answer)] { done(answer); },
        Qt::QueuedConnection);
}

} // namespace

void askLogindBlockers(QDBusConnection bus, PowerAction action, quint32 ownPid, QObject* context,
                       BlockersDone done) {
    // Lock and Signout have no lock kind, so the answer is empty with no error, and logind is
    // never asked.
    if (!lockKindOf(action)) {
        answerLater(context, std::move(done), {});
        return;
    }
    if (!bus.isConnected()) {
        answerLater(context, std::move(done),
                    {{}, QStringLiteral("ListInhibitors: no system bus")});
        return;
    }
    const QDBusMessage msg = QDBusMessage::createMethodCall(
        logind::kService, logind::kManagerPath, logind::kManager, QStringLiteral("ListInhibitors"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kListTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, action, ownPid, done = std::move(done)] {
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         BlockerAnswer answer;
                         std::vector<InhibitorLock> locks;
                         if (watcher->isError()) {
                             const QDBusError error = watcher->error();
                             answer.error = QStringLiteral("ListInhibitors: ") + error.message() +
                                            QStringLiteral(" (") + error.name() + QLatin1Char(')');
                         } else if (!readLocks(reply, locks)) {
                             // A reply that is not an error but has an unexpected type is reported
                             // by its signature.
                             answer.error = QStringLiteral("ListInhibitors: an answer of type ") +
                                            reply.signature();
                         } else {
                             answer.blockers = blockersOf(locks, action, ownPid);
                         }
                         done(answer);
                     });
}

void askBlockers(PowerAction action, QObject* context, BlockersDone done) {
    askLogindBlockers(QDBusConnection::systemBus(), action,
                      static_cast<quint32>(QCoreApplication::applicationPid()), context,
                      std::move(done));
}

} // namespace qz
