// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// Which record each handle the plug-in holds stands for. A call given a
// handle looks it up here once; a handle never given out finds nothing, and
// is reported rather than followed.
#ifndef STANDIN_HANDLE_REGISTRY_H
#define STANDIN_HANDLE_REGISTRY_H

#include "toolkits/toolkit_records.h"

void registerHandle(const void *handle, PanelRecord *panel);
void registerHandle(const void *handle, ControlRecord *control);
void registerHandle(const void *handle, FormRecord *form);
// Forgets a handle when its record goes away with its toolkits.
void forgetHandle(const void *handle);

// The record of a handle; null for one never given out or forgotten.
PanelRecord *registeredPanel(const void *handle);
ControlRecord *registeredControl(const void *handle);
FormRecord *registeredForm(const void *handle);

#endif
