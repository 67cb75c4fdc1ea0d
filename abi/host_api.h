// The host's plug-in interface: the module descriptor, the global lookup, the
// command channel and the scene services, laid out field by field as the host
// lays them out (32-bit Windows and 64-bit). The stand-in host compiles
// against this header too, so it is the contract of both sides.
//
// Every table is declared from its first field up to at least the last field
// the plug-in uses; fields the plug-in never calls are declared with their
// real types so that every later field lands where the host puts it. The
// offset checks at the end fail the build if one moves.
//
// Common rules of every service table:
// - A table is only called while the host is inside an activation call.
// - Texts the host returns belong to the host and stay valid only until the
//   next call to the same service: use them at once, keep no reference.
// - A null text means "none".
#ifndef VACUIZE_SHELL_HOST_API_H
#define VACUIZE_SHELL_HOST_API_H

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Opaque, pointer-sized scene item handle; 0 means none and ends lists.
typedef void *ItemId;

enum ItemType : int32_t {
    ITEM_OBJECT = 0,
    ITEM_LIGHT = 1,
    ITEM_CAMERA = 2,
    ITEM_BONE = 3,
};

// Returns the service table registered under the name, or null when the host
// does not offer it. Mode is always 0. Tables are never released.
typedef void *(*GlobalLookup)(const char *serviceName, int useMode);

typedef int (*ActivateFunction)(int32_t version, GlobalLookup globalLookup,
                                void *local, void *serverData);

// One entry of a server's tag list; the list ends with a null text and code 0.
struct ServerTag {
    const char *tagText;
    uint32_t tagCode;
};

// One server of the module; the list ends with an all-null record.
struct ServerRecord {
    const char *hostClass;
    const char *serverName;
    ActivateFunction activateFunction;
    const ServerTag *tagList;
};

// Exported as the data symbol _mod_descrip.
struct ModuleDescriptor {
    uint32_t syncWord;
    uint32_t interfaceVersion;
    uint32_t machineCode;
    // Called once after loading; its result is handed back to shutdown.
    void *(*startupFunction)(void);
    void (*shutdownFunction)(void *serverData);
    const ServerRecord *serverTable;
};

enum : uint32_t {
    MODULE_SYNC_WORD = 0x04121994u,
    MODULE_INTERFACE_VERSION = 3u,
    MODULE_MACHINE_CODE = 0x300u,
    SERVER_TAG_USER_NAME = 0x00000409u,
    SERVER_TAG_BUTTON_NAME = 0x00010409u,
};

// The third activation argument of a LayoutGeneric server. Valid only for
// the length of the activation call.
struct CommandChannel {
    int (*saveScene)(const char *file);                   // not used
    int (*loadScene)(const char *file, const char *name);  // not used
    // Handed back to every channel call; the host checks it.
    void *data;
    int (*lookup)(void *data, const char *name);  // not used
    int (*execute)(void *data, int code, int argc, const void *argv, void *result);  // not used
    // Runs one command text; 1 done, 0 failed. The command has taken effect
    // when it returns.
    int (*evaluate)(void *data, const char *command);
};

enum : int { MESSAGE_ANSWER_YES = 1 };

// "Info Messages 2": every call takes texts; a second line may be null.
struct HostMessages {
    static constexpr const char *serviceName = "Info Messages 2";
    void (*info)(const char *line1, const char *line2);     // not used
    void (*error)(const char *line1, const char *line2);
    void (*warning)(const char *line1, const char *line2);  // not used
    int (*okCancel)(const char *title, const char *line1, const char *line2);  // not used
    // MESSAGE_ANSWER_YES or 0 for no.
    int (*yesNo)(const char *title, const char *line1, const char *line2);
    int (*yesNoCancel)(const char *title, const char *line1, const char *line2);  // not used
    int (*yesNoAll)(const char *title, const char *line1, const char *line2);     // not used
};

