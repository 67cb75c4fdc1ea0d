// The record the host reads from the library: start-up, shut-down and the
// one LayoutGeneric server.
#include "shell/activation.h"

static const ServerTag vacuizeTags[] = {
    {"KX-R  Vacuize", SERVER_TAG_USER_NAME},
    {"Vacuize", SERVER_TAG_BUTTON_NAME},
    {nullptr, 0},
};

static const ServerRecord serverTable[] = {
    {"LayoutGeneric", "KX-R_Vacuize", ActivateGeneric, vacuizeTags},
    {nullptr, nullptr, nullptr, nullptr},
};

extern "C" {

VACUIZE_EXPORT ModuleDescriptor _mod_descrip = {
    MODULE_SYNC_WORD, MODULE_INTERFACE_VERSION, MODULE_MACHINE_CODE,
    moduleStartup,    moduleShutdown,           serverTable,
};

// The host only needs a non-null result; nothing is allocated.
void *moduleStartup(void) { return reinterpret_cast<void *>(static_cast<uintptr_t>(4)); }

void moduleShutdown(void *) {}

}  // extern "C"
