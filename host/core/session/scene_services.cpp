// Part of the stand-in host's session/: one run's state, the global lookup, and the scene services and commands over it.
#include "session/scene_services.h"
#include "record/service_guard.h"

#include "session/session.h"
#include "record/trap_slots.h"

// Every call records its line, for an observer. A text returned lives until the
// next call of the same service (ReturnedText). A call that breaks the contract
// (outside an activation, an ID the host never gave out, a missing text)
// records a violation instead and answers with a neutral value.

namespace {

// Widening to long long lets one helper print the signed counts and indices as well as the
// unsigned shadow bits: a uint32_t of 0xffffffff prints as 4294967295, not as -1.
std::string numberText(long long value) { return std::to_string(value); }

// As the transcript shows IDs (see Scene::idText); only called with a session.
std::string itemIdText(ItemId id) { return activeSession()->scene.idText(id); }

// The reports of the checks below, out of line: a call that passes its
// checks costs a few compares.
[[gnu::noinline, gnu::cold]] std::nullptr_t reportOutside(HostSession &session, const char *what) {
    session.violationOf([=] { return std::string(what) + " outside an activation"; });
    // The null is typed nullptr_t, so that a caller with a pointer result can report and return in
    // one expression, whatever its pointer type.
    return nullptr;
}

// A question about an item that is gone is undefined on a real host, even
// when it was alive a moment ago (a bone that ClearAllBones removed).
[[gnu::noinline, gnu::cold]] std::nullptr_t reportMissingItem(HostSession &session, ItemId id, const char *what) {
    // The ID's text comes from the active session while the removed state comes from the one
    // passed in, so the two must be the same session. They are for the services here, which get
    // theirs from callingSession.
    session.violationOf([&] { return what + std::string(session.scene.wasRemoved(id) ? " of removed item " : " of unknown item ") +
                      itemIdText(id); });
    return nullptr;
}

[[gnu::noinline, gnu::cold]] std::nullptr_t reportNotObject(HostSession &session, const SceneItem &item,
                                                            const char *what) {
    // The item is known to exist by now, so the report can name its real type beside its ID.
    session.violationOf([&] { return std::string(what) + " of " + itemTypeName(item.type) + " " + itemIdText(item.id); });
    return nullptr;
}

// The running session, or null after recording why the call is refused.
HostSession *callingSession(const char *what) {
    // With no active session there is nothing to record into, so the call is refused silently;
    // with one that is not running its activation, the refusal is recorded. Either way the caller
    // gets null and must return before it makes any ID text, since itemIdText dereferences the
    // active session.
    HostSession *session = activeSession();
    if (session && !session->activationRunning) return reportOutside(*session, what);
    return session;
}

// The pointer is the scene's own record, not a copy: setTag changes the item through it.
SceneItem *knownItem(HostSession &session, ItemId id, const char *what) {
    SceneItem *item = session.scene.find(id);
    return item ? item : reportMissingItem(session, id, what);
}

// A missing item is reported by knownItem and its null passes straight through, so a failed check
// leaves one violation and not two.
SceneItem *knownObject(HostSession &session, ItemId id, const char *what) {
    SceneItem *item = knownItem(session, id, what);
    if (item && item->type != ITEM_OBJECT) return reportNotObject(session, *item, what);
    return item;
}

// The line's text is made only when it is recorded: the plug-in asks
// several questions per object.
template <class MakeText>
void query(HostSession &session, MakeText makeText) {
    session.line(LineKind::Query, makeText);
}

// first(ITEM_BONE, object) lists that object's bones.
ItemId firstBone(HostSession &session, ItemId object) {
    // The owner has to be an object: a bone given here is refused, even when it has bones below
    // it.
    if (!knownObject(session, object, "query first bone")) return nullptr;
    ItemId result = session.scene.firstBoneOf(object);
    query(session, [=] { return "first bone of " + itemIdText(object) + " -> " + itemIdText(result); });
    return result;
}

// ---- "Info Messages 2" ----

void showError(const char *line1, const char *line2) {
    HostSession *session = callingSession("message error");
    if (!session) return;
    session->line(LineKind::Message, [=] { return "error " + quoteText(line1) + " " + quoteText(line2); });
    // The message is kept even when its first line is missing, with an empty text in its place. A
    // missing second line stays nullopt, so that it can be told from one that was given but empty.
    session->messages.push_back({line1 ? line1 : "", line2 ? std::optional<std::string>(line2) : std::nullopt});
    if (!line1) session->violationOf([=] { return "message error without a text"; });
}

int askYesNo(const char *title, const char *line1, const char *line2) {
    HostSession *session = callingSession("question");
    if (!session) return 0;
    // Without hooks the answer is yes. The answer is settled before the line is recorded, because
    // the line shows it.
    bool yes = !session->hooks || session->hooks->answersYes();
    session->line(LineKind::Question, [=] {
        return quoteText(title) + " " + quoteText(line1) + " " + quoteText(line2) + " -> " + (yes ? "yes" : "no");
    });
    // A refused call answers 0 as well, so to the caller it looks like a no; the recorded
    // violation tells them apart.
    return yes ? 1 : 0;
}

HostMessages makeMessagesTable() {
    HostMessages table = {};
    // The trap slots go in first and the real entries are assigned over them. In the other order,
    // the traps could replace the services.
    installTrapSlots(table);
    table.error = guarded<showError>;
    table.yesNo = guarded<askYesNo>;
    return table;
}

// ---- "LW Item Info 3" ----

ItemId firstItem(int32_t type, ItemId none) {
    HostSession *session = callingSession("query first");
    if (!session) return nullptr;
    // For bones the second argument is the object whose bones are asked for, so this case has to
    // leave before the next check, which reports any given item. With type ITEM_BONE and no item,
    // the call goes on and asks for the scene's first bone.
    if (none && type == ITEM_BONE) return firstBone(*session, none);
    // Reported but not refused: the query goes on as if none had been given. An unknown type in
    // the same call adds a second violation.
    if (none) session->violationOf([=] { return "query first given item " + itemIdText(none) + " instead of none"; });
    // The range check relies on ITEM_OBJECT being the lowest item type and ITEM_BONE the highest;
    // a type added outside them would be refused here.
    if (type < ITEM_OBJECT || type > ITEM_BONE) {
        session->violationOf([=] { return "query first of unknown type " + numberText(type); });
        return nullptr;
    }
    ItemId result = session->scene.firstOfType(type);
    query(*session, [=] { return "first " + itemTypeName(type) + " -> " + itemIdText(result); });
    return result;
}

ItemId nextItem(ItemId id) {
    HostSession *session = callingSession("query next");
    // The session is tested first, since knownItem takes it by reference. The type is not an
    // argument: the scene goes on from the given item.
    if (!session || !knownItem(*session, id, "query next")) return nullptr;
    ItemId result = session->scene.nextOfType(id);
    query(*session, [=] { return "next " + itemIdText(id) + " -> " + itemIdText(result); });
    return result;
}

ItemId firstChild(ItemId id) {
    HostSession *session = callingSession("query child");
    if (!session || !knownItem(*session, id, "query child")) return nullptr;
    ItemId result = session->scene.firstChild(id);
    query(*session, [=] { return "child " + itemIdText(id) + " -> " + itemIdText(result); });
    return result;
}

ItemId nextChild(ItemId parent, ItemId child) {
    HostSession *session = callingSession("query nextchild");
    if (!session || !knownItem(*session, parent, "query nextchild")) return nullptr;
    SceneItem *childItem = knownItem(*session, child, "query nextchild");
    if (!childItem) return nullptr;
    // Only the direct parent is accepted. For a grandchild, parentOf gives the item between them,
    // which differs from the parent passed in, and the call is refused instead of continuing among
    // another item's children.
    if (session->scene.parentOf(*childItem) != parent) {
        session->violationOf([=] { return "query nextchild: " + itemIdText(child) + " is not a child of " +
                           itemIdText(parent); });
        return nullptr;
    }
    ItemId result = session->scene.nextChild(parent, child);
    query(*session, [=] { return "nextchild " + itemIdText(parent) + " " + itemIdText(child) + " -> " + itemIdText(result); });
    return result;
}

ItemId parentItem(ItemId id) {
    HostSession *session = callingSession("query parent");
    if (!session) return nullptr;
    SceneItem *item = knownItem(*session, id, "query parent");
    if (!item) return nullptr;
    ItemId parent = session->scene.parentOf(*item);
    query(*session, [=] { return "parent " + itemIdText(id) + " -> " + itemIdText(parent); });
    return parent;
}

int32_t itemType(ItemId id) {
    HostSession *session = callingSession("query type");
    // The neutral answer is -1 here, unlike the object numbers below, which answer 0.
    if (!session) return -1;
    SceneItem *item = knownItem(*session, id, "query type");
    if (!item) return -1;
    query(*session, [=] { return "type " + itemIdText(id) + " -> " + itemTypeName(item->type); });
    return item->type;
}

const char *itemName(ItemId id) {
    HostSession *session = callingSession("query name");
    if (!session) return nullptr;
    SceneItem *item = knownItem(*session, id, "query name");
    if (!item) return nullptr;
    std::string_view name = session->scene.name(*item);
    // A nameless item answers null, which is not the same as an empty name. The pointer refers to
    // the local view, so it must be used up before this function returns. The line is made from
    // data() alone, without the length, so the scene has to keep its texts zero-terminated.
    const std::string_view *text = item->nameless ? nullptr : &name;
    query(*session, [=] { return "name " + itemIdText(id) + " -> " + quoteText(text ? text->data() : nullptr); });
    return session->returnedTexts.name.hand(text);
}

const char *getTag(ItemId id, int32_t index) {
    HostSession *session = callingSession("query tag");
    if (!session) return nullptr;
    SceneItem *item = knownItem(*session, id, "query tag");
    if (!item) return nullptr;
    // Indices count from 1. For an item with two tags, index 2 gives the second tag and index 3
    // gives null as an ordinary recorded answer, while index 0 is a violation.
    if (index < 1) {
        session->violationOf([=] { return "query tag " + itemIdText(id) + " with index " + numberText(index); });
        return nullptr;
    }
    const Scene &scene = session->scene;
    bool has = static_cast<size_t>(index) <= scene.tagCount(*item);
    std::string_view tag = has ? scene.texts().text(scene.tag(*item, index)) : std::string_view();
    const std::string_view *text = has ? &tag : nullptr;
    query(*session, [=] {
        return "tag " + itemIdText(id) + " " + numberText(index) + " -> " + quoteText(text ? text->data() : nullptr);
    });
    return session->returnedTexts.tag.hand(text);
}

void setTag(ItemId id, int32_t index, const char *text) {
    HostSession *session = callingSession("tag write");
    if (!session) return;
    SceneItem *item = knownItem(*session, id, "tag write");
    if (!item) return;
    // The line is recorded before the arguments are checked, so a refused write shows up too,
    // followed by its violation.
    session->line(LineKind::Tag, [=] {
        return "write " + itemIdText(id) + " " + numberText(index) + " " + quoteText(text);
    });
    // Tested before the index, so that neither tag call below is handed a null text.
    if (!text) {
        session->violationOf([=] { return "tag write without a text"; });
    } else if (index == 0) {
        // Index 0 appends, and 1 up to the count replaces. With two tags, 0 adds a third, 2
        // replaces the second, and 3 is refused rather than taken as an append.
        session->scene.appendTag(*item, text);
    } else if (index > 0 && static_cast<size_t>(index) <= session->scene.tagCount(*item)) {
        session->scene.replaceTag(*item, index, text);
    } else {
        size_t count = session->scene.tagCount(*item);
        session->violationOf([=] { return "tag write with index " + numberText(index) + " but " +
                           numberText(static_cast<long long>(count)) + " tags"; });
    }
}

const char *serverName(ItemId id, const char *className, int32_t index) {
    HostSession *session = callingSession("query server");
    if (!session) return nullptr;
    SceneItem *item = knownItem(*session, id, "query server");
    if (!item) return nullptr;
    // A missing class or an index below 1 breaks the contract; a class or index that merely finds
    // no server is answered with null and recorded as a query.
    if (!className || index < 1) {
        session->violationOf([=] { return "query server " + itemIdText(id) + " " + quoteText(className) +
                           " with index " + numberText(index); });
        return nullptr;
    }
    // Starts as noText because the text is looked up below whether or not a server was found; only
    // the flag decides if the caller sees it.
    TextRef found = noText;
    bool has = session->scene.server(*item, className, static_cast<size_t>(index), &found);
    std::string_view server = session->scene.texts().text(found);
    const std::string_view *name = has ? &server : nullptr;
    query(*session, [=] {
        return "server " + itemIdText(id) + " " + quoteText(className) + " " + numberText(index) + " -> " +
               quoteText(name ? name->data() : nullptr);
    });
    return session->returnedTexts.server.hand(name);
}

HostItemInfo makeItemInfoTable() {
    HostItemInfo table = {};
    installTrapSlots(table);
    table.first = guarded<firstItem>;
    table.next = guarded<nextItem>;
    table.firstChild = guarded<firstChild>;
    table.nextChild = guarded<nextChild>;
    table.parent = guarded<parentItem>;
    table.type = guarded<itemType>;
    table.name = guarded<itemName>;
    table.getTag = guarded<getTag>;
    table.setTag = guarded<setTag>;
    table.server = guarded<serverName>;
    return table;
}

// ---- "LW Object Info 4" ----

const char *fileName(ItemId id) {
    HostSession *session = callingSession("query file");
    if (!session) return nullptr;
    SceneItem *item = knownObject(*session, id, "query file");
    if (!item) return nullptr;
    std::string_view file = session->scene.file(*item);
    // An object without a file answers null, kept apart from an empty file name by the item's own
    // flag.
    const std::string_view *text = item->hasFile ? &file : nullptr;
    query(*session, [=] { return "file " + itemIdText(id) + " -> " + quoteText(text ? text->data() : nullptr); });
    return session->returnedTexts.file.hand(text);
}

// The object queries that answer a number differ only in their word and field.
template <class Number>
Number objectNumber(ItemId id, const char *what, const char *word, Number SceneItem::*field) {
    HostSession *session = callingSession(what);
    if (!session) return 0;
    SceneItem *item = knownObject(*session, id, what);
    if (!item) return 0;
    // The parentheses make the first sum a std::string; without them, two character pointers would
    // be added, which does not compile.
    query(*session, [=] { return word + (" " + itemIdText(id)) + " -> " + numberText(item->*field); });
    return item->*field;
}

// ReplaceWithNull sets this count to 0, which is also the answer to a refused call; only the
// transcript tells the two apart.
int32_t pointCount(ItemId id) { return objectNumber(id, "query points", "points", &SceneItem::points); }

int32_t polygonCount(ItemId id) { return objectNumber(id, "query polygons", "polygons", &SceneItem::polygons); }

// The value is a set of bits, shown in the line as one decimal number. The SelfShadow, CastShadow
// and ReceiveShadow commands flip their bits in this same field, so a query after one of them sees
// the change.
uint32_t shadowOptions(ItemId id) { return objectNumber(id, "query shadows", "shadows", &SceneItem::shadows); }

HostObjectInfo makeObjectInfoTable() {
    HostObjectInfo table = {};
    installTrapSlots(table);
    table.fileName = guarded<fileName>;
    table.pointCount = guarded<pointCount>;
    table.polygonCount = guarded<polygonCount>;
    table.shadowOptions = guarded<shadowOptions>;
    return table;
}

// One set of tables serves every session: they hold entry points and no session data, and each
// service looks up the active session when called. They are filled during static initialization,
// so no other static initializer should rely on them.
HostMessages messagesTable = makeMessagesTable();
HostItemInfo itemInfoTable = makeItemInfoTable();
HostObjectInfo objectInfoTable = makeObjectInfoTable();

// The plug-in keeps "LW Bone Info 3" and never calls it, so any distinct
// non-null address serves.
char boneInfoPlaceholder;

}  // namespace

// The name must match exactly, and an unknown one answers null. The tables outlive any session.
void *sceneService(HostSession &session, const std::string &name) {
    if (name == HostMessages::serviceName) return &messagesTable;
    if (name == HostInterfaceInfo::serviceName) {
        // This record comes from the session's scene, unlike the shared tables, so it must be
        // asked for again with another session. The cast is there only because the result type is
        // a plain void pointer.
        return const_cast<HostInterfaceInfo *>(session.scene.interfaceRecord());
    }
    if (name == HostItemInfo::serviceName) return &itemInfoTable;
    if (name == HostBoneInfo::serviceName) return &boneInfoPlaceholder;
    if (name == HostObjectInfo::serviceName) return &objectInfoTable;
    return nullptr;
}
