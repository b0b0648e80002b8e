#pragma once

#include "i18n/message_id.h"
#include "power/power_reason.h"

#include <QString>

#include <functional>
#include <optional>

namespace qz {

// The row of the message that says this reason in the user's words; none for Unknown.
std::optional<MessageId> powerReasonMessage(PowerReason reason);

// The system's words for a refusal or failure as the user is told them: what they mean, in
// the message's words, with the system's own words in parentheses on the next line; words
// the program does not know stay as they are. `message` gives a row's text in the active
// language.
QString explainPowerReason(const QString& systemWords,
                           const std::function<QString(MessageId)>& message);

} // namespace qz
