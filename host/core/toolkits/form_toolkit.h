// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The form service ("LWXPanel"): forms built from a control table, a data
// description and hint words, preloaded, run modally and read back.
#ifndef STANDIN_FORM_TOOLKIT_H
#define STANDIN_FORM_TOOLKIT_H

#include "toolkits/toolkit_state.h"

void installFormTable(ToolkitTables &tables);

#endif
