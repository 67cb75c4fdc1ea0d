// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/host_activation.h"

#include <string>

#include "scene/commands.h"
#include "session/session.h"

int runActivation(HostSession &session, ActivateFunction activate, int version, void *serverData) {
    HostSession *previous = activeSession();
    setActiveSession(&session);
    CommandChannel channel = makeCommandChannel(session);
    session.transcript.add(LineKind::Activate, "version " + std::to_string(version));
    session.activationRunning = true;
    int result = activate(version, hostGlobalLookup, &channel, serverData);
    session.activationRunning = false;
    session.panels.endActivation();
    session.transcript.add(LineKind::Activate, "result " + std::to_string(result));
    setActiveSession(previous);
    return result;
}

int activateInProcess(HostSession &session, ActivateFunction activate, int version) {
    return runActivation(session, activate, version, nullptr);
}
