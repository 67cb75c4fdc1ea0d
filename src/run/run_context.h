// The state of one activation: the host services, the options form, the
// captured selection and the progress panel. It lives on the activation's
// stack and dies before the activation returns.
//
// It is the top layer of the plug-in: it uses options/, convert/ and
// panels/, and nothing below includes it. Its operations, one file each:
// - construction, the service check, checkSelection and sendCommand:
//   run/run_context.cpp;
// - runOptionsForm, readFormValues and the About button: run/options_step.cpp;
// - convertSelection, captureSelection and restoreSelection:
//   run/conversion_run.cpp;
// - convertNode and the per-object commands: run/item_conversion.cpp;
// - the activation entry that runs the steps: run/activation.cpp.
#ifndef VACUIZE_RUN_RUN_CONTEXT_H
#define VACUIZE_RUN_RUN_CONTEXT_H

#include <stdint.h>

#include "common/ptr_array.h"
#include "common/text_pieces.h"
#include "abi/panel_api.h"
#include "panels/progress_panel.h"
#include "abi/host_api.h"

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

    // What the activation returns when the form cannot run (an ActivateGeneric
    // result code); 0 otherwise.
    int32_t resultCode;
    // 0 once the form could not be created.
    uint8_t formOk;
    // 1 once the user cancelled the form.
    uint8_t cancelled;
    // The host's lookup, valid for the activation.
    GlobalLookup globalLookup;
    // The host's channel for command texts; owned by the host, valid for the
    // activation.
    CommandChannel *commandChannel;
    // The host's service tables, looked up at construction; null for a
    // service the host does not offer. Never released.
    HostMessages *messages;
    HostInterfaceInfo *interfaceInfo;
    HostItemInfo *itemInfo;
    HostBoneInfo *boneInfo;
    HostObjectInfo *objectInfo;
    PanelServices *panelServices;
    // The type of the first selected item at construction; -1 when nothing
    // was selected.
    int32_t firstSelectedType;

    // Looked up when the form is run; null before that or when missing.
    FormServices *formService;
    // The options form while it exists; owned here, destroyed with the
    // context; null when none.
    FormId formPanel;

    // The selection captured at the start of the run, in the host's order;
    // the IDs are the host's, the array is ours.
    PtrArray selection;
    // The run's progress panel, which owns its host panel.
    ProgressPanel progress;
    // Objects of this run left untouched for lack of memory (a text, or the
    // tree's nodes).
    uint32_t unchangedObjects;
    // Objects this run has replaced by nulls.
    uint32_t convertedObjects;
    // Set once a command of this run has removed items (ClearAllBones).
    uint8_t itemsRemoved;
    // The null names' prefix and suffix, cut as a form's text is, measured
    // once a run rather than once an object.
    TextPiece namePrefix;
    TextPiece nameSuffix;

private:
    void sendCommand(const char *command);
    ItemId firstSelectedItem() const;
    const char *itemName(ItemId item) const;
    // Converts one marked object; false when the user confirmed the abort.
    bool convertObject(ItemNode *node);
    // Raises the progress counter and shows the opening, the item's name
    // and "\"...".
    void showStatus(TextPiece opening, ItemId item);
    int32_t originalItemTagIndex(ItemId item);
    bool formatOriginalItemTag(CommandText &tag, int32_t hasGeometry, const char *fileName);
    bool formatReplaceWithNull(CommandText &replace, ItemId item, const char *fileName);
    void removeMorphMixer();
    void reportUnchangedObjects();
};

// The RunContext that is alive, or null between activations.
extern RunContext *activeRunContext;

// Destroys the form when one was created; the first step of the RunContext's
// destruction.
void releaseOptionsForm(RunContext &context);

#endif
