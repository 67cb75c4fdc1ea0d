#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/item_tree.h"
#include "core_fake_host.h"
#include "options/option_values.h"
#include "shell/run_context.h"

using Calls = std::vector<std::string>;

class ConversionTest : public ::testing::Test {
protected:
    CoreFakeHost host;
    OptionValues savedOptions;

    void SetUp() override {
        savedOptions = optionValues;
        optionValues = OptionValues{"", "", 0, 0, 0, 1, 0};
    }
    void TearDown() override { optionValues = savedOptions; }

    void convert() {
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        ASSERT_TRUE(context.hasRequiredServices());
        context.convertSelection();
    }

    std::string tag(const std::string &name, int index, int geometry) {
        return "tag " + name + " " + std::to_string(index) + " OriginalItem " +
               std::to_string(geometry) + " C:\\objects\\" + name + ".lwo";
    }
    std::string selectItem(ItemId id) { return "SelectItem " + hexId(id); }
    std::string addToSelection(ItemId id) { return "AddToSelection " + hexId(id); }

    // The commands of the walk alone, without tags and the closing restore.
    Calls replaced() {
        Calls names;
        for (const std::string &command : host.commands)
            if (command.rfind("ReplaceWithNull ", 0) == 0) names.push_back(command.substr(16));
        return names;
    }
};

TEST_F(ConversionTest, TwoObjectsWithDefaultOptions) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    host.select({a, b});
    convert();
    EXPECT_EQ(host.commands,
              (Calls{"AutoConfirm 1", tag("a", 0, 1), selectItem(a), "ReplaceWithNull a.lwo",
                     tag("b", 0, 1), selectItem(b), "ReplaceWithNull b.lwo", "AutoConfirm 0",
                     addToSelection(b), addToSelection(a)}));
    EXPECT_EQ(host.errors, Calls{});
}

TEST_F(ConversionTest, WalkFollowsTreeOrderAndRestoreGoesBackwards) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId c = host.add(ITEM_OBJECT, "c");
    ItemId light = host.add(ITEM_LIGHT, "light");
    optionValues.storeOriginalNames = 0;
    host.select({c, light, a, b});
    convert();
    EXPECT_EQ(replaced(), (Calls{"a.lwo", "b.lwo", "c.lwo"}));
    Calls tail(host.commands.end() - 5, host.commands.end());
    EXPECT_EQ(tail, (Calls{"AutoConfirm 0", addToSelection(b), addToSelection(a),
                           addToSelection(light), addToSelection(c)}));
}

TEST_F(ConversionTest, DescendantsFollowTheOption) {
    ItemId top = host.add(ITEM_OBJECT, "top");
    host.add(ITEM_OBJECT, "child", top);
    ItemId light = host.add(ITEM_LIGHT, "light", top);
    host.add(ITEM_OBJECT, "belowLight", light);
    ItemId selectedLight = host.add(ITEM_LIGHT, "selectedLight");
    host.add(ITEM_OBJECT, "belowSelectedLight", selectedLight);
    host.select({top, selectedLight});
    optionValues.storeOriginalNames = 0;

    optionValues.includeDescendants = 1;
    convert();
    EXPECT_EQ(replaced(), (Calls{"top.lwo", "child.lwo", "belowLight.lwo"}));

    host.commands.clear();
    host.select({top, selectedLight});
    optionValues.includeDescendants = 0;
    convert();
    EXPECT_EQ(replaced(), (Calls{"top.lwo"}));
}

TEST_F(ConversionTest, AutoConfirmFramesTheWalkEvenWhenNothingIsConverted) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({light, obj});  // first item a light: only lights marked
    convert();
    EXPECT_EQ(host.commands, (Calls{"AutoConfirm 1", "AutoConfirm 0", addToSelection(obj),
                                    addToSelection(light)}));
}

