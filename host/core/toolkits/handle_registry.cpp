// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/handle_registry.h"

#include <unordered_map>

RecentHandles recentHandles;

namespace {

// A map's entries never move, so one kept in recentHandles stays good
// until its handle is forgotten.
std::unordered_map<const void *, HandleEntry> &entries() {
    static std::unordered_map<const void *, HandleEntry> all;
    return all;
}

}  // namespace

void registerHandle(const void *handle, PanelRecord *panel) { entries()[handle].panel = panel; }
void registerHandle(const void *handle, ControlRecord *control) { entries()[handle].control = control; }
void registerHandle(const void *handle, FormRecord *form) { entries()[handle].form = form; }

void forgetHandle(const void *handle) {
    std::size_t slot = RecentHandles::slotOf(handle);
    if (handle == recentHandles.handle[slot]) {
        recentHandles.handle[slot] = nullptr;
        recentHandles.entry[slot] = nullptr;
    }
    entries().erase(handle);
}

const HandleEntry *lookUpHandle(const void *handle) {
    auto found = entries().find(handle);
    if (found == entries().end()) return nullptr;
    std::size_t slot = RecentHandles::slotOf(handle);
    recentHandles.handle[slot] = handle;
    recentHandles.entry[slot] = &found->second;
    return &found->second;
}
