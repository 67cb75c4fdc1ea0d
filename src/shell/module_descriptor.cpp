// The record the host reads from the library: start-up, shut-down and the
// one LayoutGeneric server.
#include "shell/activation.h"
#include "abi/plugin_identity.h"

static const ServerTag vacuizeTags[] = {
    {VACUIZE_USER_NAME, SERVER_TAG_USER_NAME},
    {VACUIZE_BUTTON_NAME, SERVER_TAG_BUTTON_NAME},
    {nullptr, 0},
};

static const ServerRecord serverTable[] = {
    {VACUIZE_SERVER_CLASS, VACUIZE_SERVER_NAME, ActivateGeneric, vacuizeTags},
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
