#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/item_tree.h"
#include "failing_allocations.h"
#include "options/option_values.h"
#include "run/run_context.h"
#include "standin_run.h"
#include "option_values_test.h"

using nlohmann::json;

// Runs the conversion of the host's selection inside an activation.
static void convertOn(StandinRun &host, const json &part = json::object()) {
    // The activation has to begin before the context is made, because the context looks up the
    // host's services inside it. The context dies at the end of this function, so what the tests
    // read afterwards is the host's record.
    host.begin(part);
    RunContext context(hostGlobalLookup, host.channel());
    // In a helper this assertion returns from the helper alone: the conversion is skipped, but the
    // calling test goes on to its own checks.
    ASSERT_TRUE(context.hasRequiredServices());
    context.convertSelection();
}

// Holds one host for tests with a single scene and sets the options afresh for each test. The
// static helpers also serve hosts made inside a test.
class ConversionTest : public OptionValuesTest {
protected:
    StandinRun host;

    void SetUp() override {
        OptionValuesTest::SetUp();
        // Both texts are empty and one switch is on, the one for storing original names. With it
        // on, a tag line comes before the SelectItem of an object that has a file name, which
        // shifts the positions the tests index: the first SelectItem is at 2 with the tag and at 1
        // without.
        optionValues = OptionValues{"", "", 0, 0, 0, 1, 0};
    }

    void convert(const json &part = json::object()) { convertOn(host, part); }

    static std::string tag(ItemId id, const std::string &name, int index, int geometry) {
        return "tag " + idText(id) + " " + std::to_string(index) + " OriginalItem " +
               std::to_string(geometry) + " C:\\objects\\" + name + ".lwo";
    }
    static std::string selectItem(ItemId id) { return "SelectItem " + idText(id); }
    static std::string addToSelection(ItemId id) { return "AddToSelection " + idText(id); }

    // The commands of the walk alone, without tags and the closing restore.
    static Lines replaced(const StandinRun &run) {
        Lines names;
        // rfind from position 0 can match at the start alone, so it works as a prefix test. The 16
        // is the length of "ReplaceWithNull " with its space: "ReplaceWithNull a.lwo" leaves
        // "a.lwo".
        for (const std::string &command : run.commands())
            if (command.rfind("ReplaceWithNull ", 0) == 0) names.push_back(command.substr(16));
        return names;
    }
    Lines replaced() const { return replaced(host); }
};

// Comparing the whole list also proves what is absent: with the other switches off no shadow, bone
// or server command appears, and a is finished before b is begun.
TEST_F(ConversionTest, TwoObjectsWithDefaultOptions) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    host.select({a, b});
    convert();
    EXPECT_EQ(host.commands(true),
              (Lines{"AutoConfirm 1", tag(a, "a", 0, 1), selectItem(a), "ReplaceWithNull a.lwo",
                     tag(b, "b", 0, 1), selectItem(b), "ReplaceWithNull b.lwo", "AutoConfirm 0",
                     addToSelection(b), addToSelection(a)}));
    EXPECT_EQ(host.lines({LineKind::Message}), Lines{});
}

TEST_F(ConversionTest, WalkFollowsTreeOrderAndRestoreGoesBackwards) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId c = host.add(ITEM_OBJECT, "c");
    ItemId light = host.add(ITEM_LIGHT, "light");
    optionValues.storeOriginalNames = 0;
    host.select({c, light, a, b});
    convert();
    // The selection names c first, yet the walk goes a, b, c as the scene lists them and passes
    // over the light.
    EXPECT_EQ(replaced(), (Lines{"a.lwo", "b.lwo", "c.lwo"}));
    Lines commands = host.commands();
    // Four selected items and the AutoConfirm 0 before them make five lines, out of 1 + 3 * 2 + 1
    // + 4 = 12. The light is among them because the restore takes the selection as captured,
    // converted or not.
    Lines tail(commands.end() - 5, commands.end());
    EXPECT_EQ(tail, (Lines{"AutoConfirm 0", addToSelection(b), addToSelection(a),
                           addToSelection(light), addToSelection(c)}));
}

