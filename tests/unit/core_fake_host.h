// A small recording host for the tests of the conversion, the tree, the
// progress panel and the activation: an in-memory scene behind the item,
// object and interface services, a command channel that keeps every command
// (and follows the selection commands), messages with scripted answers,
// classic panels with one canvas, and a form with a scripted result.
#ifndef VACUIZE_TESTS_CORE_FAKE_HOST_H
#define VACUIZE_TESTS_CORE_FAKE_HOST_H

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/memory.h"
#include "failing_allocations.h"
#include "panels/panel_api.h"
#include "shell/host_api.h"

// Formats an item ID the way the commands carry it.
inline std::string hexId(ItemId id) {
    // A 64-bit ID takes at most 16 hexadecimal digits and the closing zero. There is no 0x prefix;
    // idFromHex reads the same form back.
    char text[32];
    snprintf(text, sizeof text, "%" PRIxPTR, reinterpret_cast<uintptr_t>(id));
    return text;
}

// The service tables hold plain function pointers, so their static functions find the host through
// current(). Only one host should therefore live at a time: a second one takes over the pointer,
// and the end of either clears it. Tests set the public fields to script behaviour and read the
// record lists afterwards.
struct CoreFakeHost {
    // With hasName or hasFileName false the service returns null for that string. The name itself
    // stays in use for the records.
    struct Item {
        ItemId id;
        int32_t type;
        ItemId parent;
        std::string name;
        bool hasName = true;
        std::string fileName;
        bool hasFileName = true;
        int32_t points = 8;
        int32_t polygons = 6;
        uint32_t shadows = 0;
        std::vector<std::string> tags;
        std::vector<std::string> displacementServers;
    };

    // The tables are filled by position, so the functions must stand in the order of the fields in
    // the API headers.
    CoreFakeHost() {
        current() = this;
        messages = {error, yesNo};
        itemInfo = {first, next, firstChild, nextChild, parent, type, name, getTag, setTag, server};
        objectInfo = {fileName, pointCount, polygonCount, shadowOptions};
        // Unlike the other tables, the channel carries the host, and evaluate takes it from there
        // instead of from current().
        channel = {this, evaluate};
        drawFuncs = {drawPixel, drawBox, textWidth, drawText, displayMetrics};
        panels = {create, destroy, open, handleEvents, close, panelGet, panelSet, addControl,
                  &drawFuncs};
        canvas = {canvasDraw, canvasGet, canvasSet, nullptr};
        forms = {formCreate, formDescribe, formHint, formSet, formPost, formGet, formDestroy};
        // The selection list ends with a null ID, so even an empty selection has one entry.
        selection.push_back(nullptr);
        syncSelection();
    }
    ~CoreFakeHost() { current() = nullptr; }
    // The tables point into this object (the channel at the host, panels at drawFuncs), so a copy
    // would still refer to the first one.
    CoreFakeHost(const CoreFakeHost &) = delete;
    CoreFakeHost &operator=(const CoreFakeHost &) = delete;

    // The static local gives every file that includes this header the same pointer, with no
    // separate definition.
    static CoreFakeHost *&current() {
        static CoreFakeHost *host = nullptr;
        return host;
    }
    static CoreFakeHost &self() { return *current(); }

    // ---- Scene -----------------------------------------------------------

    // IDs use the upper half of a 64-bit word, so a cut ID names no item.
    static ItemId makeId(size_t index) {
        // On a 64-bit build index 0 gives A1B2C3D400000010 and index 1 gives A1B2C3D400000020; on
        // a 32-bit build they are 10010 and 10020. No index of a test scene gives the null ID.
        uintptr_t base = sizeof(void *) == 8 ? static_cast<uintptr_t>(0xA1B2C3D4ull << 16 << 16)
                                             : static_cast<uintptr_t>(0x10000u);
        return reinterpret_cast<ItemId>(base + 0x10 * (index + 1));
    }

