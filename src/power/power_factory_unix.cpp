#include "power/power_backend.h"

#include "power/logind_backend.h"

#include <QDBusConnection>

namespace qz {

namespace {

// Connects to the system bus when it is first needed, not at start-up: the window should
// not wait for the bus to show.
class LogindOnFirstUse : public PowerBackend {
public:
    bool setTokenPrivilege(const std::string& name, bool enable) override {
        return logind().setTokenPrivilege(name, enable);
    }
    PowerAvailability availability(PowerAction action) override {
        return logind().availability(action);
    }
    void carryOut(PowerAction action, bool askUser, PowerDone done) override {
        logind().carryOut(action, askUser, std::move(done));
    }

private:
    PowerBackend& logind() {
        if (!m_logind)
            m_logind = std::make_unique<LogindBackend>(QDBusConnection::systemBus());
        return *m_logind;
    }

    std::unique_ptr<LogindBackend> m_logind;
};

} // namespace

std::unique_ptr<PowerBackend> createPowerBackend() {
    return std::make_unique<LogindOnFirstUse>();
}

} // namespace qz
