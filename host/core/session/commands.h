// Part of the stand-in host's session/: one run's state, the global lookup, and the scene services and commands over it.
// The LayoutGeneric command channel: the command texts the stand-in carries
// out on its scene, each recorded with ok or the reason it was rejected.
#ifndef STANDIN_COMMANDS_H
#define STANDIN_COMMANDS_H

#include <string>
#include <string_view>

#include "abi/host_api.h"

class HostSession;

// The channel record handed to an activation; its data is the session.
CommandChannel makeCommandChannel(HostSession &session);

// Carries out one command on the session's scene. Returns the empty text
// when it was done, else why it was rejected (the scene is then unchanged).
std::string executeCommand(HostSession &session, std::string_view text);

#endif
