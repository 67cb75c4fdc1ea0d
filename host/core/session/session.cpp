// Part of the host core's session/: one run's state, the global lookup, and the scene services and commands over it.
#include "session/session.h"

#include "abi/panel_api.h"
#include "record/service_guard.h"
#include "session/scene_services.h"
#include "toolkits/toolkit_calls.h"

// Keeps the pointers that context-free callbacks depend on, and answers the plug-in's requests for
// service tables. setActiveSession switches session, record and toolkit together, so callbacks
// never see parts of two runs. A lookup yields a table only while a session is active and its
// activation is running; the name then decides between the panel services and the scene services.
HostSession *loadedSession = nullptr;

namespace {

bool isPanelService(const std::string &name) {
    return name == PanelServices::serviceName || name == FormServices::serviceName;
}

}  // namespace

HostSession::HostSession() : panels(*this, hostGlobalLookup) {}

HostSession::~HostSession() {
    // This body runs before the members are destroyed, so panels still exists while the globals
    // are cleared. Another session that is loaded stays loaded.
    if (loadedSession == this) setActiveSession(nullptr);
}

void setActiveSession(HostSession *session) {
    loadedSession = session;
    setActiveRecord(session);
    setActiveToolkits(session ? &session->panels.toolkit() : nullptr);
}

void *hostGlobalLookup(const char *serviceName, int useMode) {
    HostSession *session = activeSession();
    if (!session) return nullptr;
    if (!serviceName) {
        session->violation("lookup without a service name");
        return nullptr;
    }
    std::string name = serviceName;
    if (!session->activationRunning) {
        session->violation("lookup " + quoteText(serviceName) + " outside an activation");
        return nullptr;
    }
    // A wrong mode is recorded, but the lookup still goes on to an answer.
    if (useMode != 0) session->violation("lookup " + quoteText(serviceName) + " with mode " + std::to_string(useMode));
    void *table = nullptr;
    const char *answer = "unknown";
    if (session->hooks && session->hooks->withholds(name)) {
        answer = "withheld";
    } else {
        table = isPanelService(name) ? session->panels.service(name) : sceneService(*session, name);
        if (table) answer = "given";
    }
    session->line(LineKind::Lookup, [&] { return quoteText(serviceName) + " " + answer; });
    return table;
}
