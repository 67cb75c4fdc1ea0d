// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The picture of a form as the user leaves it.
#ifndef STANDIN_FORM_PICTURE_H
#define STANDIN_FORM_PICTURE_H

#include "toolkits/toolkit_state.h"

void drawForm(ToolkitState &state, FormRecord &form);

#endif