TEST_F(ConversionTest, GeometryFlagAsksForPolygonsOnlyWithAtMostOnePoint) {
    struct Case {
        int32_t points, polygons;
        int flag;
        bool polygonsAsked;
    };
    static const Case cases[] = {
        {1, 0, 0, true}, {0, 1, 1, true}, {2, 0, 1, false}, {0, 0, 0, true}, {-3, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.polygons));
        CoreFakeHost local;
        ItemId obj = local.add(ITEM_OBJECT, "o");
        local.item(obj).points = c.points;
        local.item(obj).polygons = c.polygons;
        local.select({obj});
        {
            RunContext context(CoreFakeHost::globalLookup, &local.channel);
            context.convertSelection();
        }
        EXPECT_EQ(local.commands[1], "tag o 0 OriginalItem " + std::to_string(c.flag) +
                                         " C:\\objects\\o.lwo");
        bool asked = std::find(local.queries.begin(), local.queries.end(), "polygons o") !=
                     local.queries.end();
        EXPECT_EQ(asked, c.polygonsAsked);
    }
    CoreFakeHost::current() = &host;
}

TEST_F(ConversionTest, OriginalItemTagReplacesTheFirstMatchOrIsAdded) {
    struct Case {
        std::vector<std::string> tags;
        int index;
    };
    const Case cases[] = {
        {{}, 0},
        {{"other", "originalitem 0 old"}, 2},
        {{"OriginalIte"}, 0},
        {{"OriginalItemX"}, 1},
        {{"x", "ORIGINALITEM a", "OriginalItem b"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tags.empty() ? "no tags" : c.tags.back());
        CoreFakeHost local;
        ItemId obj = local.add(ITEM_OBJECT, "o");
        local.item(obj).tags = c.tags;
        local.select({obj});
        {
            RunContext context(CoreFakeHost::globalLookup, &local.channel);
            context.convertSelection();
        }
        EXPECT_EQ(local.commands[1], "tag o " + std::to_string(c.index) +
                                         " OriginalItem 1 C:\\objects\\o.lwo");
        // The tag is written on the object before it is selected.
        EXPECT_EQ(local.commands[2], "SelectItem " + hexId(obj));
    }
    CoreFakeHost::current() = &host;
}

TEST_F(ConversionTest, NullNameIsPrefixFileNamePartSuffix) {
    struct Case {
        const char *fileName;  // null: the host gives none
        const char *prefix, *suffix;
        const char *command;
        bool tagWritten;
    };
    static const Case cases[] = {
        {"D:\\objects\\cube.lwo", "N_", "_x", "ReplaceWithNull N_cube.lwo_x", true},
        {"D:\\objects\\cube.lwo", "", "", "ReplaceWithNull cube.lwo", true},
        {"D:/objects:cube.lwo", "", "", "ReplaceWithNull cube.lwo", true},
        {"D:\\objects\\", "N_", "_x", "ReplaceWithNull N_Box_x", true},
        {nullptr, "N_", "", "ReplaceWithNull N_Box", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        CoreFakeHost local;
        ItemId obj = local.add(ITEM_OBJECT, "Box");
        local.item(obj).hasFileName = c.fileName != nullptr;
        if (c.fileName) local.item(obj).fileName = c.fileName;
        local.select({obj});
        setOptionText(optionValues.prefix, c.prefix);
        setOptionText(optionValues.suffix, c.suffix);
        {
            RunContext context(CoreFakeHost::globalLookup, &local.channel);
            context.convertSelection();
        }
        EXPECT_NE(std::find(local.commands.begin(), local.commands.end(), c.command),
                  local.commands.end());
        bool tagged = std::any_of(local.commands.begin(), local.commands.end(),
                                  [](const std::string &s) { return s.rfind("tag ", 0) == 0; });
        EXPECT_EQ(tagged, c.tagWritten);
    }
    CoreFakeHost::current() = &host;
}

TEST_F(ConversionTest, PrefixAndSuffixAreCutAt255Characters) {
    ItemId obj = host.add(ITEM_OBJECT, "o");
    host.select({obj});
    optionValues.storeOriginalNames = 0;
    memset(optionValues.prefix, 'p', sizeof optionValues.prefix);  // no terminator
    memset(optionValues.suffix, 's', sizeof optionValues.suffix);
    convert();
    EXPECT_EQ(replaced(), Calls{std::string(255, 'p') + "o.lwo" + std::string(255, 's')});
}

TEST_F(ConversionTest, MissingItemNameReadsAsEmpty) {
    ItemId obj = host.add(ITEM_OBJECT, "o");
    host.item(obj).hasName = false;
    host.item(obj).hasFileName = false;
    host.select({obj});
    convert();
    EXPECT_EQ(host.commands[1], selectItem(obj));  // no file name: no tag
    EXPECT_EQ(host.commands[2], "ReplaceWithNull ");
    ASSERT_FALSE(host.texts.empty());
    EXPECT_EQ(host.texts[0], "Vacuizing \"\"... colour 4140 at 13,32");
}

TEST_F(ConversionTest, OptionalCommandsFollowTheOptions) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    host.add(ITEM_BONE, "bone", a);
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId inner = host.add(ITEM_OBJECT, "inner", b);
    host.add(ITEM_BONE, "innerBone", inner);
    host.item(a).shadows = 5;
    host.item(b).shadows = 0 | 8;
    host.select({a, b});
    optionValues.storeOriginalNames = 0;
    optionValues.disableShadows = 1;
    optionValues.removeBones = 1;
    convert();
    EXPECT_EQ(host.commands,
              (Calls{"AutoConfirm 1", selectItem(a), "ReplaceWithNull a.lwo", "SelfShadow",
                     "ReceiveShadow", "ClearAllBones", selectItem(b), "ReplaceWithNull b.lwo",
                     "AutoConfirm 0", addToSelection(b), addToSelection(a)}));
}

TEST_F(ConversionTest, MorphMixerSearchAsksTheHeadOfTheSelection) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    host.item(a).displacementServers = {"Other", "lw_morphmixer", "LW_MorphMixer"};
    ItemId b = host.add(ITEM_OBJECT, "b");
    host.item(b).displacementServers = {"LW_MorphMixer"};
    host.select({a});
    optionValues.storeOriginalNames = 0;
    optionValues.removeMorphMixer = 1;
    // After the SelectItem of a, pretend the host put b at the head.
    host.onCommand = [&](const std::string &command) {
        if (command == "ReplaceWithNull a.lwo") host.select({b});
    };
    convert();
    EXPECT_EQ(host.commands[3], "RemoveServer DisplacementHandler 1");
    EXPECT_EQ(host.queries.back(), "server b DisplacementHandler 1");

    CoreFakeHost local;
    ItemId c = local.add(ITEM_OBJECT, "c");
    local.item(c).displacementServers = {"Other", "lw_morphmixer", "LW_MorphMixer"};
    local.select({c});
    {
        RunContext context(CoreFakeHost::globalLookup, &local.channel);
        context.convertSelection();
    }
    EXPECT_EQ(local.commands[3], "RemoveServer DisplacementHandler 2");
    EXPECT_EQ(std::count_if(local.commands.begin(), local.commands.end(),
                            [](const std::string &s) { return s.rfind("RemoveServer", 0) == 0; }),
              1);
    CoreFakeHost::current() = &host;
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
    host.closeAtPoll = 3;
    host.answers = {1};
    convert();
    EXPECT_EQ(replaced(), (Calls{"o1.lwo", "o2.lwo"}));
    auto autoOff = std::find(host.commands.begin(), host.commands.end(), "AutoConfirm 0");
    ASSERT_NE(autoOff, host.commands.end());
    EXPECT_EQ(host.commands.end() - autoOff, 6);  // all five captured items re-added
    EXPECT_EQ(host.commands.back(), addToSelection(objects[0]));
    // The restore opened a fresh panel after the abort.
    EXPECT_EQ(std::count_if(host.panelCalls.begin(), host.panelCalls.end(),
                            [](const std::string &s) { return s.rfind("create ", 0) == 0; }),
              2);
}

