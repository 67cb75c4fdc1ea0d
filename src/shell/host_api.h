// The host's plug-in interface as this module uses it: the module descriptor,
// the global lookup, the command channel and the scene services. The stand-in
// host includes this header too, so both sides agree on every record.
#ifndef VACUIZE_SHELL_HOST_API_H
#define VACUIZE_SHELL_HOST_API_H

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

// Returns the service table registered under the name, or null.
typedef void *(*GlobalLookup)(const char *serviceName, int useMode);

typedef int (*ActivateFunction)(int32_t version, GlobalLookup globalLookup,
                                void *local, void *serverData);

struct ServerTag {
    const char *tagText;
    uint32_t tagCode;
};

struct ServerRecord {
    const char *hostClass;
    const char *serverName;
    ActivateFunction activateFunction;
    const ServerTag *tagList;
};

struct ModuleDescriptor {
    uint32_t syncWord;
    uint32_t interfaceVersion;
    uint32_t machineCode;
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

// The third activation argument of a LayoutGeneric server.
struct CommandChannel {
    void *data;
    int (*evaluate)(void *data, const char *command);
};

// "Info Messages 2"
struct HostMessages {
    void (*error)(const char *line1, const char *line2);
    int (*yesNo)(const char *title, const char *line1, const char *line2);
};

// "LW Interface Info 3"
struct HostInterfaceInfo {
    // Live list of the selected items, in selection order, ended by 0.
    // The host keeps it current: read it anew at each use.
    const ItemId *selectedItems;
};

// "LW Item Info 3"
struct HostItemInfo {
    ItemId (*first)(int32_t type, ItemId none);
    ItemId (*next)(ItemId item);
    ItemId (*firstChild)(ItemId item);
    ItemId (*nextChild)(ItemId parent, ItemId child);
    ItemId (*parent)(ItemId item);
    int32_t (*type)(ItemId item);
    const char *(*name)(ItemId item);
    const char *(*getTag)(ItemId item, int32_t index);
    void (*setTag)(ItemId item, int32_t index, const char *text);
    const char *(*server)(ItemId item, const char *className, int32_t index);
};

// "LW Bone Info 3": looked up and kept, never called.
struct HostBoneInfo;

enum ShadowBits : uint32_t {
    SHADOW_SELF = 1u,
    SHADOW_CAST = 2u,
    SHADOW_RECEIVE = 4u,
};

// "LW Object Info 4"
struct HostObjectInfo {
    const char *(*fileName)(ItemId item);
    int32_t (*pointCount)(ItemId item);
    int32_t (*polygonCount)(ItemId item);
    uint32_t (*shadowOptions)(ItemId item);
};

}  // extern "C"

#endif
