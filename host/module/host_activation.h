// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// One run of a LayoutGeneric server, as the host makes it.
#ifndef STANDIN_HOST_ACTIVATION_H
#define STANDIN_HOST_ACTIVATION_H

#include "shell/host_api.h"

class HostSession;

// Calls the activation function with the version, the host's global lookup
// and the session's command channel, records the activate lines and ends
// the panels' activation. The session is active for the length of the call.
int runActivation(HostSession &session, ActivateFunction activate, int version, void *serverData);

// The same for a plug-in linked into this program instead of a loaded module.
int activateInProcess(HostSession &session, ActivateFunction activate, int version);

#endif
