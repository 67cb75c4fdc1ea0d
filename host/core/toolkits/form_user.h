// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The scripted user inside a form's modal run.
#ifndef STANDIN_FORM_USER_H
#define STANDIN_FORM_USER_H

#include "toolkits/toolkit_state.h"

// Runs the user's form actions in order; 1 when the user accepted.
int runFormUser(ToolkitState &state, FormRecord &form);

#endif
