/*
 * Answers one request line from the channel by decoding it and acting on a RequestTarget, and
 * returns the single answer line to write back. Show and tray act and then answer ok. Status
 * describes the armed task, cancel maps the target's result to an answer, and arm passes on the
 * request's fields and answers ok or refused with the target's sentence.
 */
#include "app/process/remote_requests.h"

#include "app/process/request.h"
#include "app/process/request_target.h"

namespace qz {

namespace {

QByteArray status(const RequestTarget& target) {
    const std::optional<RequestTarget::ArmedTask> task = target.armedTask();
    if (!task)
        return answer::kIdle;
    QByteArray said = actionOptionName(task->action).toUtf8();
    if (const std::optional<QDateTime>& due = task->due)
        said += ' ' + due->toOffsetFromUtc(due->offsetFromUtc()).toString(Qt::ISODate).toUtf8();
    if (!task->progress.isEmpty())
        said += ", " + task->progress.toUtf8();
    if (!task->blockedBy.isEmpty())
        said += ", " + task->blockedBy.toUtf8();
    return answerLine(answer::kArmed, said);
}

QByteArray cancel(RequestTarget& target) {
    switch (target.cancel()) {
    case RequestTarget::CancelResult::Stopped:
        break;
    case RequestTarget::CancelResult::NotArmed:
        return answer::kIdle;
    case RequestTarget::CancelResult::AlreadySent:
        return answer::kSent;
    }
    return answer::kOk;
}

} // namespace

QByteArray answerRemoteRequest(RequestTarget& target, const QByteArray& line) {
    const std::optional<Request> request = decodeRequest(line);
    // A line that does not decode gets the unknown answer, which the sending side reports as a
    // request the copy does not know.
    if (!request)
        return answer::kUnknown;
    switch (request->kind) {
    case Request::Kind::Show:
        target.show();
        break;
    case Request::Kind::Tray:
        target.toTray();
        break;
    case Request::Kind::Status:
        return status(target);
    case Request::Kind::Cancel:
        return cancel(target);
    case Request::Kind::Arm: {
        const RequestTarget::ArmAnswer armed =
            target.arm(request->action, request->trigger, request->value, request->keepAwake);
        // One line: the sentence's own line breaks become blanks.
        return answerLine(armed.armed ? answer::kOk : answer::kRefused,
                          armed.said.simplified().toUtf8());
    }
    }
    return answer::kOk;
}

} // namespace qz
