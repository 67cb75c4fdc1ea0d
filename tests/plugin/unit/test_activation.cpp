#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/option_values.h"
#include "shell/activation.h"
#include "run/run_context.h"
#include "standin_run.h"
#include "option_values_test.h"

using nlohmann::json;

namespace {

// The list is compared in order and with its repeats: messages and panel services are each looked
// up twice during one construction.
const Lines constructionLookups = {
    "lookup \"Info Messages 2\" given",     "lookup \"LWPanelServices\" given",
    "lookup \"Info Messages 2\" given",     "lookup \"LW Interface Info 3\" given",
    "lookup \"LW Item Info 3\" given",      "lookup \"LW Bone Info 3\" given",
    "lookup \"LW Object Info 4\" given",    "lookup \"LWPanelServices\" given",
};

// The scripted user's part that accepts the form with these settings.
json formSettings(const json &settings) { return {{"user", {{"form", {{{"set", settings}}, "accept"}}}}}; }

}  // namespace

// Accepting the form changes the global option values, so the base fixture has to restore them
// after each test.
class ActivationTest : public OptionValuesTest {
protected:
    StandinRun host;
};

TEST(ModuleDescriptor, DescribesOneLayoutGenericServer) {
    EXPECT_EQ(_mod_descrip.syncWord, 0x04121994u);
    EXPECT_EQ(_mod_descrip.interfaceVersion, 3u);
    EXPECT_EQ(_mod_descrip.machineCode, 0x300u);
    // The startup result is compared only as a pointer value and never read through.
    EXPECT_EQ(_mod_descrip.startupFunction(), reinterpret_cast<void *>(4));
    _mod_descrip.shutdownFunction(nullptr);
    const ServerRecord *server = _mod_descrip.serverTable;
    EXPECT_STREQ(server[0].hostClass, "LayoutGeneric");
    EXPECT_STREQ(server[0].serverName, "KX-R_Vacuize");
    EXPECT_EQ(server[0].activateFunction, &ActivateGeneric);
    EXPECT_STREQ(server[0].tagList[0].tagText, "KX-R  Vacuize");
    EXPECT_EQ(server[0].tagList[0].tagCode, 0x409u);
    EXPECT_STREQ(server[0].tagList[1].tagText, "Vacuize");
    EXPECT_EQ(server[0].tagList[1].tagCode, 0x10409u);
    // A null text and zero code end the tag list, just as an all-null record ends the server table
    // below.
    EXPECT_EQ(server[0].tagList[2].tagText, nullptr);
    EXPECT_EQ(server[0].tagList[2].tagCode, 0u);
    EXPECT_EQ(server[1].hostClass, nullptr);
    EXPECT_EQ(server[1].serverName, nullptr);
    EXPECT_EQ(server[1].activateFunction, nullptr);
    EXPECT_EQ(server[1].tagList, nullptr);
}

TEST_F(ActivationTest, ConstructionLooksUpServicesInOrderAndReadsTheFirstType) {
    // A light is selected on purpose: construction only records the first type, and refusing it is
    // left to checkSelection.
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({light});
    host.begin();
    {
        RunContext context(hostGlobalLookup, host.channel());
        EXPECT_EQ(host.lines({LineKind::Lookup}), constructionLookups);
        EXPECT_EQ(context.firstSelectedType, ITEM_LIGHT);
        // The constructor publishes the context through this global and the destructor clears it,
        // which is why the context lives in an inner block.
        EXPECT_EQ(activeRunContext, &context);
        EXPECT_EQ(context.selection.count, 0u);
        EXPECT_EQ(context.progress.total, 0);
    }
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, WrongVersionLooksUpNothing) {
    // Values below and above the accepted 2 must be turned away before the host is asked for
    // anything.
    for (int32_t version : {1, 3, 0, -2}) {
        EXPECT_EQ(host.activate(version), 1);
    }
    EXPECT_EQ(host.lines({LineKind::Lookup}), Lines{});
}