TEST_F(ConversionTest, NoProgressPanelMeansNothingIsSent) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    host.createFails = true;
    convert();
    EXPECT_EQ(host.commands, Calls{});
    EXPECT_EQ(host.errors, Calls{"Error creating progress panel, aborting"});
}

TEST_F(ConversionTest, ProgressBarIsFullExactlyAtTheLastItem) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b");
    ItemId c = host.add(ITEM_OBJECT, "c");
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({a, light, b, c});
    convert();
    // Three walk steps over 3, then four restore steps over 4.
    Calls fills;
    for (const std::string &box : host.boxes)
        if (box.rfind("0,60,150", 0) == 0) fills.push_back(box.substr(box.find("size ") + 5));
    EXPECT_EQ(fills, (Calls{"132x18", "265x18", "398x18", "99x18", "199x18", "298x18", "398x18"}));
}

TEST_F(ConversionTest, IdsAreFormattedAtFullWidth) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    convert();
    std::string expected = hexId(obj);
    if (sizeof(void *) == 8) {
        EXPECT_GT(expected.size(), 8u);
    }
    EXPECT_EQ(host.commands[2], "SelectItem " + expected);
    EXPECT_EQ(host.commands.back(), "AddToSelection " + expected);
}

TEST_F(ConversionTest, LongTextsAreSentWholeAndNoMemoryBreaksNothing) {
    std::string longName(3000, 'n');
    ItemId obj = host.add(ITEM_OBJECT, longName);
    host.select({obj});
    convert();
    EXPECT_EQ(replaced(), Calls{longName + ".lwo"});
    EXPECT_EQ(host.commands[1], "tag " + longName + " 0 OriginalItem 1 C:\\objects\\" + longName + ".lwo");

    host.commands.clear();
    host.select({obj});
    {
        FailingAllocations failing;  // no heap blocks: nothing long can be formatted
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        context.convertSelection();
    }
    // No tree and no captured selection: the walk and the restore are empty.
    EXPECT_EQ(host.commands, (Calls{"AutoConfirm 1", "AutoConfirm 0"}));
}

