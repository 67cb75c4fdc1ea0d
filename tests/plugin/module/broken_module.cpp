// Modules that misbehave, built to check the stand-in on real files: two that
// a host must refuse (the wrong sync word, no server of ours) and two whose
// activation goes wrong (it dereferences null, or it never returns).
#include "abi/host_api.h"
#include "abi/plugin_identity.h"

static void *startup() { return reinterpret_cast<void *>(4); }
static void shutdown(void *) {}

#if defined(BROKEN_ACTIVATION_CRASHES)
static int activate(int32_t, GlobalLookup, void *, void *) {
    // volatile, so that the optimiser keeps the store it could prove undefined.
    volatile int *volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
#elif defined(BROKEN_ACTIVATION_HANGS)
static int activate(int32_t, GlobalLookup, void *, void *) {
    volatile bool forever = true;
    while (forever) {
    }
    return 0;
}
#else
static int activate(int32_t, GlobalLookup, void *, void *) { return 0; }
#endif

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
