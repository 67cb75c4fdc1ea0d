// Part of the host core's record/: the call record every service of a run writes to.
// The slots of the host's tables that the plug-in must never call. Each one
// holds a function that records a contract violation naming the slot and
// answers a harmless value, so a call through a wrong slot fails the
// scenario instead of crashing the stand-in.
#ifndef STANDIN_TRAP_SLOTS_H
#define STANDIN_TRAP_SLOTS_H

#include "abi/panel_api.h"
#include "abi/host_api.h"

void installTrapSlots(CommandChannel &table);
void installTrapSlots(HostMessages &table);
void installTrapSlots(HostInterfaceInfo &table);
void installTrapSlots(HostItemInfo &table);
void installTrapSlots(HostObjectInfo &table);
void installTrapSlots(PanelServices &table);
void installTrapSlots(PanelDrawFuncs &table);
void installTrapSlots(FormServices &table);

#endif
