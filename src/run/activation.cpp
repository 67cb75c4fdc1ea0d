// The activation entry the module descriptor names: the steps in order.
#include "shell/activation.h"

#include "run/run_context.h"

extern "C" int ActivateGeneric(int32_t version, GlobalLookup globalLookup, void *local, void *) {
    if (version != GENERIC_INTERFACE_VERSION) return ACTIVATION_BAD_VERSION;
    RunContext context(globalLookup, static_cast<CommandChannel *>(local));
    // Without these the run cannot even report a problem.
    if (!context.hasRequiredServices()) return ACTIVATION_MISSING_SERVICE;
    if (!context.checkSelection()) return ACTIVATION_DONE;
    if (!context.runOptionsForm()) return context.resultCode;
    context.readFormValues();
    context.convertSelection();
    return ACTIVATION_DONE;
}
