/*
 * Turns a worker request into command-line arguments and back, and carries the worker's report to
 * its parent as text lines, each a keyword, then a space and its value. Texts are percent-encoded
 * UTF-8, so a space or line end inside a value never splits a line; numbers stay plain decimal.
 * The parent feeds each line of output to applyWorkerLine, which fills one WorkerReport field per
 * line, a later line of a kind overwriting an earlier one.
 */
#include "update/worker_protocol.h"

namespace qz {

namespace {

constexpr QByteArrayView kVersion = "version";
constexpr QByteArrayView kSha256 = "sha256";
constexpr QByteArrayView kProgress = "progress";
constexpr QByteArrayView kDone = "done";

QByteArray line(QByteArrayView word, const QString& text) {
    // Percent-encoding leaves only letters, digits and "-._~" plain, so the value holds no space
    // and no line end.
    return word.toByteArray() + ' ' + text.toUtf8().toPercentEncoding() + '\n';
}

QString decoded(QByteArrayView text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toByteArray()));
}

std::optional<qint64> number(QByteArrayView text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// Order: kind, base address, User-Agent, timeout and limit in milliseconds; a download adds file
// and SHA-256, giving 7 arguments against 5, which workerRequestFrom checks exactly.
QStringList workerArguments(const WorkerRequest& request) {
    QStringList arguments{request.kind == WorkerRequest::Kind::Version ? QStringLiteral("version")
                                                                       : QStringLiteral("download"),
                          request.baseUrl.toString(QUrl::FullyEncoded), request.userAgent,
                          QString::number(request.timeout.count()),
                          QString::number(request.limit.count())};
    if (request.kind == WorkerRequest::Kind::Download)
        arguments << request.file << request.sha256;
    return arguments;
}

std::optional<WorkerRequest> workerRequestFrom(const QStringList& arguments) {
    if (arguments.size() < 5)
        return std::nullopt;
    WorkerRequest request;
    // The count must match the kind; a download needs a file path, but its SHA-256 may be empty.
    if (arguments[0] == u"version" && arguments.size() == 5)
        request.kind = WorkerRequest::Kind::Version;
    else if (arguments[0] == u"download" && arguments.size() == 7 && !arguments[5].isEmpty())
        request.kind = WorkerRequest::Kind::Download;
    else
        return std::nullopt;
    request.baseUrl = QUrl(arguments[1], QUrl::StrictMode);
    request.userAgent = arguments[2];
    // Zero or negative bounds, like text that is no number, refuse the whole request.
    const std::optional<qint64> timeout = number(arguments[3].toLatin1());
    const std::optional<qint64> limit = number(arguments[4].toLatin1());
    if (!request.baseUrl.isValid() || !timeout || *timeout <= 0 || !limit || *limit <= 0)
        return std::nullopt;
    request.timeout = std::chrono::milliseconds(*timeout);
    request.limit = std::chrono::milliseconds(*limit);
    if (request.kind == WorkerRequest::Kind::Download) {
        request.file = arguments[5];
        request.sha256 = arguments[6];
    }
    return request;
}

QByteArray versionLine(const QString& version) {
    return line(kVersion, version);
}

QByteArray sha256Line(const QString& sha256) {
    return line(kSha256, sha256);
}

// Total goes out as -1 when no length was announced, e.g. "progress 4096 -1".
QByteArray progressLine(qint64 received, qint64 total) {
    return kProgress.toByteArray() + ' ' + QByteArray::number(received) + ' ' +
           QByteArray::number(total) + '\n';
}

QByteArray doneLine() {
    return kDone.toByteArray() + '\n';
}

bool applyWorkerLine(WorkerReport& report, QByteArrayView line) {
    // A worker on Windows may end its lines with "\r\n"; no encoded text holds either.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // With no space the whole line is the word, which only "done" may be.
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView word = space < 0 ? line : line.first(space);
    const QByteArrayView rest = space < 0 ? QByteArrayView() : line.sliced(space + 1);
    // A keyword with a space but nothing after it gives an empty text.
    if (word == kVersion && space >= 0) {
        report.version = decoded(rest);
    } else if (word == kSha256 && space >= 0) {
        report.sha256 = decoded(rest);
    } else if (word == kProgress && space >= 0) {
        // "4096 20000" gives gap 4, received 4096, total 20000; without a gap the received part is
        // empty and fails to read, so the line is refused. All checks come before any assignment,
        // so a refused line leaves the report as it was.
        const qsizetype gap = rest.indexOf(' ');
        const auto received = number(rest.first(gap < 0 ? 0 : gap));
        const auto total = number(gap < 0 ? QByteArrayView() : rest.sliced(gap + 1));
        if (!received || !total || *received < 0 || *total < -1)
            return false;
        report.received = *received;
        report.total = *total;
    } else if (line == kDone) {
        report.done = true;
    } else {
        return false;
    }
    return true;
}

} // namespace qz
