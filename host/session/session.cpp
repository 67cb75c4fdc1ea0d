// Part of the stand-in host's session/: one run's state, its transcript and the contract checks common to every table.
#include "session/session.h"

#include "panels/panel_api.h"
#include "scene/scene_services.h"

namespace {

// Not owned: whoever sets it keeps the session alive, and the destructor below clears it.
HostSession *currentSession = nullptr;

bool isPanelService(const std::string &name) {
    return name == PanelServices::serviceName || name == FormServices::serviceName;
}

}  // namespace

// The session is still being built when panels receives it. Members declared after panels, such as
// messages and answers, do not exist yet, so that constructor must not use them.
HostSession::HostSession() : panels(*this) {}

HostSession::~HostSession() {
    // Destroying a session that is not the current one must leave the current one in place.
    if (currentSession == this) currentSession = nullptr;
}

void HostSession::violation(const std::string &what) {
    violations.push_back(what);
    transcript.add(LineKind::Violation, what);
}

HostSession *activeSession() { return currentSession; }

void setActiveSession(HostSession *session) { currentSession = session; }

void *hostGlobalLookup(const char *serviceName, int useMode) {
    HostSession *session = activeSession();
    if (!session) return nullptr;
    if (!serviceName) {
        // Refused before name is built, because a std::string cannot be made from null.
        session->violation("lookup without a service name");
        return nullptr;
    }
    std::string name = serviceName;
    if (!session->activationRunning) {
        session->violation("lookup " + quoteText(serviceName) + " outside an activation");
        return nullptr;
    }
    // A wrong mode is recorded, but the lookup is still answered.
    if (useMode != 0) session->violation("lookup " + quoteText(serviceName) + " with mode " + std::to_string(useMode));
    void *table = nullptr;
    const char *answer = "unknown";
    if (session->withheldServices.count(name)) {
        answer = "withheld";
    } else {
        table = isPanelService(name) ? session->panels.service(name) : sceneService(*session, name);
        if (table) answer = "given";
    }
    session->transcript.add(LineKind::Lookup, quoteText(serviceName) + " " + answer);
    return table;
}
