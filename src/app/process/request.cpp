/*
 * Turns a Request into one channel line and back, and builds and reads the running copy's answer
 * lines. encodeRequest takes the kind's word from kKindWords, puts "arm-let-sleep" in its place
 * for an arm that lets the computer sleep, and then appends the action, trigger word and value.
 * decodeRequest splits the line on blanks and reverses this, refusing unknown words or a wrong
 * number of words. The action and trigger words come from the schedule tables through namesOf and
 * triggerOf.
 */
#include "app/process/request.h"

#include <QList>

namespace qz {

namespace {

constexpr std::pair<Request::Kind, const char*> kKindWords[] = {
    {Request::Kind::Show, "show"},     {Request::Kind::Tray, "tray"},
    {Request::Kind::Status, "status"}, {Request::Kind::Cancel, "cancel"},
    {Request::Kind::Arm, "arm"},
};

constexpr char kArmLetSleep[] = "arm-let-sleep";

template <typename T, std::size_t N>
const char* wordOf(const std::pair<T, const char*> (&table)[N], T value) {
    for (const auto& [v, word] : table)
        if (v == value)
            return word;
    // A value missing from the table yields an empty word rather than a null pointer, so callers
    // can still build a QByteArray from it.
    return "";
}

template <typename T, std::size_t N>
std::optional<T> valueOf(const std::pair<T, const char*> (&table)[N], const QByteArray& word) {
    for (const auto& [v, w] : table)
        if (word == w)
            return v;
    return std::nullopt;
}

std::optional<TriggerMode> triggerFromWord(const QByteArray& word) {
    for (TriggerMode t : kAllTriggerModes)
        if (word == triggerWord(t))
            return t;
    return std::nullopt;
}

} // namespace

QString actionOptionName(PowerAction action) {
    const std::string_view name = namesOf(action).option;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<PowerAction> actionFromOptionName(const QString& name) {
    for (PowerAction a : kAllPowerActions)
        if (name == actionOptionName(a))
            return a;
    return std::nullopt;
}

const char* triggerWord(TriggerMode trigger) {
    // The table's words are string literals, so their data ends in a null.
    return triggerOf(trigger).option.data();
}

QByteArray encodeRequest(const Request& request) {
    QByteArray line = wordOf(kKindWords, request.kind);
    if (request.kind == Request::Kind::Arm && !request.keepAwake)
        line = kArmLetSleep;
    if (request.kind == Request::Kind::Arm)
        line += ' ' + actionOptionName(request.action).toUtf8() + ' ' +
                triggerWord(request.trigger) + ' ' + request.value.toUtf8();
    return line;
}

QByteArray answerLine(const char* word, const QByteArray& rest) {
    // The blank and the rest are joined first as a QByteArray, because adding a char directly to
    // the bare pointer would be pointer arithmetic.
    return rest.isEmpty() ? QByteArray(word) : word + (' ' + rest);
}

std::optional<QByteArray> answerAfter(const QByteArray& line, const char* word) {
    if (line == word)
        return QByteArray();
    // Requiring the blank keeps a longer word that merely begins with `word` from matching it.
    const QByteArray lead = word + QByteArray(" ");
    if (!line.startsWith(lead))
        return std::nullopt;
    return line.mid(lead.size());
}

std::optional<Request> decodeRequest(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    // split yields at least one word even for an empty line, so constFirst always has a word to
    // read.
    const bool letSleep = words.constFirst() == kArmLetSleep;
    const std::optional<Request::Kind> kind =
        letSleep ? Request::Kind::Arm : valueOf(kKindWords, words.constFirst());
    // An arm request's value is the rest of the line: a program's name may hold blanks.
    if (!kind || (*kind == Request::Kind::Arm ? words.size() < 4 : words.size() != 1))
        return std::nullopt;
    Request request{*kind, {}, {}, {}};
    if (*kind != Request::Kind::Arm)
        return request;
    const auto action = actionFromOptionName(QString::fromUtf8(words[1]));
    const auto trigger = triggerFromWord(words[2]);
    if (!action || !trigger)
        return std::nullopt;
    request.action = *action;
    request.trigger = *trigger;
    // Words from the fourth on are joined back with single blanks, so a value that was split into
    // "My" and "Editor" comes back as "My Editor".
    request.value = QString::fromUtf8(words.mid(3).join(' '));
    request.keepAwake = !letSleep;
    return request;
}

} // namespace qz
