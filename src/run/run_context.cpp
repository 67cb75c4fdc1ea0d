// The activation's state: its services, looked up once, and the first checks.
#include "run/run_context.h"

// Lets onAboutButton, which is handed no user data, reach the running activation; null outside a
// context's lifetime.
RunContext *activeRunContext = nullptr;

RunContext::RunContext(GlobalLookup globalLookup, CommandChannel *commandChannel)
    : resultCode(0),
      formOk(1),
      cancelled(0),
      globalLookup(globalLookup),
      commandChannel(commandChannel),
      messages(nullptr),
      interfaceInfo(nullptr),
      itemInfo(nullptr),
      boneInfo(nullptr),
      objectInfo(nullptr),
      panelServices(nullptr),
      firstSelectedType(-1),
      formService(nullptr),
      formPanel(nullptr),
      selection(),
      progress(globalLookup, 0),
      unchangedObjects(0),
      convertedObjects(0),
      itemsRemoved(0),
      namePrefix(),
      nameSuffix() {
    // A service that is not found stays null without a report, so hasRequiredServices has to be
    // asked before the later steps use them.
    messages = lookupService<HostMessages>(globalLookup);
    interfaceInfo = lookupService<HostInterfaceInfo>(globalLookup);
    itemInfo = lookupService<HostItemInfo>(globalLookup);
    boneInfo = lookupService<HostBoneInfo>(globalLookup);
    objectInfo = lookupService<HostObjectInfo>(globalLookup);
    panelServices = lookupService<PanelServices>(globalLookup);
    ItemId first = firstSelectedItem();
    // Stays -1 when nothing is selected or the item service is absent.
    if (first && itemInfo) firstSelectedType = itemInfo->type(first);
    activeRunContext = this;
}

RunContext::~RunContext() {
    releaseOptionsForm(*this);
    activeRunContext = nullptr;
}

// The panel service is not demanded here: without it, openPanel reports the error and the
// conversion stops there.
bool RunContext::hasRequiredServices() const {
    return messages && interfaceInfo && itemInfo && objectInfo && commandChannel &&
           commandChannel->evaluate;
}

// Reads the host's list anew on each call, which removeMorphMixer relies on after SelectItem; an
// empty list gives its null terminator.
ItemId RunContext::firstSelectedItem() const {
    if (!interfaceInfo || !interfaceInfo->selectedItems) return nullptr;
    return interfaceInfo->selectedItems[0];
}

bool RunContext::checkSelection() {
    const char *problem = nullptr;
    // Tested first, because an empty selection also leaves the type at -1 and would get the other
    // message. Only the first item's type is checked.
    if (!firstSelectedItem()) {
        problem = "Vacuize Error: At least one object must be selected";
    } else if (firstSelectedType != ITEM_OBJECT) {
        problem = "Vacuize Error: Vacuize only works on objects";
    }
    if (!problem) return true;
    messages->error(problem, nullptr);
    return false;
}

// Callers can pass a join result straight in, null included; the channel itself was checked by
// hasRequiredServices.
void RunContext::sendCommand(const char *command) {
    // A text that could not be formatted whole is not sent at all.
    if (command) commandChannel->evaluate(commandChannel->data, command);
}