TEST_F(ConversionTest, DescendantsFollowTheOption) {
    optionValues.storeOriginalNames = 0;
    const struct {
        uint8_t includeDescendants;
        Lines replaced;
    } cases[] = {{1, {"top.lwo", "child.lwo", "belowLight.lwo"}}, {0, {"top.lwo"}}};
    // With the option on, the walk goes through the unconverted light to reach belowLight; with it
    // off, top alone is taken. belowSelectedLight stays out both times: the first selected item is
    // an object, so selectedLight is not marked and hands nothing down.
    for (const auto &c : cases) {
        StandinRun local;
        ItemId top = local.add(ITEM_OBJECT, "top");
        local.add(ITEM_OBJECT, "child", top);
        ItemId light = local.add(ITEM_LIGHT, "light", top);
        local.add(ITEM_OBJECT, "belowLight", light);
        ItemId selectedLight = local.add(ITEM_LIGHT, "selectedLight");
        local.add(ITEM_OBJECT, "belowSelectedLight", selectedLight);
        local.select({top, selectedLight});
        optionValues.includeDescendants = c.includeDescendants;
        convertOn(local);
        EXPECT_EQ(replaced(local), c.replaced);
    }
}

TEST_F(ConversionTest, AutoConfirmFramesTheWalkEvenWhenNothingIsConverted) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({light, obj});  // first item a light: only lights marked
    convert();
    // Nothing stands between the two AutoConfirm lines, yet both items are re-added, obj first
    // because it was selected last.
    EXPECT_EQ(host.commands(true), (Lines{"AutoConfirm 1", "AutoConfirm 0", addToSelection(obj),
                                          addToSelection(light)}));
}

TEST_F(ConversionTest, GeometryFlagAsksForPolygonsOnlyWithAtMostOnePoint) {
    struct Case {
        int32_t points, polygons;
        int flag;
        bool polygonsAsked;
    };
    // More than one point settles the flag as 1 without a polygon query. Otherwise the polygons
    // decide: 1 point and 0 polygons give 0, 0 points and 1 polygon give 1. A negative count such
    // as -3 takes this second way too.
    static const Case cases[] = {
        {1, 0, 0, true}, {0, 1, 1, true}, {2, 0, 1, false}, {0, 0, 0, true}, {-3, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.polygons));
        StandinRun local;
        ItemId obj = local.add(ITEM_OBJECT, "o");
        local.item(obj).points = c.points;
        local.item(obj).polygons = c.polygons;
        local.select({obj});
        convertOn(local);
        EXPECT_EQ(local.commands(true)[1], tag(obj, "o", 0, c.flag));
        Lines queries = local.lines({LineKind::Query});
        bool asked = std::any_of(queries.begin(), queries.end(), [](const std::string &line) {
            return line.rfind("query polygons ", 0) == 0;
        });
        EXPECT_EQ(asked, c.polygonsAsked);
    }
}

TEST_F(ConversionTest, OriginalItemTagReplacesTheFirstMatchOrIsAdded) {
    struct Case {
        std::vector<std::string> tags;
        int index;
    };
    // The index counts from 1, and 0 asks for a new tag. Case is ignored and a match needs no
    // space after the word, so "OriginalItemX" is replaced at 1, while the shorter "OriginalIte"
    // does not match and gives 0. With matches at 2 and 3 the first one, 2, is taken.
    const Case cases[] = {
        {{}, 0},
        {{"other", "originalitem 0 old"}, 2},
        {{"OriginalIte"}, 0},
        {{"OriginalItemX"}, 1},
        {{"x", "ORIGINALITEM a", "OriginalItem b"}, 2},
    };
    for (const Case &c : cases) {
        // back() may not be called on an empty vector, so the case without tags needs its own
        // text.
        SCOPED_TRACE(c.tags.empty() ? "no tags" : c.tags.back());
        StandinRun local;
        ItemId obj = local.add(ITEM_OBJECT, "o");
        // Inside this loop tag is the loop variable and hides the helper of that name; the
        // expectation below uses the helper again.
        for (const std::string &tag : c.tags) local.session.scene.appendTag(local.item(obj), tag);
        local.select({obj});
        convertOn(local);
        Lines commands = local.commands(true);
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands[1], tag(obj, "o", c.index, 1));
        // The tag is written on the object before it is selected.
        EXPECT_EQ(commands[2], selectItem(obj));
    }
}

