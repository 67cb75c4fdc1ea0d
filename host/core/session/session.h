// Part of the host core's session/: one run's state, the global lookup, and the scene services and commands over it.
// One run of the host: the scene, the record, the services over them and the
// scripted user. The host's C callbacks carry no context, so
// they reach the session that is running through activeSession().
#ifndef STANDIN_SESSION_H
#define STANDIN_SESSION_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/call_record.h"
#include "scene/returned_text.h"
#include "scene/scene.h"
#include "session/session_hooks.h"
#include "toolkits/panel_host.h"

// An error message the plug-in showed: its first line and, when it gave one,
// its second.
struct ShownMessage {
    std::string first;
    std::optional<std::string> second;
};

// The line observer, the activation flag and the violations are its record's
// (record/call_record.h), which the services below the session share.
class HostSession : public CallRecord {
public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    // The items the plug-in reads and its commands change; lives as long as
    // the session.
    Scene scene;
    // The texts the services last returned, each valid until its next call.
    ReturnedTexts returnedTexts;
    // The panel and form services, with their handles and pictures.
    PanelHost panels;
    // The messages shown, in order, as records: kept whether or not anyone
    // watches the lines, for callers that act on them.
    std::vector<ShownMessage> messages;
    // Called after each ReplaceWithNull the host carried out (not after a
    // rejected one, nor after any other command).
    std::function<void()> afterNulls;
    // A scripted host's differences; null: a plain host.
    SessionHooks *hooks = nullptr;

    // Host state that the "AutoConfirm" command switches.
    bool autoConfirm = false;
};

// The session whose module is loaded; null when none is. Setting it also
// sets the record and the toolkits the services reach from their callbacks.
// Inline: every host call asks it.
extern HostSession *loadedSession;
inline HostSession *activeSession() { return loadedSession; }
void setActiveSession(HostSession *session);

// The global lookup handed to every activation: serves the active session's
// tables and records each request.
void *hostGlobalLookup(const char *serviceName, int useMode);

#endif
