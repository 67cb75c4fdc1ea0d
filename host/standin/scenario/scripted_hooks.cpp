// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/scripted_hooks.h"

#include "session/session.h"

bool ScriptedHooks::answersYes() {
    if (answers.empty()) return true;
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

void ScriptedHooks::commandCarriedOut(HostSession &session, const std::string &shownText) {
    for (const CommandReaction &reaction : reactions) {
        if (reaction.after == shownText) session.scene.setSelection(reaction.selection);
    }
}
