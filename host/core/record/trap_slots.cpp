// Part of the host core's record/: the call record every service of a run writes to.
#include "record/trap_slots.h"

#include <string>

#include "record/call_record.h"

namespace {

// Shared body of the trap slots: records the violation on the active run's record, then hands back
// a default value. Result is spelled out at each call because the arguments give the compiler
// nothing to deduce it from, and it becomes the lambda's return type. A call to execute records
// "call through the unused slot execute of the command channel".
template <typename Result>
Result trapped(const char *service, const char *slot) {
    // With no run active there is nowhere to record, so the call just answers.
    if (CallRecord *record = activeRecord())
        record->violation(std::string("call through the unused slot ") + slot + " of " + service);
    // Gives 0 for numbers, null for pointers, and is also valid for void, so one template serves
    // slots with and without a result.
    return Result();
}

// At namespace scope so that the lambdas can name them without a capture; a capturing lambda would
// not convert to a plain function pointer.
const char channel[] = "the command channel";
const char drawing[] = "the drawing functions";

}  // namespace

// Each overload sets just the slots it names and leaves the rest of its table alone. It overwrites
// what those slots held, so a real service meant for one of them must be installed afterwards.
void installTrapSlots(CommandChannel &table) {
    table.saveScene = [](const char *) { return trapped<int>(channel, "save scene"); };
    table.loadScene = [](const char *, const char *) { return trapped<int>(channel, "load scene"); };
    table.lookup = [](void *, const char *) { return trapped<int>(channel, "look up command"); };
    table.execute = [](void *, int, int, const void *, void *) { return trapped<int>(channel, "execute"); };
}

void installTrapSlots(HostMessages &table) {
    table.info = [](const char *, const char *) { trapped<void>(HostMessages::serviceName, "info"); };
    table.warning = [](const char *, const char *) { trapped<void>(HostMessages::serviceName, "warning"); };
    table.okCancel = [](const char *, const char *, const char *) {
        return trapped<int>(HostMessages::serviceName, "ok/cancel");
    };
    table.yesNoCancel = [](const char *, const char *, const char *) {
        return trapped<int>(HostMessages::serviceName, "yes/no/cancel");
    };
    table.yesNoAll = [](const char *, const char *, const char *) {
        return trapped<int>(HostMessages::serviceName, "yes/no/all");
    };
}

void installTrapSlots(HostInterfaceInfo &table) {
    table.itemFlags = [](ItemId) { return trapped<uint32_t>(HostInterfaceInfo::serviceName, "item flags"); };
    // The two output doubles are not written: the caller goes on with whatever they held before
    // the call.
    table.schematicPosition = [](ItemId, double *, double *) {
        trapped<void>(HostInterfaceInfo::serviceName, "schematic position");
    };
    table.itemVisibility = [](ItemId) { return trapped<int>(HostInterfaceInfo::serviceName, "item visibility"); };
    table.itemColour = [](ItemId) { return trapped<int>(HostInterfaceInfo::serviceName, "item colour"); };
}

void installTrapSlots(HostItemInfo &table) {
    table.target = [](ItemId) { return trapped<ItemId>(HostItemInfo::serviceName, "target"); };
    table.goal = [](ItemId) { return trapped<ItemId>(HostItemInfo::serviceName, "goal"); };
    // The output double stays untouched here, as do the two of limits and the output integer of
    // controller below.
    table.parameter = [](ItemId, int32_t, double, double *) {
        trapped<void>(HostItemInfo::serviceName, "parameter");
    };
    table.limits = [](ItemId, int32_t, double *, double *) {
        return trapped<uint32_t>(HostItemInfo::serviceName, "limits");
    };
    table.channelGroup = [](ItemId) { return trapped<void *>(HostItemInfo::serviceName, "channel group"); };
    table.serverFlags = [](ItemId, const char *, int32_t) {
        return trapped<uint32_t>(HostItemInfo::serviceName, "server flags");
    };
    table.controller = [](ItemId, int32_t, int32_t *) { trapped<void>(HostItemInfo::serviceName, "controller"); };
}

void installTrapSlots(HostObjectInfo &table) {
    table.dissolve = [](ItemId, double) { return trapped<double>(HostObjectInfo::serviceName, "dissolve"); };
}

void installTrapSlots(PanelServices &table) {
    table.draw = [](PanelId, int) { trapped<void>(PanelServices::serviceName, "draw"); };
    // Answers null whichever control is passed in.
    table.nextControl = [](PanelId, PanelControl *) {
        return trapped<PanelControl *>(PanelServices::serviceName, "next control");
    };
}

// One violation is recorded per call, so a plug-in that draws ten pixels through palettePixel adds
// ten entries to the record's violations.
void installTrapSlots(PanelDrawFuncs &table) {
    table.palettePixel = [](PanelId, int, int, int) { trapped<void>(drawing, "pixel"); };
    table.paletteLine = [](PanelId, int, int, int, int, int) { trapped<void>(drawing, "line"); };
    table.paletteBox = [](PanelId, int, int, int, int, int) { trapped<void>(drawing, "box"); };
    table.drawBorder = [](PanelId, int, int, int, int, int) { trapped<void>(drawing, "border"); };
}

void installTrapSlots(FormServices &table) {
    // Answers null even after a setData call, whose pointer is dropped.
    table.getData = [](FormId, uint32_t) { return trapped<void *>(FormServices::serviceName, "get data"); };
    table.setData = [](FormId, uint32_t, void *) { trapped<void>(FormServices::serviceName, "set data"); };
    table.viewInstance = [](FormId, void *) { trapped<void>(FormServices::serviceName, "view instance"); };
    table.viewRefresh = [](FormId) { trapped<void>(FormServices::serviceName, "view refresh"); };
    table.openForm = [](FormId) { return trapped<int>(FormServices::serviceName, "open"); };
}
