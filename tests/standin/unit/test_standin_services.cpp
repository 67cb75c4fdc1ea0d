// The stand-in's scene services: the answers a plug-in gets, the lines they
// record, and violations for calls that break the contract (never a crash).
#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>

#include <functional>
#include <string>
#include <vector>

#include "module/host_activation.h"
#include "test_session.h"

namespace {

// Whether reading the byte at p is an error: AddressSanitizer's view of
// freed memory. The unit tests always run with it.
bool freed(const void *p) {
#if defined(__SANITIZE_ADDRESS__)
    // Asks about the one byte at p without reading it, so the check itself does not set off a
    // sanitizer report.
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    // Fails the test instead of only answering false, since otherwise every check that a text is
    // still alive would pass without having tested anything.
    ADD_FAILURE() << "built without AddressSanitizer: freed memory cannot be told";
    return false;
#endif
}

// The tables one activation looked up. A member is null when its service was withheld, so a body
// must not use it unchecked in such a test.
struct Services {
    HostMessages *messages;
    HostInterfaceInfo *interfaceInfo;
    HostItemInfo *items;
    HostObjectInfo *objects;
};

// scriptedActivate is a plain function and cannot capture anything, so activate() leaves the
// test's body here for it to run. The bodies capture locals of their test by reference and must
// not be called once that test has returned.
std::function<void(const Services &)> pluginBody;
// Set anew by each activation. Bodies use it to look up more services, and one test calls it after
// the activation has ended.
GlobalLookup keptLookup = nullptr;
CommandChannel *keptChannel = nullptr;

// Plays the plug-in's entry point. The lookup and the channel are stored before the body runs,
// because bodies reach them through the globals.
int scriptedActivate(int32_t, GlobalLookup lookup, void *channel, void *) {
    keptLookup = lookup;
    keptChannel = static_cast<CommandChannel *>(channel);
    // The members of a braced list are evaluated from left to right, so each activation records
    // these four lookups first and in this order. Tests that compare lookup lines depend on it.
    Services services = {static_cast<HostMessages *>(lookup("Info Messages 2", 0)),
                         static_cast<HostInterfaceInfo *>(lookup("LW Interface Info 3", 0)),
                         static_cast<HostItemInfo *>(lookup("LW Item Info 3", 0)),
                         static_cast<HostObjectInfo *>(lookup("LW Object Info 4", 0))};
    pluginBody(services);
    return 0;
}

class StandinServicesTest : public ::testing::Test {
protected:
    TestSession session;
    ItemId cube = nullptr, lamp = nullptr, bone = nullptr, cam = nullptr, ball = nullptr;

    // The order of the adds fixes the ids that the expected lines spell out: cube 1001, lamp 1002,
    // bone 1003, camera 1004, ball 1005. Adding an item anywhere but at the end would shift them.
    void SetUp() override {
        Scene &scene = session.scene;
        SceneItem &cubeItem = scene.addItem(ITEM_OBJECT, "Cube");
        scene.setFile(cubeItem, "D:\\objects\\cube.lwo");
        cubeItem.points = 8;
        cubeItem.shadows = 6;
        scene.appendTag(cubeItem, "First");
        scene.appendServer(cubeItem, "DisplacementHandler", "LW_MorphMixer");
        lamp = scene.addItem(ITEM_LIGHT, "Lamp").id;
        SceneItem &boneItem = scene.addItem(ITEM_BONE, "Bone");
        cam = scene.addItem(ITEM_CAMERA, "Camera").id;
        SceneItem &ballItem = scene.addItem(ITEM_OBJECT, "Ball");
        cube = cubeItem.id;
        bone = boneItem.id;
        ball = ballItem.id;
        // The cube gets children of two types, so that walking its children and walking the
        // objects give different results.
        scene.setParent(boneItem, cube);
        scene.setParent(ballItem, cube);
    }

