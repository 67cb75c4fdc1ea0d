// The module's entry points as the host sees them.
#ifndef VACUIZE_SHELL_ACTIVATION_H
#define VACUIZE_SHELL_ACTIVATION_H

#include <stdint.h>

#include "abi/host_api.h"

#if defined(_WIN32)
#define VACUIZE_EXPORT __declspec(dllexport)
#else
#define VACUIZE_EXPORT __attribute__((visibility("default")))
#endif

enum : int {
    ACTIVATION_DONE = 0,
    ACTIVATION_BAD_VERSION = 1,
    ACTIVATION_MISSING_SERVICE = 2,
    GENERIC_INTERFACE_VERSION = 2,
};

extern "C" {

extern VACUIZE_EXPORT ModuleDescriptor _mod_descrip;

void *moduleStartup(void);
void moduleShutdown(void *serverData);
// Defined by the activation (run/activation.cpp), the plug-in's top layer:
// the descriptor names it without including anything above shell/.
int ActivateGeneric(int32_t version, GlobalLookup globalLookup, void *local, void *serverData);

}  // extern "C"

#endif