    // Appends an item and returns its ID, which is made from the number of items so far; IDs stay
    // unique because items are only ever appended. The parent ID is not checked. Adding can move
    // the vector, so a reference got from item() must not be used afterwards.
    ItemId add(int32_t type, const std::string &itemName, ItemId parentId = nullptr) {
        Item item;
        item.id = makeId(items.size());
        item.type = type;
        item.parent = parentId;
        item.name = itemName;
        item.fileName = "C:\\objects\\" + itemName + ".lwo";
        items.push_back(item);
        // The next walk or item() call rebuilds the maps.
        indexed = false;
        return item.id;
    }

    // Throws std::out_of_range for an ID that names no item. Names, tags and counts may be changed
    // through the reference at any time, but a new type or parent does not reach maps already
    // built.
    Item &item(ItemId id) {
        index();
        return items[position.at(id)];
    }

    // Replaces the whole selection, in the given order. The caller passes the IDs without the
    // closing null, which is added here.
    void select(std::vector<ItemId> ids) {
        selection = ids;
        selection.push_back(nullptr);
        syncSelection();
    }

    // ---- Records ---------------------------------------------------------

    std::vector<std::string> commands;  // commands and tag writes, in order
    // Each name asked for, including the withheld and the unknown ones.
    std::vector<std::string> lookups;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<std::string> panelCalls;
    std::vector<std::string> queries;  // object and server queries
    std::vector<std::string> boxes;
    std::vector<std::string> texts;
    std::deque<int> answers;  // yes/no answers, 0 once used up
    // Service names for which lookup returns null, as if the host did not offer them.
    std::set<std::string> withheld;
    // Called at the end of evaluate, when the command is recorded and the selection already
    // follows it.
    std::function<void(const std::string &)> onCommand;

    // Panel behaviour.
    bool createFails = false;
    bool addControlFails = false;
    int closeAtPoll = 0;  // the poll (counted from 1) at which the user closes the panel
    int polls = 0;
    int openResult = 7;
    int formResult = 1;
    // Successful creates minus destroys, so it is back at 0 once each created panel is destroyed.
    int panelsAlive = 0;

    // Form values read back after the modal run.
    int32_t formSwitches[5] = {0, 0, 0, 1, 0};
    std::string formPrefix, formSuffix;

    // Names must match exactly, with their version number. The request is recorded before the
    // withheld check, so a test can also see the lookups that failed.
    void *lookup(const char *serviceName) {
        std::string name = serviceName;
        lookups.push_back(name);
        if (withheld.count(name)) return nullptr;
        if (name == "Info Messages 2") return &messages;
        if (name == "LW Interface Info 3") return &interfaceInfo;
        if (name == "LW Item Info 3") return &itemInfo;
        if (name == "LW Bone Info 3") return &boneToken;
        if (name == "LW Object Info 4") return &objectInfo;
        if (name == "LWPanelServices") return &panels;
        if (name == "LWXPanel") return &forms;
        return nullptr;
    }
    static void *globalLookup(const char *serviceName, int) { return self().lookup(serviceName); }

    HostMessages messages;
    HostInterfaceInfo interfaceInfo;
    HostItemInfo itemInfo;
    HostObjectInfo objectInfo;
    CommandChannel channel;
    PanelDrawFuncs drawFuncs;
    PanelServices panels;
    PanelControl canvas;
    FormServices forms;
    // Only the address is used: as the bone service, as the panel ID and as the form ID.
    int boneToken = 0;

    std::vector<Item> items;
    // Always ends with a null ID; change it through select() so that the live list follows.
    std::vector<ItemId> selection;
    std::vector<ItemId> liveSelection;

    void *canvasUserData = nullptr;
    CanvasDrawCallback canvasCallback = nullptr;

private:
    bool indexed = false;
    std::unordered_map<ItemId, size_t> position;
    std::unordered_map<ItemId, std::vector<ItemId>> childList;
    std::unordered_map<ItemId, size_t> childPosition;
    std::unordered_map<ItemId, ItemId> nextOfType;

