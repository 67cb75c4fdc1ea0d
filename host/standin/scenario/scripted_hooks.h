// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// The scripted host of a scenario activation: the services it withholds,
// its answers to yes/no questions, the channel it gives and how it reacts to
// commands.
#ifndef STANDIN_SCRIPTED_HOOKS_H
#define STANDIN_SCRIPTED_HOOKS_H

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "session/session_hooks.h"

// Once a command with this text has been carried out, the selection becomes
// these items (as when the host moves another item to the head of the list).
struct CommandReaction {
    std::string after;
    std::vector<ItemId> selection;
};

class ScriptedHooks : public SessionHooks {
public:
    // Service names the global lookup answers with null.
    std::set<std::string> withheldServices;
    // Answers to yes/no questions, taken in order; yes once used up.
    std::deque<bool> answers;
    ChannelGiven channel = ChannelGiven::Whole;
    // Selection changes the host makes after given commands, in order.
    std::vector<CommandReaction> reactions;

    bool withholds(const std::string &service) const override { return withheldServices.count(service) > 0; }
    bool answersYes() override;
    ChannelGiven channelGiven() const override { return channel; }
    void commandCarriedOut(HostSession &session, const std::string &shownText) override;
};

#endif
