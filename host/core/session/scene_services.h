// Part of the stand-in host's session/: one run's state, the global lookup, and the scene services and commands over it.
// The host's scene service tables: "Info Messages 2", "LW Interface Info 3",
// "LW Item Info 3", "LW Bone Info 3" and "LW Object Info 4".
#ifndef STANDIN_SCENE_SERVICES_H
#define STANDIN_SCENE_SERVICES_H

#include <string>

class HostSession;

// The table served under that name for the session, or null when the name
// is not one of the scene services.
void *sceneService(HostSession &session, const std::string &name);

#endif