    // Builds the lookup maps in one pass over the items, and only when items were added since the
    // last time. Children and items of one type keep the order in which they were added.
    void index() {
        if (indexed) return;
        position.clear();
        childList.clear();
        childPosition.clear();
        nextOfType.clear();
        std::unordered_map<int32_t, ItemId> lastOfType;
        for (size_t i = 0; i < items.size(); ++i) {
            const Item &entry = items[i];
            position[entry.id] = i;
            // Items without a parent enter no child list, so nextChild with a null parent throws.
            if (entry.parent) {
                std::vector<ItemId> &list = childList[entry.parent];
                childPosition[entry.id] = list.size();
                list.push_back(entry.id);
            }
            // Links the previous item of this type to this one. For items A, B, C of types 1, 2, 1
            // the only link is A to C; B and C have no successor.
            auto last = lastOfType.find(entry.type);
            if (last != lastOfType.end()) nextOfType[last->second] = entry.id;
            lastOfType[entry.type] = entry.id;
        }
        indexed = true;
    }

    // The live list is a copy so that the plug-in never holds a pointer into
    // a vector that the selection commands reallocate.
    void syncSelection() {
        liveSelection = selection;
        // The assignment may have moved the storage, so the pointer is taken anew.
        interfaceInfo.selectedItems = liveSelection.data();
    }

    ItemId idFromHex(const std::string &text) {
        // Parses at full 64-bit width, since a shorter type would cut the upper half of the ID.
        // Text without hexadecimal digits gives the null ID.
        return reinterpret_cast<ItemId>(static_cast<uintptr_t>(strtoull(text.c_str(), nullptr, 16)));
    }

    static void error(const char *line1, const char *line2) {
        // A null second line is left out of the record, together with its separator.
        self().errors.push_back(std::string(line1) + (line2 ? std::string(" | ") + line2 : ""));
    }
    static int yesNo(const char *title, const char *line1, const char *line2) {
        CoreFakeHost &host = self();
        host.questions.push_back(std::string(title) + " | " + line1 + " | " +
                                 (line2 ? line2 : "(none)"));
        if (host.answers.empty()) return 0;
        int answer = host.answers.front();
        host.answers.pop_front();
        return answer;
    }

    // Scans in the order of adding and needs no index; the second argument is ignored.
    static ItemId first(int32_t itemType, ItemId) {
        for (const Item &entry : self().items)
            if (entry.type == itemType) return entry.id;
        return nullptr;
    }
    // Follows the type alone, whatever the parents are, and returns null after the last item of
    // the type.
    static ItemId next(ItemId id) {
        CoreFakeHost &host = self();
        host.index();
        auto found = host.nextOfType.find(id);
        return found == host.nextOfType.end() ? nullptr : found->second;
    }
    // A child list exists only once a child was put into it, so front() has an element.
    static ItemId firstChild(ItemId id) {
        CoreFakeHost &host = self();
        host.index();
        auto found = host.childList.find(id);
        return found == host.childList.end() ? nullptr : found->second.front();
    }
    // Throws when the parent has no children or the child has no parent. With three children, the
    // one at position 2 gives after = 3 and so null.
    static ItemId nextChild(ItemId parentId, ItemId child) {
        CoreFakeHost &host = self();
        host.index();
        const std::vector<ItemId> &list = host.childList.at(parentId);
        size_t after = host.childPosition.at(child) + 1;
        return after < list.size() ? list[after] : nullptr;
    }
    static ItemId parent(ItemId id) { return self().item(id).parent; }
    static int32_t type(ItemId id) { return self().item(id).type; }
    static const char *name(ItemId id) {
        Item &entry = self().item(id);
        return entry.hasName ? entry.name.c_str() : nullptr;
    }
    // Tags count from 1: with two tags, 1 and 2 return text, 0 and 3 return null. The query is
    // recorded even when the index is out of range.
    static const char *getTag(ItemId id, int32_t tagIndex) {
        Item &entry = self().item(id);
        self().queries.push_back("tag " + std::to_string(tagIndex));
        if (tagIndex < 1 || static_cast<size_t>(tagIndex) > entry.tags.size()) return nullptr;
        return entry.tags[tagIndex - 1].c_str();
    }
    // Index 0 appends a tag, and a higher one replaces an existing tag or throws. The write goes
    // into commands, so tests can check its place among the commands.
    static void setTag(ItemId id, int32_t tagIndex, const char *text) {
        CoreFakeHost &host = self();
        Item &entry = host.item(id);
        host.commands.push_back("tag " + entry.name + " " + std::to_string(tagIndex) + " " + text);
        if (tagIndex == 0) {
            entry.tags.push_back(text);
        } else {
            entry.tags.at(tagIndex - 1) = text;
        }
    }
    // The index counts from 1. The class name is only recorded: the displacement servers answer
    // for whatever class is asked.
    static const char *server(ItemId id, const char *className, int32_t serverIndex) {
        CoreFakeHost &host = self();
        Item &entry = host.item(id);
        host.queries.push_back("server " + entry.name + " " + className + " " +
                               std::to_string(serverIndex));
        if (serverIndex < 1 || static_cast<size_t>(serverIndex) > entry.displacementServers.size())
            return nullptr;
        return entry.displacementServers[serverIndex - 1].c_str();
    }

