#include "awake/blockers.h"

#include "schedule/row_table.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <array>

namespace qz {

namespace {

struct LockKind {
    PowerAction action;
    const char* kind;
};

constexpr std::array<LockKind, kPowerActionNames.size()> kLockKinds{{
    {PowerAction::Shutdown, "shutdown"}, // power-off, reboot, halt and kexec alike
    {PowerAction::Restart, "shutdown"},
    {PowerAction::Lock, nullptr},
    {PowerAction::Suspend, "sleep"}, // every kind of sleep alike
    {PowerAction::Hibernate, "sleep"},
    {PowerAction::Signout, nullptr},
}};
static_assert(rowsStandAtTheirValue<&LockKind::action>(kLockKinds),
              "each row stands at its action's value");

const QChar kEllipsis(0x2026);
// Marks stacked on one letter beyond what any script needs only pile up above the line.
constexpr int kMarksMax = 4;

// Characters that would change how the line shows or reads: control and format characters,
// lone halves of a pair.
bool dropped(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

void append(QString& out, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

// Where to cut so that at most limit characters stay: at a character's boundary (letter with
// its marks, or a pair), or, where one such character is longer than the limit, between code
// points.
qsizetype cutPoint(const QString& text, qsizetype limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(limit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    qsizetype at = finder.position();
    if (at <= 0) {
        at = limit;
        if (at > 0 && text[at - 1].isHighSurrogate())
            --at;
    }
    return at;
}

} // namespace

const char* lockKindOf(PowerAction action) {
    return kLockKinds[static_cast<std::size_t>(action)].kind;
}

QString cleanLockText(QStringView text, qsizetype maxChars) {
    if (maxChars <= 0)
        return {};
    // Enough to know that a cut is needed and where it may fall; the rest is never shown.
    const qsizetype enough = maxChars * 2 + 16;
    QString out;
    bool blank = false;
    int marks = 0;
    for (qsizetype i = 0; i < text.size() && out.size() < enough; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isSpace(c)) {
            blank = !out.isEmpty();
            continue;
        }
        if (dropped(c))
            continue;
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) {
            if (++marks > kMarksMax)
                continue;
        } else {
            marks = 0;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        append(out, c);
    }
    if (out.size() <= maxChars)
        return out;
    out.truncate(cutPoint(out, maxChars - 1));
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out + kEllipsis;
}

std::vector<Blocker> blockersOf(const std::vector<InhibitorLock>& locks, PowerAction action,
                                quint32 ownPid) {
    std::vector<Blocker> found;
    const char* kind = lockKindOf(action);
    if (!kind)
        return found;
    for (const InhibitorLock& lock : locks) {
        if (lock.pid == ownPid)
            continue;
        if (lock.mode != QLatin1String("block") && lock.mode != QLatin1String("block-weak"))
            continue;
        if (!lock.what.split(QLatin1Char(':')).contains(QLatin1String(kind)))
            continue;
        found.push_back({cleanLockText(lock.who), cleanLockText(lock.why), lock.pid, lock.uid});
    }
    return found;
}

} // namespace qz
