// The state of one activation: the host services, the options form, the
// captured selection and the progress panel.
#ifndef VACUIZE_SHELL_RUN_CONTEXT_H
#define VACUIZE_SHELL_RUN_CONTEXT_H

#include <stdint.h>

#include "common/ptr_array.h"
#include "panels/panel_api.h"
#include "panels/progress_panel.h"
#include "shell/host_api.h"

class CommandText;
class ItemNode;

class RunContext {
public:
    RunContext(GlobalLookup globalLookup, CommandChannel *commandChannel);
    ~RunContext();
    RunContext(const RunContext &) = delete;
    RunContext &operator=(const RunContext &) = delete;

    // The services that construction, the check and the run call unchecked.
    bool hasRequiredServices() const;

    bool checkSelection();

    // Options form.
    bool runOptionsForm();
    bool readFormValues();

    // Conversion run.
    void convertSelection();
    void captureSelection();
    void restoreSelection();
    void convertNode(ItemNode *node);

    int32_t resultCode;
    uint8_t formOk;
    uint8_t cancelled;
    GlobalLookup globalLookup;
    CommandChannel *commandChannel;
    HostMessages *messages;
    HostInterfaceInfo *interfaceInfo;
    HostItemInfo *itemInfo;
    HostBoneInfo *boneInfo;
    HostObjectInfo *objectInfo;
    PanelServices *panelServices;
    int32_t firstSelectedType;

    FormServices *formService;
    FormId formPanel;

    PtrArray selection;
    ProgressPanel progress;
    // Objects of this run left untouched because a text could not be had.
    uint32_t unchangedObjects;
    // Set once a command of this run has removed items (ClearAllBones).
    uint8_t itemsRemoved;

private:
    void sendCommand(const char *command);
    ItemId firstSelectedItem() const;
    const char *itemName(ItemId item) const;
    // Converts one marked object; false when the user confirmed the abort.
    bool convertObject(ItemNode *node);
    // Raises the progress counter and shows the opening, the item's name
    // and "\"...".
    void showStatus(const char *opening, ItemId item);
    int32_t originalItemTagIndex(ItemId item);
    bool formatOriginalItemTag(CommandText &tag, int32_t hasGeometry, const char *fileName);
    bool formatReplaceWithNull(CommandText &replace, ItemId item, const char *fileName);
    void removeMorphMixer();
    void reportUnchangedObjects();
};

// The RunContext that is alive, or null between activations.
extern RunContext *activeRunContext;

#endif