    static const char *fileName(ItemId id) {
        Item &entry = self().item(id);
        self().queries.push_back("file " + entry.name);
        return entry.hasFileName ? entry.fileName.c_str() : nullptr;
    }
    static int32_t pointCount(ItemId id) {
        self().queries.push_back("points " + self().item(id).name);
        return self().item(id).points;
    }
    static int32_t polygonCount(ItemId id) {
        self().queries.push_back("polygons " + self().item(id).name);
        return self().item(id).polygons;
    }
    static uint32_t shadowOptions(ItemId id) { return self().item(id).shadows; }

    // Records each command, lets the two selection commands act on the selection, and returns 1
    // whatever the text was. The offsets 11 and 15 are the lengths of the prefixes with their
    // blank.
    static int evaluate(void *data, const char *command) {
        CoreFakeHost &host = *static_cast<CoreFakeHost *>(data);
        std::string text = command;
        host.commands.push_back(text);
        if (text.rfind("SelectItem ", 0) == 0) host.select({host.idFromHex(text.substr(11))});
        if (text.rfind("AddToSelection ", 0) == 0) {
            // Drops the closing null before the new ID is appended; select() puts it back.
            std::vector<ItemId> ids(host.selection.begin(), host.selection.end() - 1);
            ids.push_back(host.idFromHex(text.substr(15)));
            host.select(ids);
        }
        if (host.onCommand) host.onCommand(text);
        return 1;
    }

    // ---- Classic panels with one canvas -------------------------------------

    static PanelId fakePanel() { return reinterpret_cast<PanelId>(&self().boneToken); }

    // Records the attempt even when it is set to fail, but counts only a panel that was really
    // handed out.
    static PanelId create(const char *title, PanelServices *) {
        CoreFakeHost &host = self();
        host.panelCalls.push_back(std::string("create ") + title);
        if (host.createFails) return nullptr;
        host.panelsAlive += 1;
        return fakePanel();
    }
    static void destroy(PanelId) {
        self().panelCalls.push_back("destroy");
        self().panelsAlive -= 1;
    }
    static int open(PanelId, int flags) {
        self().panelCalls.push_back("open " + std::to_string(flags));
        return self().openResult;
    }
    static int handleEvents(PanelId, int flags) {
        CoreFakeHost &host = self();
        host.panelCalls.push_back("events " + std::to_string(flags));
        host.polls += 1;
        // With closeAtPoll = 3 the third call returns -1 and the others 0. At 0 it never matches,
        // because polls is at least 1 here. The count runs on across panels.
        return host.polls == host.closeAtPoll ? -1 : 0;
    }
    static void close(PanelId) { self().panelCalls.push_back("close"); }
    static void panelGet(PanelId, int, void *) {}
    static void panelSet(PanelId, int, void *) {}
    static PanelControl *addControl(PanelId, const char *className, ControlDescription *description,
                                    const char *label) {
        CoreFakeHost &host = self();
        host.panelCalls.push_back(std::string("control ") + className + " " +
                                  std::to_string(description->type) + " " +
                                  std::to_string(description->width) + " " +
                                  std::to_string(description->height) + " '" + label + "'");
        // Each successful call returns the same canvas, so a second control would share its
        // callback and user data.
        return host.addControlFails ? nullptr : &host.canvas;
    }