// "LW Interface Info 3": a record of data and functions.
struct HostInterfaceInfo {
    static constexpr const char *serviceName = "LW Interface Info 3";
    double currentTime;  // not used
    // Live list of the selected items in selection order, ended by 0. The
    // host may move it at any selection change: read the field anew at each
    // use and never keep the pointer.
    const ItemId *selectedItems;
    uint32_t (*itemFlags)(ItemId item);  // not used
    int32_t previewStart;                // not used
    int32_t previewEnd;                  // not used
    int32_t previewStep;                 // not used
    int32_t dynamicUpdate;               // not used
    void (*schematicPosition)(ItemId item, double *x, double *y);  // not used
    int (*itemVisibility)(ItemId item);  // not used
    uint32_t displayFlags;               // not used
    uint32_t generalFlags;               // not used
    uint32_t boxThreshold;               // not used
    int (*itemColour)(ItemId item);      // not used
    int32_t alertLevel;                  // not used
};

// "LW Item Info 3": asking about an ID the host never gave out, or about a
// removed item, is undefined.
struct HostItemInfo {
    static constexpr const char *serviceName = "LW Item Info 3";
    // The first item of the type, or 0; boneObject is 0 except for bones,
    // where it names the object whose bones are listed.
    ItemId (*first)(int32_t type, ItemId boneObject);
    // The next item of the same type, or 0.
    ItemId (*next)(ItemId item);
    // The first child, or 0.
    ItemId (*firstChild)(ItemId parent);
    // The child after previousChild, or 0 past the last.
    ItemId (*nextChild)(ItemId parent, ItemId previousChild);
    // The parent, or 0 at the top level.
    ItemId (*parent)(ItemId item);
    ItemId (*target)(ItemId item);  // not used
    ItemId (*goal)(ItemId item);    // not used
    int32_t (*type)(ItemId item);
    // The item's name: host-owned, valid until the next call.
    const char *(*name)(ItemId item);
    void (*parameter)(ItemId item, int32_t param, double time, double vector[3]);  // not used
    uint32_t (*limits)(ItemId item, int32_t param, double minimum[3], double maximum[3]);  // not used
    // Tag index counts from 1; null past the last tag. Host-owned text.
    const char *(*getTag)(ItemId item, int32_t index);
    // Index 0 adds a tag, index n replaces tag n. The host copies the text.
    void (*setTag)(ItemId item, int32_t index, const char *text);
    void *(*channelGroup)(ItemId item);  // not used
    // The index-th server of the class, counting from 1; null past the last.
    const char *(*server)(ItemId item, const char *className, int32_t index);
    uint32_t (*serverFlags)(ItemId item, const char *className, int32_t index);  // not used
    void (*controller)(ItemId item, int32_t param, int32_t type[3]);  // not used
};

// "LW Bone Info 3": looked up and kept, never called.
struct HostBoneInfo {
    static constexpr const char *serviceName = "LW Bone Info 3";
};

enum ShadowBits : uint32_t {
    SHADOW_SELF = 1u,
    SHADOW_CAST = 2u,
    SHADOW_RECEIVE = 4u,
};

// "LW Object Info 4": every call takes an object's ID.
struct HostObjectInfo {
    static constexpr const char *serviceName = "LW Object Info 4";
    // The full path of the object's file; null (or empty) when it has none.
    // Host-owned, valid until the next call.
    const char *(*fileName)(ItemId item);
    int32_t (*pointCount)(ItemId item);
    int32_t (*polygonCount)(ItemId item);
    // ShadowBits.
    uint32_t (*shadowOptions)(ItemId item);
    double (*dissolve)(ItemId item, double time);  // not used
};

}  // extern "C"

// Looks a service up under the name its table declares; null when missing.
template <class Service>
Service *lookupService(GlobalLookup globalLookup) {
    return static_cast<Service *>(globalLookup(Service::serviceName, 0));
}

// ---- Layout checks: the host's offsets, 32-bit Windows or 64-bit --------