TEST_F(ConversionTest, LongTextWithoutAHeapBlockIsDroppedNotCut) {
    std::string longName(3000, 'n');
    ItemId obj = host.add(ITEM_OBJECT, longName);
    host.select({obj});
    // Fail only blocks of the size of the long command and tag texts.
    static const size_t limit = 2048;
    setAllocationGate([](size_t size) { return size < limit; });
    {
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        context.convertSelection();
    }
    setAllocationGate(nullptr);
    // Nothing is sent for an object whose texts cannot all be had.
    EXPECT_EQ(host.commands, (Calls{"AutoConfirm 1", "AutoConfirm 0", addToSelection(obj)}));
    // Status texts are shortened, never run past their buffer.
    EXPECT_EQ(host.texts.size(), 2u);
    EXPECT_EQ(host.texts[0].size(), std::string(" colour 4140 at 13,32").size() + 1023);
}

// ---- Deep hierarchies -------------------------------------------------------

struct DeepChainResult {
    size_t replaced = 0;
    size_t restored = 0;
    bool lastConverted = false;
};

static void *convertDeepChain(void *argument) {
    DeepChainResult *result = static_cast<DeepChainResult *>(argument);
    CoreFakeHost &host = CoreFakeHost::self();
    {
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        context.convertSelection();
    }
    for (const std::string &command : host.commands) {
        if (command.rfind("ReplaceWithNull", 0) == 0) result->replaced += 1;
        if (command.rfind("AddToSelection", 0) == 0) result->restored += 1;
    }
    result->lastConverted = host.commands.size() > 2 &&
                            host.commands[host.commands.size() - 3] == "ReplaceWithNull d99999.lwo";
    return nullptr;
}

TEST_F(ConversionTest, HundredThousandDeepChainNeedsNoDeepStack) {
    ItemId parent = nullptr;
    ItemId top = nullptr;
    for (int i = 0; i < 100000; ++i) {
        parent = host.add(ITEM_OBJECT, "d" + std::to_string(i), parent);
        if (i == 0) top = parent;
    }
    host.select({top});
    optionValues.includeDescendants = 1;
    optionValues.storeOriginalNames = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
    pthread_t thread;
    DeepChainResult result;
    ASSERT_EQ(pthread_create(&thread, &attributes, convertDeepChain, &result), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(result.replaced, 100000u);
    EXPECT_EQ(result.restored, 1u);
    EXPECT_TRUE(result.lastConverted);
}