    // Runs the stored draw callback before returning, so the boxes and texts are there as soon as
    // the redraw call ends.
    static void canvasDraw(PanelControl *control, int mode) {
        CoreFakeHost &host = self();
        host.panelCalls.push_back("redraw " + std::to_string(mode));
        if (host.canvasCallback) host.canvasCallback(control, host.canvasUserData);
    }
    static void canvasGet(PanelControl *, int tag, ControlValue *value) {
        static const int area[] = {10, 30, 400, 20};  // left, top, width, height
        // Relies on the four tags being consecutive, in the order of the array. For other tags the
        // value is left untouched.
        if (tag >= CONTROL_LEFT && tag <= CONTROL_HEIGHT) value->intValue = area[tag - CONTROL_LEFT];
    }
    // Records only whether a pointer was given. The draw callback arrives as a data pointer and is
    // cast back to its function type.
    static void canvasSet(PanelControl *, int tag, ControlValue *value) {
        CoreFakeHost &host = self();
        host.panelCalls.push_back("set " + std::to_string(tag) +
                                  (value->pointerValue ? " value" : " none"));
        if (tag == CONTROL_USER_DATA) host.canvasUserData = value->pointerValue;
        if (tag == CONTROL_DRAW_CALLBACK)
            host.canvasCallback = reinterpret_cast<CanvasDrawCallback>(value->pointerValue);
    }

    static void drawPixel(PanelId, int, int, int, int, int) {}
    static void drawBox(PanelId, int red, int green, int blue, int x, int y, int width, int height) {
        // Seven numbers of up to 11 characters and the 14 characters between them fit into 96.
        char text[96];
        snprintf(text, sizeof text, "%d,%d,%d at %d,%d size %dx%d", red, green, blue, x, y, width,
                 height);
        self().boxes.push_back(text);
    }
    // Six pixels a character, so a text of 7 characters is 42 wide.
    static int textWidth(PanelId, const char *text) { return static_cast<int>(strlen(text)) * 6; }
    static void drawText(PanelId, const char *text, int colour, int x, int y) {
        self().texts.push_back(std::string(text) + " colour " + std::to_string(colour) + " at " +
                               std::to_string(x) + "," + std::to_string(y));
    }
    static const DisplayMetrics *displayMetrics() {
        // Static because the caller gets its address.
        static const DisplayMetrics metrics = {1280, 1024, {0, 0, 0, 0}, 14};
        return &metrics;
    }

    // ---- Form ----------------------------------------------------------------

    static FormId formCreate(int, const FormControlRow *) {
        return reinterpret_cast<FormId>(&self().boneToken);
    }
    static void formDescribe(FormId, const FormDataRow *, void *, void *) {}
    static void formHint(FormId, uint32_t, const FormHint *) {}
    static void formSet(FormId, uint32_t, void *) {}
    static int formPost(FormId) { return self().formResult; }
    // Returns pointers into the host, which hold until the strings are changed. 0x8003 to 0x8007
    // map to formSwitches 0 to 4, so 0x8006 reads the one that starts as 1; other IDs give null.
    static void *formGet(FormId, uint32_t id) {
        CoreFakeHost &host = self();
        if (id == 0x8001) return const_cast<char *>(host.formPrefix.c_str());
        if (id == 0x8002) return const_cast<char *>(host.formSuffix.c_str());
        if (id >= 0x8003 && id <= 0x8007) return &host.formSwitches[id - 0x8003];
        return nullptr;
    }
    static void formDestroy(FormId) {}
};

#endif