TEST_F(ConversionTest, NullNameIsPrefixFileNamePartSuffix) {
    struct Case {
        const char *fileName;  // null: the host gives none
        const char *prefix, *suffix;
        const char *command;
        bool tagWritten;
    };
    // The part after the last backslash, slash or colon is used, with its extension, so the suffix
    // lands behind ".lwo". A path that ends in a separator has no such part and the item's name
    // Box steps in, though the tag is still written. Without a file name Box is used as well, but
    // there is nothing to store in a tag.
    static const Case cases[] = {
        {"D:\\objects\\cube.lwo", "N_", "_x", "ReplaceWithNull N_cube.lwo_x", true},
        {"D:\\objects\\cube.lwo", "", "", "ReplaceWithNull cube.lwo", true},
        {"D:/objects:cube.lwo", "", "", "ReplaceWithNull cube.lwo", true},
        {"D:\\objects\\", "N_", "_x", "ReplaceWithNull N_Box_x", true},
        {nullptr, "N_", "", "ReplaceWithNull N_Box", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        StandinRun local;
        ItemId obj = local.add(ITEM_OBJECT, "Box");
        // An added object already has a file name, so it must be cleared for the null case to have
        // none.
        local.session.scene.clearFile(local.item(obj));
        if (c.fileName) local.session.scene.setFile(local.item(obj), c.fileName);
        local.select({obj});
        // Both texts are set in each case, the empty ones too, or the "_x" of the fourth case
        // would remain in the fifth.
        setOptionText(optionValues.prefix, c.prefix);
        setOptionText(optionValues.suffix, c.suffix);
        convertOn(local);
        Lines commands = local.commands(true);
        EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end());
        bool tagged = std::any_of(commands.begin(), commands.end(),
                                  [](const std::string &s) { return s.rfind("tag ", 0) == 0; });
        EXPECT_EQ(tagged, c.tagWritten);
    }
}

TEST_F(ConversionTest, PrefixAndSuffixAreCutAt255Characters) {
    ItemId obj = host.add(ITEM_OBJECT, "o");
    host.select({obj});
    optionValues.storeOriginalNames = 0;
    // With both fields filled to the last byte, a reader that waited for a terminator would run on
    // past the field; the reading has to stop by count.
    memset(optionValues.prefix, 'p', sizeof optionValues.prefix);  // no terminator
    memset(optionValues.suffix, 's', sizeof optionValues.suffix);
    convert();
    // The name sent is 255 + 5 + 255 = 515 characters long: the cut applies to each text by
    // itself, not to the joined name.
    EXPECT_EQ(replaced(), Lines{std::string(255, 'p') + "o.lwo" + std::string(255, 's')});
}

TEST_F(ConversionTest, MissingItemNameReadsAsEmpty) {
    ItemId obj = host.add(ITEM_OBJECT, "o");
    host.item(obj).nameless = true;
    host.session.scene.clearFile(host.item(obj));
    host.select({obj});
    convert();
    Lines commands = host.commands(true);
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[1], selectItem(obj));  // no file name: no tag
    // Nothing to name the null by: it is called Null, never sent without a name.
    EXPECT_EQ(commands[2], "ReplaceWithNull Null");
    Lines drawn = host.lines({LineKind::Draw});
    // Takes the first text drawn, which belongs to the walk. The empty item name shows as two
    // quotes, and they appear escaped because the record puts the whole text in quotes.
    auto text = std::find_if(drawn.begin(), drawn.end(),
                             [](const std::string &line) { return line.rfind("draw text ", 0) == 0; });
    ASSERT_NE(text, drawn.end());
    EXPECT_EQ(*text, "draw text 1 " + std::to_string(COLOUR_STATUS_TEXT) + " 13 12 \"Vacuizing \\\"\\\"...\"");
}