    // Runs the body inside an activation of this session, after the four lookups. An ASSERT that
    // fails in the body leaves only the body, and the test goes on with the checks after this
    // call.
    void activate(std::function<void(const Services &)> body) {
        pluginBody = body;
        activateInProcess(session, scriptedActivate, 2);
    }
    // Leaves out lines of other kinds, so that a test of queries, for example, need not list the
    // four lookups each activation records.
    std::vector<std::string> lines(std::vector<LineKind> kinds) const {
        return session.transcript.texts(kinds);
    }
};

TEST_F(StandinServicesTest, SceneQueriesAnswerAndRecordInHostOrder) {
    activate([&](const Services &s) {
        EXPECT_EQ(s.items->first(ITEM_OBJECT, nullptr), cube);
        // next stays within the type of the item: from cube 1001 it passes over the light, the
        // bone and the camera and arrives at ball 1005.
        EXPECT_EQ(s.items->next(cube), ball);
        EXPECT_EQ(s.items->next(ball), nullptr);
        EXPECT_EQ(s.items->first(ITEM_CAMERA, nullptr), cam);
        // Children are listed whatever their type, so the bone comes before the ball here although
        // next went from the cube straight to the ball.
        EXPECT_EQ(s.items->firstChild(cube), bone);
        EXPECT_EQ(s.items->nextChild(cube, bone), ball);
        EXPECT_EQ(s.items->nextChild(cube, ball), nullptr);
        EXPECT_EQ(s.items->parent(ball), cube);
        EXPECT_EQ(s.items->type(bone), ITEM_BONE);
        EXPECT_STREQ(s.items->name(lamp), "Lamp");
        EXPECT_STREQ(s.items->getTag(cube, 1), "First");
        // Asking one past the last tag is a proper way to find the end: it answers null and
        // records "none", and the violation count below stays zero.
        EXPECT_EQ(s.items->getTag(cube, 2), nullptr);
        EXPECT_STREQ(s.items->server(cube, "DisplacementHandler", 1), "LW_MorphMixer");
        EXPECT_EQ(s.items->server(cube, "DisplacementHandler", 2), nullptr);
        EXPECT_STREQ(s.objects->fileName(cube), "D:\\objects\\cube.lwo");
        EXPECT_EQ(s.objects->fileName(ball), nullptr);
        EXPECT_EQ(s.objects->pointCount(cube), 8);
        EXPECT_EQ(s.objects->polygonCount(cube), 0);
        EXPECT_EQ(s.objects->shadowOptions(cube), 6u);
    });
    EXPECT_EQ(lines({LineKind::Query}),
              (std::vector<std::string>{
                  "query first object -> 1001", "query next 1001 -> 1005", "query next 1005 -> none",
                  "query first camera -> 1004", "query child 1001 -> 1003",
                  "query nextchild 1001 1003 -> 1005", "query nextchild 1001 1005 -> none",
                  "query parent 1005 -> 1001", "query type 1003 -> bone", "query name 1002 -> \"Lamp\"",
                  "query tag 1001 1 -> \"First\"", "query tag 1001 2 -> none",
                  "query server 1001 \"DisplacementHandler\" 1 -> \"LW_MorphMixer\"",
                  "query server 1001 \"DisplacementHandler\" 2 -> none",
                  "query file 1001 -> \"D:\\objects\\cube.lwo\"", "query file 1005 -> none",
                  "query points 1001 -> 8", "query polygons 1001 -> 0", "query shadows 1001 -> 6"}));
    EXPECT_EQ(session.transcript.violationCount(), 0);
}

TEST_F(StandinServicesTest, TagWritesAddReplaceAndRefusePastTheEnd) {
    activate([&](const Services &s) {
        // Index 0 appends and an index from one up replaces. The tags go from First to First,
        // Added and then to Replaced, Added. With two tags, index 3 is past the end and refused,
        // and so are the negative index and the null text.
        s.items->setTag(cube, 0, "Added");
        s.items->setTag(cube, 1, "Replaced");
        s.items->setTag(cube, 3, "Past");
        s.items->setTag(cube, -1, "Negative");
        s.items->setTag(cube, 0, nullptr);
    });
    EXPECT_EQ(session.scene.tags(*session.scene.find(cube)), (std::vector<std::string>{"Replaced", "Added"}));
    // Refused writes are recorded too: all five calls leave a tag line, and the last three add a
    // violation each.
    EXPECT_EQ(lines({LineKind::Tag}),
              (std::vector<std::string>{"tag write 1001 0 \"Added\"", "tag write 1001 1 \"Replaced\"",
                                        "tag write 1001 3 \"Past\"", "tag write 1001 -1 \"Negative\"",
                                        "tag write 1001 0 none"}));
    EXPECT_EQ(session.transcript.violationCount(), 3);
}

TEST_F(StandinServicesTest, ContractBreachesAreViolationsWithNeutralAnswers) {
    ItemId neverGiven = reinterpret_cast<ItemId>(uintptr_t(0x2000));
    activate([&](const Services &s) {
        EXPECT_EQ(s.items->name(neverGiven), nullptr);
        EXPECT_EQ(s.items->name(nullptr), nullptr);
        // The type query answers -1 for an unknown item, where the queries that return pointers
        // answer null and the point count answers 0.
        EXPECT_EQ(s.items->type(neverGiven), -1);
        EXPECT_EQ(s.items->next(nullptr), nullptr);
        EXPECT_EQ(s.items->first(7, nullptr), nullptr);
        // The lamp is a known item but not a child of the cube, which is a breach. Passing the
        // last child, as the query test does, is merely the end of the list.
        EXPECT_EQ(s.items->nextChild(cube, lamp), nullptr);
        EXPECT_EQ(s.items->server(cube, nullptr, 1), nullptr);
        // Index 0 means append when writing a tag and has no meaning when reading one.
        EXPECT_EQ(s.items->getTag(cube, 0), nullptr);
        EXPECT_EQ(s.objects->pointCount(lamp), 0);
        EXPECT_EQ(s.objects->fileName(neverGiven), nullptr);
        s.messages->error(nullptr, nullptr);
        EXPECT_EQ(keptLookup(nullptr, 0), nullptr);
        // The odd mode is recorded as a violation, yet the caller still gets the same table as
        // with mode 0.
        EXPECT_EQ(keptLookup("LW Item Info 3", 1), s.items);
    });
    // Each of the thirteen calls above leaves exactly one violation, in the order of the calls.
    // Unknown ids are shown with 0x, known items by their short number.
    EXPECT_EQ(lines({LineKind::Violation}),
              (std::vector<std::string>{
                  "violation query name of unknown item 0x2000", "violation query name of unknown item none",
                  "violation query type of unknown item 0x2000", "violation query next of unknown item none",
                  "violation query first of unknown type 7",
                  "violation query nextchild: 1002 is not a child of 1001",
                  "violation query server 1001 none with index 1", "violation query tag 1001 with index 0",
                  "violation query points of light 1002", "violation query file of unknown item 0x2000",
                  "violation message error without a text", "violation lookup without a service name",
                  "violation lookup \"LW Item Info 3\" with mode 1"}));
}

// Callers that act on messages and violations read them as records, which
// are kept even when nobody observes the lines (and so no line is made).
TEST_F(StandinServicesTest, MessagesAndViolationsAreRecordsWithoutALineObserver) {
    session.lines = nullptr;
    activate([&](const Services &s) {
        s.messages->error("One", nullptr);
        s.messages->error("Two", "Second");
        s.items->next(reinterpret_cast<ItemId>(uintptr_t(0x2000)));
    });
    ASSERT_EQ(session.messages.size(), 2u);
    EXPECT_EQ(session.messages[0].first, "One");
    // A missing second text is kept as an absent value, not as an empty text.
    EXPECT_FALSE(session.messages[0].second.has_value());
    EXPECT_EQ(session.messages[1].first, "Two");
    EXPECT_EQ(session.messages[1].second, std::optional<std::string>("Second"));
    // The record holds the bare text. The word "violation" in front belongs to the transcript line
    // only.
    EXPECT_EQ(session.violations, (std::vector<std::string>{"query next of unknown item 0x2000"}));
    // The lines must not be made at all, which is more than their not reaching the transcript.
    EXPECT_EQ(session.linesMade(), 0u);
    EXPECT_TRUE(session.transcript.lines().empty());
}

TEST_F(StandinServicesTest, TablesUsedAfterTheActivationAreViolations) {
    Services kept = {};
    // Only the table pointers are copied out, so the tables must still be there to call after the
    // activation has ended.
    activate([&](const Services &s) { kept = s; });
    // Makes the session active without an activation, so the late calls have a session to record
    // their violations in but are refused all the same.
    setActiveSession(&session);
    EXPECT_EQ(kept.items->name(cube), nullptr);
    kept.items->setTag(cube, 0, "Late");
    EXPECT_EQ(kept.messages->yesNo("t", "l", nullptr), 0);
    EXPECT_EQ(keptLookup("LW Item Info 3", 0), nullptr);
    setActiveSession(nullptr);
    EXPECT_EQ(kept.items->name(cube), nullptr);  // no session at all: ignored
    // Five late calls leave four lines, because the one made without an active session has nowhere
    // to be recorded.
    EXPECT_EQ(lines({LineKind::Violation}),
              (std::vector<std::string>{"violation query name outside an activation",
                                        "violation tag write outside an activation",
                                        "violation question outside an activation",
                                        "violation lookup \"LW Item Info 3\" outside an activation"}));
    // The late tag write was refused, not just reported: the tag from SetUp is still the only one.
    EXPECT_TRUE(session.scene.tags(*session.scene.find(cube)) == std::vector<std::string>{"First"});
}

TEST_F(StandinServicesTest, LookupsRecordGivenWithheldAndUnknown) {
    session.script.withheldServices = {"LW Object Info 4"};
    // One scripted answer for two questions: the first gets no, and the second finds the list used
    // up.
    session.script.answers = {false};
    activate([&](const Services &s) {
        EXPECT_EQ(s.objects, nullptr);
        EXPECT_NE(keptLookup("LW Bone Info 3", 0), nullptr);
        EXPECT_EQ(keptLookup("LW Nothing", 0), nullptr);
        EXPECT_EQ(s.messages->yesNo("Title", "Line", nullptr), 0);
        EXPECT_EQ(s.messages->yesNo("Title", "Line", "Two"), 1);  // answers used up: yes
        // The selection list ends with a null id, so its first entry can be read even when nothing
        // is selected.
        EXPECT_EQ(s.interfaceInfo->selectedItems[0], nullptr);
    });
    // A withheld service and an unknown one both answer null to the plug-in, and only the
    // transcript tells them apart.
    EXPECT_EQ(lines({LineKind::Lookup, LineKind::Question}),
              (std::vector<std::string>{
                  "lookup \"Info Messages 2\" given", "lookup \"LW Interface Info 3\" given",
                  "lookup \"LW Item Info 3\" given", "lookup \"LW Object Info 4\" withheld",
                  "lookup \"LW Bone Info 3\" given", "lookup \"LW Nothing\" unknown",
                  "question \"Title\" \"Line\" none -> no", "question \"Title\" \"Line\" \"Two\" -> yes"}));
}

// Without hooks the session is a plain host: every service given, the whole
// command channel, every question answered yes.
TEST_F(StandinServicesTest, WithoutHooksTheHostGivesEverythingAndAnswersYes) {
    // These settings would withhold a service, answer no and take the channel away. They must have
    // no effect once hooks is null, which shows that the script acts only through the hooks.
    session.script.withheldServices = {"LW Object Info 4"};
    session.script.answers = {false};
    session.script.channel = ChannelGiven::None;
    session.hooks = nullptr;
    activate([&](const Services &s) {
        ASSERT_NE(s.messages, nullptr);
        EXPECT_NE(s.interfaceInfo, nullptr);
        EXPECT_NE(s.items, nullptr);
        EXPECT_NE(s.objects, nullptr);
        EXPECT_NE(keptLookup("LW Bone Info 3", 0), nullptr);
        EXPECT_EQ(s.messages->yesNo("Title", "Line", nullptr), 1);
        ASSERT_NE(keptChannel, nullptr);
        ASSERT_NE(keptChannel->evaluate, nullptr);
        // The command names the item by its whole pointer value in hexadecimal, not by the short
        // number the transcript shows.
        EXPECT_EQ(keptChannel->evaluate(keptChannel->data, ("SelectItem " + hexText(reinterpret_cast<uintptr_t>(ball))).c_str()), 1);
    });
    // Checks that the command really changed the scene, and did not just report success.
    EXPECT_EQ(session.scene.selectedItems()[0], ball);
    EXPECT_EQ(lines({LineKind::Lookup, LineKind::Question}),
              (std::vector<std::string>{
                  "lookup \"Info Messages 2\" given", "lookup \"LW Interface Info 3\" given",
                  "lookup \"LW Item Info 3\" given", "lookup \"LW Object Info 4\" given",
                  "lookup \"LW Bone Info 3\" given", "question \"Title\" \"Line\" none -> yes"}));
}

// A text a service returned dies at the next call of the same service,
// whatever that call answers: a plug-in that keeps it reads freed memory.
TEST_F(StandinServicesTest, AReturnedTextDiesAtTheNextCallOfItsService) {
    // call returns the text that is kept, next is a second call of the same service that must end
    // its life, and text is the content expected until then.
    struct Case {
        const char *service;
        std::function<const char *(const Services &)> call;
        std::function<const char *(const Services &)> next;
        const char *text;
    };
    // The second call answers a text only in the name case. The cube has no second tag and the
    // ball has neither a server nor a file, so the others answer null and must free the old text
    // all the same.
    std::vector<Case> cases = {
        {"name", [&](const Services &s) { return s.items->name(lamp); },
         [&](const Services &s) { return s.items->name(cube); }, "Lamp"},
        {"tag", [&](const Services &s) { return s.items->getTag(cube, 1); },
         [&](const Services &s) { return s.items->getTag(cube, 2); }, "First"},
        {"server", [&](const Services &s) { return s.items->server(cube, "DisplacementHandler", 1); },
         [&](const Services &s) { return s.items->server(ball, "DisplacementHandler", 1); }, "LW_MorphMixer"},
        {"file", [&](const Services &s) { return s.objects->fileName(cube); },
         [&](const Services &s) { return s.objects->fileName(ball); }, "D:\\objects\\cube.lwo"},
    };
    for (const Case &c : cases) {
        activate([&](const Services &s) {
            const char *kept = c.call(s);
            ASSERT_NE(kept, nullptr) << c.service;
            EXPECT_STREQ(kept, c.text) << c.service;
            // Other services leave it alone.
            s.items->type(cube);
            // Both are queries on the same table that return no text of their own, so the kept
            // text has to survive them.
            s.items->parent(ball);
            EXPECT_FALSE(freed(kept)) << c.service;
            EXPECT_STREQ(kept, c.text) << c.service;
            c.next(s);
            // From here on the kept pointer may only be asked about. Comparing its text once more
            // would itself read freed memory.
            EXPECT_TRUE(freed(kept)) << c.service << " text still readable";
        });
    }
    // The scene's own texts are untouched.
    EXPECT_EQ(session.scene.name(*session.scene.find(lamp)), "Lamp");
    EXPECT_EQ(session.transcript.violationCount(), 0);
}

// Every selection change moves the list to new storage and frees the old,
// so a list pointer kept across a change reads freed memory.
TEST_F(StandinServicesTest, TheSelectionListMovesAtEveryChange) {
    activate([&](const Services &s) {
        // The table stays the same while its selectedItems member is changed, so the pointer has
        // to be read again from the table after each change.
        const ItemId *before = s.interfaceInfo->selectedItems;
        EXPECT_EQ(before[0], nullptr);
        session.scene.addToSelection(cube);
        const ItemId *added = s.interfaceInfo->selectedItems;
        EXPECT_NE(added, before);
        EXPECT_TRUE(freed(before));
        session.scene.addToSelection(cube);  // already selected: no change, no move
        EXPECT_EQ(s.interfaceInfo->selectedItems, added);
        session.scene.addToSelection(ball);
        EXPECT_TRUE(freed(added));
        const ItemId *both = s.interfaceInfo->selectedItems;
        EXPECT_EQ(both[0], cube);
        EXPECT_EQ(both[1], ball);
        EXPECT_EQ(both[2], nullptr);
        // Removing a selected item from the scene also takes it out of the selection, and that
        // counts as a change that moves the list.
        session.scene.removeItem(ball);
        EXPECT_TRUE(freed(both));
        EXPECT_EQ(s.interfaceInfo->selectedItems[0], cube);
        EXPECT_EQ(s.interfaceInfo->selectedItems[1], nullptr);
        const ItemId *left = s.interfaceInfo->selectedItems;
        session.scene.setSelection({lamp});
        EXPECT_TRUE(freed(left));
        EXPECT_EQ(s.interfaceInfo->selectedItems[0], lamp);
    });
}

// A list longer than Scene::movedUpTo grows in place while its block has
// room, so that adds stay O(1) on average; any other change still moves it.
TEST(StandinScene, ALongSelectionGrowsInPlaceAndStillMovesOnOtherChanges) {
    Scene scene;
    std::vector<ItemId> ids;
    // Three times the limit leaves two thirds of the adds in the range where the list may grow in
    // place.
    for (size_t i = 0; i < 3 * Scene::movedUpTo; ++i) ids.push_back(scene.addItem(ITEM_OBJECT, "O" + std::to_string(i)).id);
    size_t moves = 0;
    const ItemId *last = scene.interfaceRecord()->selectedItems;
    for (ItemId id : ids) {
        scene.addToSelection(id);
        const ItemId *now = scene.interfaceRecord()->selectedItems;
        // Counts the adds after which the list stands at another address.
        if (now != last) ++moves;
        last = now;
    }
    // Every add up to the limit moved it, then only a few doublings did.
    EXPECT_GT(moves, Scene::movedUpTo);
    // Growing from the limit to three times the limit takes about two doublings, so the allowance
    // of fewer than eight extra moves leaves some slack.
    EXPECT_LT(moves, Scene::movedUpTo + 8);
    // An ASSERT stops at the first wrong entry, where an EXPECT could report every entry after a
    // bad move.
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(last[i], ids[i]) << i;
    EXPECT_EQ(last[ids.size()], nullptr);
    scene.setSelection({ids[5], ids[5], ids[7]});  // each item once
    EXPECT_TRUE(freed(last));
    EXPECT_EQ(scene.selection(), (std::vector<ItemId>{ids[5], ids[7]}));
    // The selection keeps the order of selecting, not of creation: item 6 comes after item 7.
    scene.addToSelection(ids[6]);
    EXPECT_EQ(scene.selection(), (std::vector<ItemId>{ids[5], ids[7], ids[6]}));
}

// The first of a type is found past the scene's first blocks of items, and
// a removed one is passed over.
TEST(StandinScene, TheFirstOfATypeIsFoundInAnyBlockAndNeverARemovedOne) {
    Scene scene;
    // The lights end up as the 601st and the 902nd item, with objects before and between them, so
    // the search has to pass many items of another type both before and after the removal.
    for (int i = 0; i < 600; ++i) scene.addItem(ITEM_OBJECT, "O" + std::to_string(i));
    ItemId removed = scene.addItem(ITEM_LIGHT, "Gone").id;
    for (int i = 0; i < 300; ++i) scene.addItem(ITEM_OBJECT, "P" + std::to_string(i));
    ItemId light = scene.addItem(ITEM_LIGHT, "Lamp").id;
    EXPECT_EQ(scene.firstOfType(ITEM_LIGHT), removed);
    scene.removeItem(removed);
    EXPECT_EQ(scene.firstOfType(ITEM_LIGHT), light);
    // A type that was never added answers null, as does a type whose items have all been removed,
    // which the last check covers.
    EXPECT_EQ(scene.firstOfType(ITEM_CAMERA), nullptr);
    scene.removeItem(light);
    EXPECT_EQ(scene.firstOfType(ITEM_LIGHT), nullptr);
}

// Where a pointer has room, IDs lie above 2^32 and the transcript shows
// their short form; the same ID cut to 32 bits is an unknown item.
TEST_F(StandinServicesTest, AnIdCutTo32BitsIsAnUnknownItem) {
    if (sizeof(void *) < 8) GTEST_SKIP() << "a 32-bit ID has nothing to cut";
    uintptr_t number = reinterpret_cast<uintptr_t>(cube);
    // The low 32 bits are 0x1001, the same digits as the cube's short number 1001, so the expected
    // lines differ mainly in the 0x of an unknown item.
    ItemId cut = reinterpret_cast<ItemId>(number & 0xffffffffu);
    // Shifts twice by 16 because a single shift by 32 is undefined where uintptr_t has 32 bits,
    // and this line is compiled there even though the test is skipped.
    EXPECT_NE(number >> 16 >> 16, 0u);
    activate([&](const Services &s) {
        EXPECT_STREQ(s.items->name(cube), "Cube");
        EXPECT_EQ(s.items->name(cut), nullptr);
        EXPECT_EQ(s.items->parent(cut), nullptr);
        EXPECT_EQ(s.objects->fileName(cut), nullptr);
    });
    EXPECT_EQ(lines({LineKind::Query, LineKind::Violation}),
              (std::vector<std::string>{"query name 1001 -> \"Cube\"",
                                        "violation query name of unknown item 0x1001",
                                        "violation query parent of unknown item 0x1001",
                                        "violation query file of unknown item 0x1001"}));
    // The dump shows the short number as well. The ten characters include the space after it, so a
    // longer number would not match.
    EXPECT_EQ(session.scene.dump().front().substr(0, 10), "item 1001 ");
}

TEST(StandinTranscript, QuotingEscapesQuotesAndBytesButNotBackslashes) {
    // A null text gives the bare word none, while a text that reads "none" would come out in
    // quotes, so the two cannot be confused.
    EXPECT_EQ(quoteText(nullptr), "none");
    EXPECT_EQ(quoteText(""), "\"\"");
    // The single backslash of the path stays as it is, each inner quote gets a backslash before
    // it, and the newline and the byte a9 become \x0a and \xa9, with two lower-case hexadecimal
    // digits.
    EXPECT_EQ(quoteText("D:\\a \"b\"\n\xa9"), "\"D:\\a \\\"b\\\"\\x0a\\xa9\"");
}

}  // namespace
