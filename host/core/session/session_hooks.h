// Part of the host core's session/: one run's state, the global lookup, and the scene services and commands over it.
// What a scripted host does differently from a plain one. The session asks
// its hooks, when it has some; without them it gives every service and the
// whole command channel, answers every question yes and does nothing after
// a command.
#ifndef STANDIN_SESSION_HOOKS_H
#define STANDIN_SESSION_HOOKS_H

#include <string>

class HostSession;

// The command channel an activation is handed: the host's own, none at all,
// or one whose evaluate function is missing.
enum class ChannelGiven { Whole, None, WithoutEvaluate };

class SessionHooks {
public:
    virtual ~SessionHooks() = default;
    // True: the global lookup answers this service with nothing.
    virtual bool withholds(const std::string &service) const = 0;
    // The answer to the next yes/no question.
    virtual bool answersYes() = 0;
    virtual ChannelGiven channelGiven() const = 0;
    // Once a command has been carried out, with its text as the lines show it.
    virtual void commandCarriedOut(HostSession &session, const std::string &shownText) = 0;
};

#endif