TEST_F(ConversionTest, OptionalCommandsFollowTheOptions) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    host.add(ITEM_BONE, "bone", a);
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId inner = host.add(ITEM_OBJECT, "inner", b);
    host.add(ITEM_BONE, "innerBone", inner);
    // Shadow value 5 brings two commands, SelfShadow and ReceiveShadow, while 8 brings none, so a
    // value other than zero is not enough by itself.
    host.item(a).shadows = 5;
    host.item(b).shadows = 8;
    host.select({a, b});
    optionValues.storeOriginalNames = 0;
    optionValues.disableShadows = 1;
    optionValues.removeBones = 1;
    convert();
    // The bone sits directly below a, so a gets ClearAllBones. The bone under b belongs to inner,
    // one level further down, and b gets none. The optional commands follow the replacement and
    // come before the next object is selected.
    EXPECT_EQ(host.commands(true),
              (Lines{"AutoConfirm 1", selectItem(a), "ReplaceWithNull a.lwo", "SelfShadow",
                     "ReceiveShadow", "ClearAllBones", selectItem(b), "ReplaceWithNull b.lwo",
                     "AutoConfirm 0", addToSelection(b), addToSelection(a)}));
}

TEST_F(ConversionTest, MorphMixerSearchAsksTheHeadOfTheSelection) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    for (const char *name : {"Other", "lw_morphmixer", "LW_MorphMixer"}) {
        host.session.scene.appendServer(host.item(a), "DisplacementHandler", name);
    }
    ItemId b = host.add(ITEM_OBJECT, "b");
    host.session.scene.appendServer(host.item(b), "DisplacementHandler", "LW_MorphMixer");
    host.select({a});
    optionValues.storeOriginalNames = 0;
    optionValues.removeMorphMixer = 1;
    // After the replacement of a, the host puts b at the head.
    host.session.script.reactions = {{"ReplaceWithNull a.lwo", {b}}};
    convert();
    // Position 3 follows AutoConfirm 1, SelectItem and ReplaceWithNull. The index 1 comes from the
    // list of b; in the list of a the first match stands at 2.
    EXPECT_EQ(host.commands()[3], "RemoveServer DisplacementHandler 1");
    Lines serverQueries;
    for (const std::string &line : host.lines({LineKind::Query}))
        if (line.rfind("query server ", 0) == 0) serverQueries.push_back(line);
    ASSERT_FALSE(serverQueries.empty());
    // The query that finds the name is the last one, so the search ends at its first match.
    EXPECT_EQ(serverQueries.back(),
              "query server " + idText(b) + " \"DisplacementHandler\" 1 -> \"LW_MorphMixer\"");
    EXPECT_TRUE(host.session.scene.servers(host.item(b), "DisplacementHandler").empty());

    StandinRun local;
    ItemId c = local.add(ITEM_OBJECT, "c");
    for (const char *name : {"Other", "lw_morphmixer", "LW_MorphMixer"}) {
        local.session.scene.appendServer(local.item(c), "DisplacementHandler", name);
    }
    // Without a scripted reaction c stays at the head. Its list matches at 2 and 3 when case is
    // ignored; the command names 2 and is sent once, so one server goes for each object. Both
    // options set above still hold here.
    local.select({c});
    convertOn(local);
    Lines commands = local.commands();
    EXPECT_EQ(commands[3], "RemoveServer DisplacementHandler 2");
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string &s) { return s.rfind("RemoveServer", 0) == 0; }),
              1);
}

