// Part of the stand-in host's user/: the scripted user who answers forms and panels.
#include "user/scripted_user.h"

void ScriptedUser::begin(const PanelScript &activationScript) {
    script = activationScript;
    panelCreates = 0;
    controlCreates = 0;
    polls = 0;
    nextFormAction = 0;
    aboutKeys = script.modalKeys;
    scenarioErrors.clear();
}
