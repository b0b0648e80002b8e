#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>

#include <sys/prctl.h>

namespace qz::test {

// A python-dbusmock process that a test starts, stops and starts again itself, on the private
// buses of tests/support/with_mocks.py, so that a service can come and go within one case.
// Stopped by its own PID; it also dies with the test (PR_SET_PDEATHSIG).
class MockService {
public:
    // dbusmockArgs follow "python3 -m dbusmock", e.g. {"--system", "-t", "logind"}.
    MockService(QDBusConnection bus, QString name, QStringList dbusmockArgs)
        : m_bus(std::move(bus)), m_name(std::move(name)), m_args(std::move(dbusmockArgs)) {
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~MockService() { stop(); }
    MockService(const MockService&) = delete;
    MockService& operator=(const MockService&) = delete;

    // Starts the mock and waits (running the event loop) until its name is on the bus.
    bool start() {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + m_args);
        return m_process.waitForStarted(5000) && QTest::qWaitFor([this] { return owned(); }, 10000);
    }

    // Ends the mock and waits until its name has left the bus.
    bool stop() {
        if (m_process.state() == QProcess::NotRunning)
            return !owned();
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
        return QTest::qWaitFor([this] { return !owned(); }, 5000);
    }

    bool owned() const {
        const QDBusConnectionInterface* bus = m_bus.interface();
        return bus && bus->isServiceRegistered(m_name).value();
    }

private:
    QDBusConnection m_bus;
    QString m_name;
    QStringList m_args;
    QProcess m_process;
};

} // namespace qz::test