TEST_F(ConversionTest, ConfirmedAbortStopsTheWalkButNotTheRestore) {
    std::vector<ItemId> objects;
    ItemId parent = host.add(ITEM_OBJECT, "o1");
    objects.push_back(parent);
    // o3 sits deep below o2 so the abort must leave nested loops.
    ItemId o2 = host.add(ITEM_OBJECT, "o2", parent);
    objects.push_back(o2);
    ItemId mid = host.add(ITEM_LIGHT, "mid", o2);
    objects.push_back(host.add(ITEM_OBJECT, "o3", mid));
    objects.push_back(host.add(ITEM_OBJECT, "o4", o2));
    objects.push_back(host.add(ITEM_OBJECT, "o5"));
    host.select(objects);
    optionValues.storeOriginalNames = 0;
    host.session.script.answers = {true};
    // The scripted user closes the progress panel at 3 and the scripted answer confirms it. By
    // then o1 and o2 have been replaced; o3, o4 and o5 are left as they were.
    convert({{"user", {{"progress", {{"closeAt", {3}}}}}}});
    EXPECT_EQ(replaced(), (Lines{"o1.lwo", "o2.lwo"}));
    Lines commands = host.commands(true);
    auto autoOff = std::find(commands.begin(), commands.end(), "AutoConfirm 0");
    ASSERT_NE(autoOff, commands.end());
    // Six is the AutoConfirm 0 itself plus five AddToSelection lines. Leaving the walk early must
    // not skip either, or the host would stay in auto-confirm with its selection lost.
    EXPECT_EQ(commands.end() - autoOff, 6);  // all five captured items re-added
    EXPECT_EQ(commands.back(), addToSelection(objects[0]));
    // The restore opened a fresh panel after the abort.
    Lines panelLines = host.lines({LineKind::Panel});
    EXPECT_EQ(std::count_if(panelLines.begin(), panelLines.end(),
                            [](const std::string &s) { return s.rfind("panel create ", 0) == 0; }),
              2);
}

TEST_F(ConversionTest, NoProgressPanelMeansNothingIsSent) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    // The script refuses the first and the second panel, yet one message is expected. Not even
    // AutoConfirm may go out, since nothing would follow to switch it off.
    convert({{"user", {{"failPanelCreate", {1, 2}}}}});
    EXPECT_EQ(host.commands(true), Lines{});
    EXPECT_EQ(host.lines({LineKind::Message}),
              Lines{"message error \"Error creating progress panel, aborting\" none"});
}

TEST_F(ConversionTest, ProgressBarIsFullExactlyAtTheLastItem) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId c = host.add(ITEM_OBJECT, "c");
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({a, light, b, c});
    convert();
    // Three walk steps over 3, then four restore steps over 4.
    Lines fills;
    // Keeps the last two numbers of the line. Searching back from size - 4 skips the space in
    // front of the two-digit "18" and stops at the space before the width, so "132 18" is left.
    for (const std::string &box : host.boxes())
        if (box.rfind("0 60 150 ", 0) == 0) fills.push_back(box.substr(box.rfind(' ', box.size() - 4) + 1));
    // The full width is 398 and the division drops the fraction: 398 * 1 / 3 = 132 and 398 * 2 / 3
    // = 265, then 398 * 1 / 4 = 99. The light counts in the restore but not in the walk, hence the
    // different totals.
    EXPECT_EQ(fills, (Lines{"132 18", "265 18", "398 18", "99 18", "199 18", "298 18", "398 18"}));
}

TEST_F(ConversionTest, IdsAreFormattedAtFullWidth) {
    // The host's IDs lie above 2^32 where a pointer has room: an ID cut to 32
    // bits names no item, and its command is rejected.
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    if (sizeof(void *) == 8) {
        // Two shifts by 16 are used because one shift by 32 is undefined where uintptr_t has 32
        // bits, and this line is compiled there as well.
        EXPECT_NE(reinterpret_cast<uintptr_t>(obj) >> 16 >> 16, 0u);
    }
    host.select({obj});
    convert();
    Lines commands = host.commands(true);
    EXPECT_EQ(commands[2], "SelectItem " + idText(obj));
    EXPECT_EQ(commands.back(), "AddToSelection " + idText(obj));
}

