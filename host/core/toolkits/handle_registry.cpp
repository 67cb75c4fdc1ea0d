// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/handle_registry.h"

#include <unordered_map>

namespace {

// A handle is the address of its record's own memory, so handles of
// different kinds never collide.
struct Entry {
    PanelRecord *panel = nullptr;
    ControlRecord *control = nullptr;
    FormRecord *form = nullptr;
};

std::unordered_map<const void *, Entry> &entries() {
    static std::unordered_map<const void *, Entry> all;
    return all;
}

const Entry *entryOf(const void *handle) {
    auto found = entries().find(handle);
    return found == entries().end() ? nullptr : &found->second;
}

}  // namespace

void registerHandle(const void *handle, PanelRecord *panel) { entries()[handle].panel = panel; }
void registerHandle(const void *handle, ControlRecord *control) { entries()[handle].control = control; }
void registerHandle(const void *handle, FormRecord *form) { entries()[handle].form = form; }
void forgetHandle(const void *handle) { entries().erase(handle); }

PanelRecord *registeredPanel(const void *handle) {
    const Entry *entry = entryOf(handle);
    return entry ? entry->panel : nullptr;
}

ControlRecord *registeredControl(const void *handle) {
    const Entry *entry = entryOf(handle);
    return entry ? entry->control : nullptr;
}

FormRecord *registeredForm(const void *handle) {
    const Entry *entry = entryOf(handle);
    return entry ? entry->form : nullptr;
}
