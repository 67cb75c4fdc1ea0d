// Modules that a host must refuse, built to check the stand-in's loader on
// real files: one with the wrong sync word, one without our server.
#include "shell/host_api.h"
#include "shell/plugin_identity.h"

static void *startup() { return reinterpret_cast<void *>(4); }
static void shutdown(void *) {}
static int activate(int32_t, GlobalLookup, void *, void *) { return 0; }

static const ServerRecord servers[] = {
#ifndef BROKEN_WITHOUT_SERVER
    {VACUIZE_SERVER_CLASS, VACUIZE_SERVER_NAME, activate, nullptr},
#else
    {"ImageFilterHandler", VACUIZE_SERVER_NAME, activate, nullptr},
#endif
    {nullptr, nullptr, nullptr, nullptr},
};

#ifdef BROKEN_SYNC_WORD
static const uint32_t syncWord = 0x19941204u;
#else
static const uint32_t syncWord = MODULE_SYNC_WORD;
#endif

extern "C" {
__attribute__((visibility("default"))) ModuleDescriptor _mod_descrip = {
    syncWord, MODULE_INTERFACE_VERSION, MODULE_MACHINE_CODE, startup, shutdown, servers};
}