TEST_F(ConversionTest, LongTextsAreSentWholeAndNoMemoryBreaksNothing) {
    std::string longName(3000, 'n');
    ItemId obj = host.add(ITEM_OBJECT, longName);
    host.select({obj});
    convert();
    EXPECT_EQ(replaced(), Lines{longName + ".lwo"});
    EXPECT_EQ(host.commands(true)[1], tag(obj, longName, 0, 1));

    StandinRun local;
    obj = local.add(ITEM_OBJECT, longName);
    local.select({obj});
    {
        // Even with no block to be had the frame must hold: auto-confirm is switched on and off
        // again although there is nothing to do between.
        FailingAllocations failing;  // no heap blocks: nothing long can be formatted
        convertOn(local);
    }
    // No tree and no captured selection: the walk and the restore are empty.
    EXPECT_EQ(local.commands(true), (Lines{"AutoConfirm 1", "AutoConfirm 0"}));
}

TEST_F(ConversionTest, LongTextWithoutAHeapBlockIsDroppedNotCut) {
    std::string longName(3000, 'n');
    ItemId obj = host.add(ITEM_OBJECT, longName);
    host.select({obj});
    // Fail only blocks of the size of the long command and tag texts (the
    // tree's blocks of nodes are served).
    {
        // The gate returns true to serve a request. Texts with the 3000-character name need more
        // than 2048 bytes and are refused, while the captured selection of one item fits below
        // that, which is why the restore still works here.
        HeapGate gate([](long, size_t size) { return size < 2048 || size == itemNodeBlockBytes(itemNodesPerBlock); });
        convert();
    }
    // Nothing is sent for an object whose texts cannot all be had.
    EXPECT_EQ(host.commands(true), (Lines{"AutoConfirm 1", "AutoConfirm 0", addToSelection(obj)}));
    // Status texts are shortened, never run past their buffer.
    Lines texts = host.texts();
    // One text comes from the walk and one from the restore: the status is drawn even for the
    // object whose commands are then dropped.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), 1023u);
}

// ---- Deep hierarchies -------------------------------------------------------

struct DeepChainResult {
    size_t replaced = 0;
    size_t restored = 0;
    bool lastConverted = false;
};

// Carries the host to the thread through its single pointer argument. The thread uses the host and
// leaves the result alone; the test fills that in after the join.
struct DeepChain {
    StandinRun *host;
    DeepChainResult result;
};

static void *convertDeepChain(void *argument) {
    DeepChain *chain = static_cast<DeepChain *>(argument);
    // Painting a hundred thousand progress pictures would only cost time.
    convertOn(*chain->host, {{"display", {{"paint", false}}}});
    // Ends the activation on the thread that began it, before the test reads the record.
    chain->host->end();
    return nullptr;
}

TEST_F(ConversionTest, HundredThousandDeepChainNeedsNoDeepStack) {
    ItemId parent = nullptr;
    ItemId top = nullptr;
    for (int i = 0; i < 100000; ++i) {
        parent = host.add(ITEM_OBJECT, "d" + std::to_string(i), parent);
        // parent moves down with each turn, so the first item is kept here to be selected.
        if (i == 0) top = parent;
    }
    host.select({top});
    optionValues.includeDescendants = 1;
    optionValues.storeOriginalNames = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 1 << 20 bytes shared by 100000 levels is about 10 bytes a level, less than a call frame
    // needs, so a build, walk or marking that recursed per level would overflow.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
    pthread_t thread;
    DeepChain chain = {&host, {}};
    ASSERT_EQ(pthread_create(&thread, &attributes, convertDeepChain, &chain), 0);
    // The join must come before the record is read, and before chain, which lives on this stack,
    // goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    Lines commands = host.commands();
    DeepChainResult &result = chain.result;
    for (const std::string &command : commands) {
        if (command.rfind("ReplaceWithNull", 0) == 0) result.replaced += 1;
        if (command.rfind("AddToSelection", 0) == 0) result.restored += 1;
    }
    // The stream ends with the last replacement, AutoConfirm 0 and one AddToSelection, so the
    // deepest item, d99999, is third from the end. The size test keeps the unsigned subtraction
    // from wrapping round.
    result.lastConverted = commands.size() > 2 && commands[commands.size() - 3] == "ReplaceWithNull d99999.lwo";
    EXPECT_EQ(result.replaced, 100000u);
    EXPECT_EQ(result.restored, 1u);
    EXPECT_TRUE(result.lastConverted);
}