#define HOST_ABI_OFFSET(record, field, i686, x64)                      \
    static_assert(offsetof(record, field) == (sizeof(void *) == 4 ? (i686) : (x64)), \
                  #record "." #field " is not where the host puts it")
#define HOST_ABI_SIZE(record, i686, x64)                                \
    static_assert(sizeof(record) == (sizeof(void *) == 4 ? (i686) : (x64)), \
                  #record " does not have the host's size")

static_assert(sizeof(void *) == 4 || sizeof(void *) == 8, "a 32-bit or 64-bit target");

HOST_ABI_OFFSET(ServerTag, tagCode, 4, 8);
HOST_ABI_SIZE(ServerTag, 8, 16);
HOST_ABI_OFFSET(ServerRecord, serverName, 4, 8);
HOST_ABI_OFFSET(ServerRecord, activateFunction, 8, 16);
HOST_ABI_OFFSET(ServerRecord, tagList, 12, 24);
HOST_ABI_SIZE(ServerRecord, 16, 32);
HOST_ABI_OFFSET(ModuleDescriptor, interfaceVersion, 4, 4);
HOST_ABI_OFFSET(ModuleDescriptor, machineCode, 8, 8);
HOST_ABI_OFFSET(ModuleDescriptor, startupFunction, 12, 16);
HOST_ABI_OFFSET(ModuleDescriptor, shutdownFunction, 16, 24);
HOST_ABI_OFFSET(ModuleDescriptor, serverTable, 20, 32);
HOST_ABI_SIZE(ModuleDescriptor, 24, 40);

HOST_ABI_OFFSET(CommandChannel, data, 8, 16);
HOST_ABI_OFFSET(CommandChannel, evaluate, 20, 40);
HOST_ABI_SIZE(CommandChannel, 24, 48);

HOST_ABI_OFFSET(HostMessages, error, 4, 8);
HOST_ABI_OFFSET(HostMessages, yesNo, 16, 32);
HOST_ABI_SIZE(HostMessages, 28, 56);

HOST_ABI_OFFSET(HostInterfaceInfo, selectedItems, 8, 8);
HOST_ABI_OFFSET(HostInterfaceInfo, itemFlags, 12, 16);
HOST_ABI_OFFSET(HostInterfaceInfo, previewStart, 16, 24);
HOST_ABI_OFFSET(HostInterfaceInfo, schematicPosition, 32, 40);
HOST_ABI_OFFSET(HostInterfaceInfo, itemVisibility, 36, 48);
HOST_ABI_OFFSET(HostInterfaceInfo, displayFlags, 40, 56);
HOST_ABI_OFFSET(HostInterfaceInfo, itemColour, 52, 72);
HOST_ABI_OFFSET(HostInterfaceInfo, alertLevel, 56, 80);
HOST_ABI_SIZE(HostInterfaceInfo, 64, 88);

HOST_ABI_OFFSET(HostItemInfo, first, 0, 0);
HOST_ABI_OFFSET(HostItemInfo, next, 4, 8);
HOST_ABI_OFFSET(HostItemInfo, firstChild, 8, 16);
HOST_ABI_OFFSET(HostItemInfo, nextChild, 12, 24);
HOST_ABI_OFFSET(HostItemInfo, parent, 16, 32);
HOST_ABI_OFFSET(HostItemInfo, type, 28, 56);
HOST_ABI_OFFSET(HostItemInfo, name, 32, 64);
HOST_ABI_OFFSET(HostItemInfo, getTag, 44, 88);
HOST_ABI_OFFSET(HostItemInfo, setTag, 48, 96);
HOST_ABI_OFFSET(HostItemInfo, server, 56, 112);
HOST_ABI_OFFSET(HostItemInfo, controller, 64, 128);
HOST_ABI_SIZE(HostItemInfo, 68, 136);

HOST_ABI_OFFSET(HostObjectInfo, fileName, 0, 0);
HOST_ABI_OFFSET(HostObjectInfo, pointCount, 4, 8);
HOST_ABI_OFFSET(HostObjectInfo, polygonCount, 8, 16);
HOST_ABI_OFFSET(HostObjectInfo, shadowOptions, 12, 24);
HOST_ABI_OFFSET(HostObjectInfo, dissolve, 16, 32);

#endif