TEST_F(ActivationTest, MissingServiceEndsTheActivationWithTwoAndNothingShown) {
    struct Case {
        const char *what;
        // Null means no service is withheld and the fault lies in the channel instead.
        const char *withheld;
        ChannelGiven channel;
    };
    static const Case cases[] = {
        {"messages", "Info Messages 2", ChannelGiven::Whole},
        {"interface", "LW Interface Info 3", ChannelGiven::Whole},
        {"items", "LW Item Info 3", ChannelGiven::Whole},
        {"objects", "LW Object Info 4", ChannelGiven::Whole},
        {"channel", nullptr, ChannelGiven::None},
        {"evaluate", nullptr, ChannelGiven::WithoutEvaluate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case keeps a service withheld in one from being missing in the next.
        StandinRun local;
        ItemId obj = local.add(ITEM_OBJECT, "obj");
        local.select({obj});
        if (c.withheld) local.session.script.withheldServices.insert(c.withheld);
        local.session.script.channel = c.channel;
        EXPECT_EQ(local.activate(), 2);
        // Lookups are left out of this comparison, since they do take place; nothing may be shown
        // or changed.
        EXPECT_EQ(local.lines({LineKind::Message, LineKind::Command, LineKind::Tag, LineKind::Panel,
                               LineKind::Form}),
                  Lines{});
        EXPECT_EQ(activeRunContext, nullptr);
    }
}

TEST_F(ActivationTest, BoneInfoIsNotRequired) {
    host.session.script.withheldServices.insert("LW Bone Info 3");
    host.begin();
    RunContext context(hostGlobalLookup, host.channel());
    EXPECT_TRUE(context.hasRequiredServices());
    EXPECT_TRUE(host.hasLine("lookup \"LW Bone Info 3\" withheld"));
}

TEST_F(ActivationTest, SelectionCheckRefusesEmptyAndNonObjectSelections) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    ItemId light = host.add(ITEM_LIGHT, "light");
    struct Case {
        std::vector<ItemId> selection;
        const char *error;  // null: passes
    };
    const Case cases[] = {
        {{}, "Vacuize Error: At least one object must be selected"},
        {{light, obj}, "Vacuize Error: Vacuize only works on objects"},
        {{obj, light}, nullptr},
    };
    for (const Case &c : cases) {
        host.select(c.selection);
        // The context reads the selection when it is constructed, so each case selects, begins the
        // host and then builds a new one.
        host.begin();
        size_t first = host.mark();
        RunContext context(hostGlobalLookup, host.channel());
        EXPECT_EQ(context.checkSelection(), c.error == nullptr);
        EXPECT_EQ(host.linesFrom(first, {LineKind::Message}),
                  c.error ? Lines{"message error \"" + std::string(c.error) + "\" none"} : Lines{});
    }
}

// The whole activation as a scenario runs it (selection_empty shows the
// same run line by line).
TEST_F(ActivationTest, RefusedSelectionReturnsZeroWithoutTheForm) {
    EXPECT_EQ(host.activate(), 0);
    EXPECT_EQ(host.lines({LineKind::Message}),
              Lines{"message error \"Vacuize Error: At least one object must be selected\" none"});
    EXPECT_EQ(host.commands(true), Lines{});
    EXPECT_EQ(host.lines({LineKind::Form}), Lines{});
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, AcceptedFormConvertsWithTheFormValues) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    EXPECT_EQ(host.activate(2, formSettings({{"Prefix With", "N_"}, {"Store Original Names", false}})), 0);
    // Turning AutoConfirm on and off encloses the conversion, and the selection is put back last.
    // The new name is the form's prefix followed by the object's file name.
    EXPECT_EQ(host.commands(true), (Lines{"AutoConfirm 1", "SelectItem " + idText(obj),
                                          "ReplaceWithNull N_obj.lwo", "AutoConfirm 0",
                                          "AddToSelection " + idText(obj)}));
    // The accepted prefix outlives the activation in the global values.
    EXPECT_STREQ(optionValues.prefix, "N_");
    // A panel or form left alive would be a violation, which fails the test.
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, CancelledFormOrMissingFormServiceConvertsNothing) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    // Cancelling is a normal end and returns 0, while a form that cannot be shown counts as a
    // missing service and returns 2.
    EXPECT_EQ(host.activate(2, {{"user", {{"form", {"cancel"}}}}}), 0);
    host.session.script.withheldServices.insert("LWXPanel");
    EXPECT_EQ(host.activate(), 2);
    // The log covers both activations, so one check at the end is enough for the two.
    EXPECT_EQ(host.commands(true), Lines{});
    EXPECT_EQ(host.lines({LineKind::Message}), Lines{});
}
