#include "awake/awake_text.h"

namespace qz {

namespace {

QString nameOf(const Blocker& blocker) {
    const QString who =
        blocker.who.isEmpty() ? QStringLiteral("PID %1").arg(blocker.pid) : blocker.who;
    return blocker.why.isEmpty() ? who : who + QStringLiteral(": ") + blocker.why;
}

} // namespace

QString blockerLine(const std::vector<Blocker>& blockers,
                    const std::function<QString(MessageId)>& message, qsizetype maxChars) {
    if (blockers.empty())
        return {};
    const std::size_t others = blockers.size() - 1;
    QString form = message(others == 0   ? MessageId::BlockedBy
                           : others == 1 ? MessageId::BlockedByAndOneOther
                                         : MessageId::BlockedByAndOthers);
    // A table without the row (an older stored block) still names the lock.
    if (form.isEmpty())
        form = others < 2 ? QStringLiteral("%1") : QStringLiteral("%1 (+%2)");
    const QString count = QString::number(others);
    // One pass over the form: a name holding "%2" stays as it is.
    const auto fill = [&](const QString& name) {
        return others < 2 ? form.arg(name) : form.arg(name, count);
    };
    const QString name = nameOf(blockers.front());
    QString line = fill(name);
    if (line.size() <= maxChars)
        return line;
    const qsizetype room = maxChars - (line.size() - name.size());
    line = fill(cleanLockText(name, qMax<qsizetype>(room, 1)));
    // A form too long for the line by itself is cut too.
    return line.size() <= maxChars ? line : cleanLockText(line, maxChars);
}

QString keepAwakeRefusalText(const QString& systemWords,
                             const std::function<QString(MessageId)>& message) {
    const QString meaning = message(MessageId::KeepAwakeRefused);
    if (meaning.isEmpty())
        return systemWords;
    if (systemWords.isEmpty())
        return meaning;
    return meaning + QStringLiteral("\n(") + systemWords + QLatin1Char(')');
}

} // namespace qz
