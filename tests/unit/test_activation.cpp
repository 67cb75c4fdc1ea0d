#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fake_host.h"
#include "options/option_values.h"
#include "shell/activation.h"
#include "shell/run_context.h"

using Calls = std::vector<std::string>;

class ActivationTest : public ::testing::Test {
protected:
    CoreFakeHost host;
    OptionValues savedOptions;

    void SetUp() override { savedOptions = optionValues; }
    void TearDown() override { optionValues = savedOptions; }

    int activate(int32_t version = 2) {
        return ActivateGeneric(version, CoreFakeHost::globalLookup, &host.channel, nullptr);
    }
};

TEST(ModuleDescriptor, DescribesOneLayoutGenericServer) {
    EXPECT_EQ(_mod_descrip.syncWord, 0x04121994u);
    EXPECT_EQ(_mod_descrip.interfaceVersion, 3u);
    EXPECT_EQ(_mod_descrip.machineCode, 0x300u);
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
    EXPECT_EQ(server[0].tagList[2].tagText, nullptr);
    EXPECT_EQ(server[0].tagList[2].tagCode, 0u);
    // A record of nulls after the single server ends the table, as the null tag ends the tag list.
    EXPECT_EQ(server[1].hostClass, nullptr);
    EXPECT_EQ(server[1].serverName, nullptr);
    EXPECT_EQ(server[1].activateFunction, nullptr);
    EXPECT_EQ(server[1].tagList, nullptr);
}

TEST_F(ActivationTest, ConstructionLooksUpServicesInOrderAndReadsTheFirstType) {
    ItemId light = host.add(ITEM_LIGHT, "light");
    host.select({light});
    {
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        EXPECT_EQ(host.lookups,
                  (Calls{"Info Messages 2", "LWPanelServices", "Info Messages 2",
                         "LW Interface Info 3", "LW Item Info 3", "LW Bone Info 3",
                         "LW Object Info 4", "LWPanelServices"}));
        EXPECT_EQ(context.firstSelectedType, ITEM_LIGHT);
        EXPECT_EQ(activeRunContext, &context);
        EXPECT_EQ(context.selection.count, 0u);
        EXPECT_EQ(context.progress.total, 0);
    }
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, WrongVersionLooksUpNothing) {
    for (int32_t version : {1, 3, 0, -2}) {
        EXPECT_EQ(activate(version), 1);
    }
    EXPECT_EQ(host.lookups, Calls{});
}

TEST_F(ActivationTest, MissingServiceEndsTheActivationWithTwoAndNothingShown) {
    struct Case {
        const char *what;
        const char *withheld;
        bool noChannel, noEvaluate;
    };
    static const Case cases[] = {
        {"messages", "Info Messages 2", false, false},
        {"interface", "LW Interface Info 3", false, false},
        {"items", "LW Item Info 3", false, false},
        {"objects", "LW Object Info 4", false, false},
        {"channel", nullptr, true, false},
        {"evaluate", nullptr, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CoreFakeHost local;
        ItemId obj = local.add(ITEM_OBJECT, "obj");
        local.select({obj});
        if (c.withheld) local.withheld.insert(c.withheld);
        if (c.noEvaluate) local.channel.evaluate = nullptr;
        CommandChannel *channel = c.noChannel ? nullptr : &local.channel;
        EXPECT_EQ(ActivateGeneric(2, CoreFakeHost::globalLookup, channel, nullptr), 2);
        EXPECT_EQ(local.errors, Calls{});
        EXPECT_EQ(local.commands, Calls{});
        EXPECT_EQ(local.panelCalls, Calls{});
        EXPECT_EQ(activeRunContext, nullptr);
    }
    CoreFakeHost::current() = &host;
}

TEST_F(ActivationTest, BoneInfoIsNotRequired) {
    host.withheld.insert("LW Bone Info 3");
    RunContext context(CoreFakeHost::globalLookup, &host.channel);
    EXPECT_TRUE(context.hasRequiredServices());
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
        host.errors.clear();
        RunContext context(CoreFakeHost::globalLookup, &host.channel);
        EXPECT_EQ(context.checkSelection(), c.error == nullptr);
        EXPECT_EQ(host.errors, c.error ? Calls{c.error} : Calls{});
    }
}

TEST_F(ActivationTest, RefusedSelectionReturnsZeroWithoutTheForm) {
    host.formResult = 1;
    EXPECT_EQ(activate(), 0);
    EXPECT_EQ(host.errors, Calls{"Vacuize Error: At least one object must be selected"});
    EXPECT_EQ(host.commands, Calls{});
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, AcceptedFormConvertsWithTheFormValues) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    host.formPrefix = "N_";
    host.formSwitches[3] = 0;  // store original names off
    EXPECT_EQ(activate(), 0);
    EXPECT_EQ(host.commands, (Calls{"AutoConfirm 1", "SelectItem " + hexId(obj),
                                    "ReplaceWithNull N_obj.lwo", "AutoConfirm 0",
                                    "AddToSelection " + hexId(obj)}));
    EXPECT_STREQ(optionValues.prefix, "N_");
    EXPECT_EQ(host.panelsAlive, 0);
    EXPECT_EQ(activeRunContext, nullptr);
}

TEST_F(ActivationTest, CancelledFormOrMissingFormServiceConvertsNothing) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    host.select({obj});
    host.formResult = 0;
    EXPECT_EQ(activate(), 0);
    host.formResult = 1;
    host.withheld.insert("LWXPanel");
    EXPECT_EQ(activate(), 2);
    EXPECT_EQ(host.commands, Calls{});
    EXPECT_EQ(host.errors, Calls{});
}
