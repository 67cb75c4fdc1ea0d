/*
 * Wraps one call of an activation function: the session becomes the active one, the call runs
 * between two transcript lines, the panels' activation is ended, and the session that was active
 * before is put back.
 */
#include "host_activation.h"

#include <string>

#include "commands.h"
#include "session.h"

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
    // Restoring the earlier session instead of null lets one activation run inside another.
    setActiveSession(previous);
    return result;
}

int activateInProcess(HostSession &session, ActivateFunction activate, int version) {
    return runActivation(session, activate, version, nullptr);
}
