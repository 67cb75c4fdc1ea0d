// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/host_activation.h"

#include <string>

#include "session/commands.h"
#include "session/session.h"

// Surrounds one call of a plug-in's activation function with the session state it needs. The scope
// remembers the session that was active, puts its own in place and builds the command channel;
// leaving it undoes this, so scopes can nest. runActivation calls finish for the result line,
// while an exception skips that line but still ends the activation.
ActivationScope::ActivationScope(HostSession &session, int version)
    : session_(session), previous_(activeSession()), channel_(makeCommandChannel(session)) {
    setActiveSession(&session);
    session.line(LineKind::Activate, [&] { return "version " + std::to_string(version); });
    if (channelGiven() == ChannelGiven::WithoutEvaluate) channel_.evaluate = nullptr;
    session.activationRunning = true;
}

ActivationScope::~ActivationScope() {
    end();
    setActiveSession(previous_);
}

// Points into the scope itself, so it must not be used after the scope is gone.
CommandChannel *ActivationScope::channel() {
    return channelGiven() == ChannelGiven::None ? nullptr : &channel_;
}

ChannelGiven ActivationScope::channelGiven() const {
    return session_.hooks ? session_.hooks->channelGiven() : ChannelGiven::Whole;
}

// Runs once: after finish, the destructor's call does nothing.
void ActivationScope::end() {
    if (ended_) return;
    ended_ = true;
    session_.activationRunning = false;
    session_.panels.endActivation();
}

void ActivationScope::finish(int result) {
    end();
    session_.line(LineKind::Activate, [&] { return "result " + std::to_string(result); });
}

int runActivation(HostSession &session, ActivateFunction activate, int version, void *serverData) {
    ActivationScope scope(session, version);
    int result = activate(version, hostGlobalLookup, scope.channel(), serverData);
    scope.finish(result);
    return result;
}

int activateInProcess(HostSession &session, ActivateFunction activate, int version) {
    return runActivation(session, activate, version, nullptr);
}
