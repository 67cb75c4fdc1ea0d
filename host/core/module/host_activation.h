// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// One run of a LayoutGeneric server, as the host makes it.
#ifndef STANDIN_HOST_ACTIVATION_H
#define STANDIN_HOST_ACTIVATION_H

#include "abi/host_api.h"
#include "session/session_hooks.h"

class HostSession;

// Calls the activation function with the version, the host's global lookup
// and the session's command channel, records the activate lines and ends
// the panels' activation. The session is active for the length of the call.
int runActivation(HostSession &session, ActivateFunction activate, int version, void *serverData);

// The same for a plug-in linked into this program instead of a loaded module.
int activateInProcess(HostSession &session, ActivateFunction activate, int version);

// The host's side of an activation for as long as the scope lives: the
// session is active, its services answer, and the command channel is the one
// the activation is given. Lets code linked in run a unit of the plug-in as
// if inside the activation call; leaving the scope ends the activation.
class ActivationScope {
public:
    ActivationScope(HostSession &session, int version);
    ~ActivationScope();
    ActivationScope(const ActivationScope &) = delete;
    ActivationScope &operator=(const ActivationScope &) = delete;

    // What the activation is handed: null or without its function when the
    // session says so.
    CommandChannel *channel();
    // Ends the activation now and records its result.
    void finish(int result);

private:
    void end();
    ChannelGiven channelGiven() const;

    HostSession &session_;
    HostSession *previous_;
    CommandChannel channel_;
    bool ended_ = false;
};

#endif
