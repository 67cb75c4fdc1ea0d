// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// Which record each handle the plug-in holds stands for. A call given a
// handle looks it up here once; a handle never given out finds nothing, and
// is reported rather than followed.
#ifndef STANDIN_HANDLE_REGISTRY_H
#define STANDIN_HANDLE_REGISTRY_H

#include <cstddef>
#include <cstdint>

#include "toolkits/toolkit_records.h"

// A handle is the address of its record's own memory, so handles of
// different kinds never collide.
struct HandleEntry {
    PanelRecord *panel = nullptr;
    ControlRecord *control = nullptr;
    FormRecord *form = nullptr;
};

void registerHandle(const void *handle, PanelRecord *panel);
void registerHandle(const void *handle, ControlRecord *control);
void registerHandle(const void *handle, FormRecord *form);
// Forgets a handle when its record goes away with its toolkits.
void forgetHandle(const void *handle);

// The entry of a handle; null for one never given out or forgotten.
const HandleEntry *lookUpHandle(const void *handle);

// The handles looked up lately and their entries, each in the slot its
// address picks: a run draws through the same panel and canvas thousands of
// times, one call after the other, so a look-up is mostly one compare.
struct RecentHandles {
    static constexpr std::size_t slotBits = 4;
    const void *handle[std::size_t(1) << slotBits] = {};  // null: the slot keeps none
    const HandleEntry *entry[std::size_t(1) << slotBits] = {};

    static std::size_t slotOf(const void *handle) {
        const std::uintptr_t spread = static_cast<std::uintptr_t>(0x9E3779B97F4A7C15ull);
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(handle) * spread) >>
                                        (8 * sizeof(std::uintptr_t) - slotBits));
    }
};
extern RecentHandles recentHandles;

inline const HandleEntry *handleEntry(const void *handle) {
    std::size_t slot = RecentHandles::slotOf(handle);
    if (handle && handle == recentHandles.handle[slot]) return recentHandles.entry[slot];
    return lookUpHandle(handle);
}

// The record of a handle; null for one never given out or forgotten.
inline PanelRecord *registeredPanel(const void *handle) {
    const HandleEntry *entry = handleEntry(handle);
    return entry ? entry->panel : nullptr;
}
inline ControlRecord *registeredControl(const void *handle) {
    const HandleEntry *entry = handleEntry(handle);
    return entry ? entry->control : nullptr;
}
inline FormRecord *registeredForm(const void *handle) {
    const HandleEntry *entry = handleEntry(handle);
    return entry ? entry->form : nullptr;
}

#endif
