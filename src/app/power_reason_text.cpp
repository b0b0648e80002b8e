/*
 * Turns the system's words for a power refusal into the text the user reads. powerReasonOf
 * classifies the words, a table indexed by the reason's value gives the message row, and the
 * caller's message function gives that row's text in the active language. Known text comes first,
 * with the system's words in parentheses after it.
 */
#include "app/power_reason_text.h"

#include "schedule/row_table.h"

#include <array>

namespace qz {

namespace {

struct ReasonRow {
    PowerReason reason;
    std::optional<MessageId> message;
};

// One row per reason in enum order, so a reason's integer value is its index; Unknown has no
// message.
constexpr std::array<ReasonRow, 12> kReasonRows{{
    {PowerReason::Unknown, std::nullopt},
    {PowerReason::NotSupported, MessageId::ReasonNotSupported},
    {PowerReason::SuspendNotSupported, MessageId::ReasonSuspendNotSupported},
    {PowerReason::HibernationNotSetUp, MessageId::ReasonHibernationNotSetUp},
    {PowerReason::NotPermitted, MessageId::ReasonNotPermitted},
    {PowerReason::PasswordNotAsked, MessageId::ReasonPasswordNotAsked},
    {PowerReason::Inhibited, MessageId::ReasonInhibited},
    {PowerReason::Busy, MessageId::ReasonBusy},
    {PowerReason::NoAnswer, MessageId::ReasonNoAnswer},
    {PowerReason::ServiceMissing, MessageId::ReasonServiceMissing},
    {PowerReason::NoSession, MessageId::ReasonNoSession},
    {PowerReason::NothingLocked, MessageId::ReasonNothingLocked},
}};
// Together with the check below, this keeps a table out of step with PowerReason from compiling.
static_assert(rowsStandAtTheirValue<&ReasonRow::reason>(kReasonRows),
              "each row stands at its reason's value");
static_assert(kReasonRows.back().reason == PowerReason::NothingLocked, "every reason has a row");

} // namespace

std::optional<MessageId> powerReasonMessage(PowerReason reason) {
    // Indexing is direct, with no search, because of the two checks above.
    return kReasonRows[static_cast<std::size_t>(reason)].message;
}

QString explainPowerReason(const QString& systemWords,
                           const std::function<QString(MessageId)>& message) {
    const std::optional<MessageId> row =
        powerReasonMessage(powerReasonOf(systemWords.toStdString()));
    // No row, or a row the message function gives no text for, both lead to the plain system
    // words.
    const QString meaning = row ? message(*row) : QString();
    // A table without the row (an older stored block) leaves the system's words alone.
    if (meaning.isEmpty())
        return systemWords;
    // Example: meaning "M" and system words "W" give "M", a line break, then "(W)".
    return meaning + QStringLiteral("\n(") + systemWords + QLatin1Char(')');
}

} // namespace qz
