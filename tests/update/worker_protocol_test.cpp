/*
 * Checks the text protocol between the update worker and its caller in both directions. Lines the
 * worker prints (version, sha256, progress, done) must be parsed back by applyWorkerLine into a
 * WorkerReport without any text being split or altered. A WorkerRequest must come back unchanged
 * from workerArguments followed by workerRequestFrom. Malformed lines and argument lists must be
 * refused and must leave the report untouched. A fresh WorkerReport is taken to hold a null
 * version, done false and received -1, and the tests use these starting values to detect any stray
 * change.
 */
#include "update/worker_protocol.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

TEST(UpdateWorkerLines, AnyServerTextComesThroughWhole) {
    // The texts come from an untrusted server: line ends, blanks, percent signs and other
    // scripts must neither split a line nor change on the way.
    const QString texts[] = {u"2.0.0.5"_s, u"hata"_s,           u"a b\nprogress 9 9\r\ndone"_s,
                             u"%41%"_s,    u"Sürüm 2 — ünlü"_s, QString(2047, u'7'),
                             QString()};
    // Each text, including the one that embeds "progress 9 9" and "done" after line breaks, and
    // the null QString, goes out as both a version line and a sha256 line and must come back
    // equal.
    for (const QString& text : texts) {
        WorkerReport report;
        const QByteArray version = versionLine(text);
        const QByteArray sha = sha256Line(text);
        // Exactly one newline, at the end, so any line break inside the text has been turned into
        // something else by versionLine.
        EXPECT_EQ(version.count('\n'), 1);
        EXPECT_TRUE(version.endsWith('\n'));
        ASSERT_TRUE(applyWorkerLine(report, version));
        ASSERT_TRUE(applyWorkerLine(report, sha));
        EXPECT_EQ(report.version, text);
        EXPECT_EQ(report.sha256, text);
        // The progress and done words hidden inside the third text must not have been acted on, so
        // done stays false and received keeps its starting -1.
        EXPECT_FALSE(report.done);
        EXPECT_EQ(report.received, -1);
    }
}

TEST(UpdateWorkerLines, ProgressAndDone) {
    WorkerReport report;
    ASSERT_TRUE(applyWorkerLine(report, progressLine(2123, 4246)));
    EXPECT_EQ(report.received, 2123);
    EXPECT_EQ(report.total, 4246);
    // Five billion does not fit in 32 bits, so the parse and the received field carry 64-bit
    // counts. A total of -1 is accepted here, while "progress 5 -2" is refused below.
    ASSERT_TRUE(applyWorkerLine(report, progressLine(5'000'000'000LL, -1)));
    EXPECT_EQ(report.received, 5'000'000'000LL);
    EXPECT_EQ(report.total, -1);
    ASSERT_TRUE(applyWorkerLine(report, doneLine()));
    EXPECT_TRUE(report.done);
    // As read from a worker whose output ends lines the Windows way.
    ASSERT_TRUE(applyWorkerLine(report, "progress 7 9\r\n"));
    EXPECT_EQ(report.total, 9);
    WorkerReport crlf;
    ASSERT_TRUE(applyWorkerLine(crlf, "done\r\n"));
    EXPECT_TRUE(crlf.done);
}

TEST(UpdateWorkerLines, AnythingElseChangesNothing) {
    // Keywords are matched exactly and by case ("Version" and "doneX" are refused), progress needs
    // exactly two unsigned numbers, and a received of -1 is refused even though a total of -1 is
    // allowed.
    for (const char* line : {"", "\n", "done now", "doneX", "progress", "progress 5",
                             "progress x 5", "progress 5 x", "progress -1 5", "progress 5 -2",
                             "version", "progress 1 2 3", "Version 2.0.0.5", "warning: x"}) {
        WorkerReport report;
        EXPECT_FALSE(applyWorkerLine(report, line)) << line;
        // Not merely empty: the version must stay null, as it was before the call.
        EXPECT_TRUE(report.version.isNull()) << line;
        EXPECT_FALSE(report.done) << line;
        EXPECT_EQ(report.received, -1) << line;
    }
}

TEST(UpdateWorkerRequest, RoundTripsThroughArguments) {
    WorkerRequest version;
    version.baseUrl = QUrl(u"https://mirror.example/qz dir/"_s);
    version.userAgent = u"QZ URI Client/1.0"_s;
    version.timeout = 1500ms;
    version.limit = 20s;
    WorkerRequest download = version;
    download.kind = WorkerRequest::Kind::Download;
    download.file = u"/tmp/qzscheduler-abc123/update_qzscheduler"_s;
    download.sha256 = QString(64, u'a');
    WorkerRequest noSha = download;
    noSha.sha256.clear();

    // Three shapes: the default kind, a download with a 64-character sha256, and the same download
    // with its sha256 cleared. The cleared one must come back empty rather than shifting the
    // fields.
    for (const WorkerRequest& request : {version, download, noSha}) {
        const std::optional<WorkerRequest> back = workerRequestFrom(workerArguments(request));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, request.kind);
        EXPECT_EQ(back->baseUrl, request.baseUrl);
        EXPECT_EQ(back->userAgent, request.userAgent);
        EXPECT_EQ(back->timeout, request.timeout);
        EXPECT_EQ(back->limit, request.limit);
        EXPECT_EQ(back->file, request.file);
        EXPECT_EQ(back->sha256, request.sha256);
    }
}

TEST(UpdateWorkerRequest, RefusesWhatIsNoRequest) {
    // Positional arguments are kind, base URL, user agent, timeout ms and limit ms, and a download
    // adds the file and the sha256. These lists are refused for being empty, lacking the limit,
    // having an unknown kind, a non-numeric, zero or negative time, an unparsable URL, an extra
    // field, a download without its sha256 field, and a download whose file is empty. The sha256
    // can be empty, as the round trip shows, so the last list fails on its file.
    const QStringList refused[] = {
        {},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s},
        {u"upload"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"9000"_s},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"soon"_s, u"9000"_s},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"0"_s, u"9000"_s},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"0"_s},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"-5"_s},
        {u"version"_s, u"http://[::1"_s, u"agent"_s, u"1000"_s, u"9000"_s},
        {u"version"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"9000"_s, u"extra"_s},
        {u"download"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"9000"_s, u"/tmp/x"_s},
        {u"download"_s, u"http://127.0.0.1:9"_s, u"agent"_s, u"1000"_s, u"9000"_s, QString(),
         QString()},
    };
    // The joined list is printed so a failure names the list that was wrongly accepted.
    for (const QStringList& arguments : refused)
        EXPECT_FALSE(workerRequestFrom(arguments)) << arguments.join(u' ').toStdString();
}

} // namespace
} // namespace qz
