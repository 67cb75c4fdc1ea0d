#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "fake_panel_host.h"
#include "options/option_values.h"
#include "options/options_form.h"
#include "shell/run_context.h"
#include "shell/title_line.h"

namespace {

// Taken before any test runs: what the library holds when it is loaded.
const OptionValues valuesAtLoad = optionValues;

std::string hexId(uint32_t id) {
    char text[16];
    snprintf(text, sizeof text, "%x", id);
    return text;
}

// A recording form service. It echoes what was set unless a test planted a
// different answer for the get call.
struct FakeForms {
    FakeForms() {
        current() = this;
        services = {create, describe, hint, setValue, post, getValue, destroy};
        messages = {error, nullptr};
    }
    ~FakeForms() { current() = nullptr; }
    static FakeForms *&current() {
        static FakeForms *forms = nullptr;
        return forms;
    }

    bool offerFormService = true;
    bool createFails = false;
    int postResult = 1;
    std::function<void()> duringPost;

    std::vector<std::string> calls;
    std::vector<std::string> errors;
    std::vector<FormControlRow> controls;
    std::vector<FormDataRow> data;
    std::vector<FormHint> hints;
    const FormHint *hintList = nullptr;
    std::map<uint32_t, std::string> texts;
    std::map<uint32_t, int32_t> switches;
    std::vector<uint32_t> missing;  // ids whose get gives no value

    FormServices services;
    HostMessages messages;
    FakePanelHost panels;

    FormId form() { return reinterpret_cast<FormId>(&formToken); }

    static void *lookup(const char *name, int mode) {
        FakeForms &f = *current();
        if (mode != 0) return nullptr;
        if (!strcmp(name, "LWXPanel")) return f.offerFormService ? &f.services : nullptr;
        if (!strcmp(name, "Info Messages 2")) return &f.messages;
        if (!strcmp(name, "LWPanelServices")) return &f.panels.services;
        return nullptr;
    }

private:
    char formToken = 0;
    static FakeForms &forms() { return *current(); }
    static bool isText(uint32_t id) { return id == OPTION_ID_PREFIX || id == OPTION_ID_SUFFIX; }

    static void error(const char *line1, const char *line2) {
        forms().errors.push_back(std::string(line1) + (line2 ? std::string("|") + line2 : ""));
    }
    static FormId create(int type, const FormControlRow *rows) {
        FakeForms &f = forms();
        f.calls.push_back("create " + std::to_string(type));
        for (; rows->id || rows->label || rows->controlClass; ++rows) f.controls.push_back(*rows);
        return f.createFails ? nullptr : f.form();
    }
    static void describe(FormId, const FormDataRow *rows, void *getter, void *setter) {
        FakeForms &f = forms();
        f.calls.push_back(std::string("describe ") + (getter ? "getter" : "0") + " " +
                          (setter ? "setter" : "0"));
        for (; rows->id || rows->name || rows->dataType; ++rows) f.data.push_back(*rows);
    }
    static void hint(FormId, uint32_t id, const FormHint *words) {
        FakeForms &f = forms();
        f.calls.push_back("hint " + std::to_string(id));
        f.hintList = words;
        f.hints.assign(words, words + 20);
    }
    static void setValue(FormId, uint32_t id, void *value) {
        FakeForms &f = forms();
        if (isText(id)) {
            f.texts[id] = static_cast<const char *>(value);
            f.calls.push_back("set " + hexId(id) + " '" + f.texts[id] + "'");
        } else {
            f.switches[id] = *static_cast<int32_t *>(value);
            f.calls.push_back("set " + hexId(id) + " " + std::to_string(f.switches[id]));
        }
    }
    static int post(FormId) {
        FakeForms &f = forms();
        f.calls.push_back("post");
        if (f.duringPost) f.duringPost();
        return f.postResult;
    }
    static void *getValue(FormId, uint32_t id) {
        FakeForms &f = forms();
        f.calls.push_back("get " + hexId(id));
        for (uint32_t gone : f.missing)
            if (gone == id) return nullptr;
        if (isText(id)) return const_cast<char *>(f.texts[id].c_str());
        return &f.switches[id];
    }
    static void destroy(FormId form) {
        forms().calls.push_back(form == forms().form() ? "destroy" : "destroy foreign");
    }
};

class OptionsFormTest : public ::testing::Test {
protected:
    void SetUp() override { optionValues = valuesAtLoad; }
    void TearDown() override { optionValues = valuesAtLoad; }

    FakeForms forms;

    std::vector<std::string> callsFrom(size_t first) const {
        return std::vector<std::string>(forms.calls.begin() + first, forms.calls.end());
    }
};

// Formatted by the library's own function, so the expected hint line follows the title when its
// text changes.
std::string titleLine() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    return title;
}

TEST_F(OptionsFormTest, FirstFormIsBuiltInOrderWithTheLoadDefaults) {
    RunContext context(FakeForms::lookup, nullptr);
    EXPECT_TRUE(context.runOptionsForm());
    const std::vector<std::string> expected = {
        "create 2", "describe 0 0", "hint 0", "set 8001 ''", "set 8002 ''", "set 8003 0",
        "set 8004 0", "set 8005 0", "set 8006 1", "set 8007 0", "post",
    };
    EXPECT_EQ(forms.calls, expected);
    EXPECT_EQ(context.resultCode, 0);
    EXPECT_EQ(context.formOk, 1);
    EXPECT_EQ(context.cancelled, 0);
    EXPECT_EQ(context.formPanel, forms.form());
}

TEST_F(OptionsFormTest, DescriptionsAreTheFormsControls) {
    RunContext context(FakeForms::lookup, nullptr);
    context.runOptionsForm();
    struct Row {
        uint32_t id;
        const char *label, *controlClass, *dataType;
    } rows[] = {
        {0x8000, "About", "vButton", ""},
        {0x8001, "Prefix With", "string", "string"},
        {0x8002, "Suffix With", "string", "string"},
        {0x8003, "Vacuize Decendants", "iBoolean", "integer"},
        {0x8004, "Remove Bones", "iBoolean", "integer"},
        {0x8005, "Disable Shadow Options", "iBoolean", "integer"},
        {0x8006, "Store Original Names", "iBoolean", "integer"},
        {0x8007, "Remove Morph Mixer", "iBoolean", "integer"},
    };
    ASSERT_EQ(forms.controls.size(), 8u);
    ASSERT_EQ(forms.data.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(forms.controls[i].id, rows[i].id);
        EXPECT_STREQ(forms.controls[i].label, rows[i].label);
        EXPECT_STREQ(forms.controls[i].controlClass, rows[i].controlClass);
        EXPECT_EQ(forms.data[i].id, rows[i].id);
        EXPECT_STREQ(forms.data[i].name, rows[i].label);
        EXPECT_STREQ(forms.data[i].dataType, rows[i].dataType);
    }
    // Both tables end with a row of zeros.
    EXPECT_EQ(optionControls[8].id, 0u);
    EXPECT_EQ(optionControls[8].label, nullptr);
    EXPECT_EQ(optionControls[8].controlClass, nullptr);
    EXPECT_EQ(optionData[8].id, 0u);
    EXPECT_EQ(optionData[8].name, nullptr);
    EXPECT_EQ(optionData[8].dataType, nullptr);
}

TEST_F(OptionsFormTest, HintWordsCarryTheTitleGroupsAndButton) {
    std::string titleDuringPost;
    forms.duringPost = [&] {
        titleDuringPost = reinterpret_cast<const char *>(forms.hintList[2]);
    };
    RunContext context(FakeForms::lookup, nullptr);
    context.runOptionsForm();
    ASSERT_EQ(forms.hints.size(), 20u);
    const FormHint expected[] = {
        0x3D000B03, 0, forms.hints[2], 0,
        0x3D01FE81, 0x8008, 0x8001, 0x8002, 0,
        0x3D01FE81, 0x8009, 0x8003, 0x8004, 0x8005, 0x8007, 0,
        0x3D015F02, 0x8000, reinterpret_cast<FormHint>(&onAboutButton),
        0,
    };
    EXPECT_EQ(forms.hints, std::vector<FormHint>(expected, expected + 20));
    EXPECT_EQ(titleDuringPost, titleLine());
    EXPECT_EQ(titleLine().rfind("Vacuize -- \xA9 ", 0), 0u);
}

TEST_F(OptionsFormTest, AcceptedValuesAreReadBackInOrderAndShownNextTime) {
    forms.duringPost = [&] {
        forms.texts[OPTION_ID_PREFIX] = "null_";
        forms.texts[OPTION_ID_SUFFIX] = "_v2";
        forms.switches = {{0x8003, 1}, {0x8004, 1}, {0x8005, 0}, {0x8006, 0}, {0x8007, 1}};
    };
    {
        RunContext context(FakeForms::lookup, nullptr);
        ASSERT_TRUE(context.runOptionsForm());
        size_t before = forms.calls.size();
        EXPECT_TRUE(context.readFormValues());
        const std::vector<std::string> gets = {"get 8003", "get 8004", "get 8005", "get 8006",
                                               "get 8007", "get 8001", "get 8002"};
        EXPECT_EQ(callsFrom(before), gets);
    }
    EXPECT_EQ(forms.calls.back(), "destroy");
    EXPECT_STREQ(optionValues.prefix, "null_");
    EXPECT_STREQ(optionValues.suffix, "_v2");
    EXPECT_EQ(optionValues.includeDescendants, 1);
    EXPECT_EQ(optionValues.removeBones, 1);
    EXPECT_EQ(optionValues.disableShadows, 0);
    EXPECT_EQ(optionValues.storeOriginalNames, 0);
    EXPECT_EQ(optionValues.removeMorphMixer, 1);

    forms.calls.clear();
    forms.duringPost = nullptr;
    RunContext next(FakeForms::lookup, nullptr);
    ASSERT_TRUE(next.runOptionsForm());
    const std::vector<std::string> shown = {"set 8001 'null_'", "set 8002 '_v2'", "set 8003 1",
                                            "set 8004 1",       "set 8005 0",      "set 8006 0",
                                            "set 8007 1"};
    EXPECT_EQ(std::vector<std::string>(forms.calls.begin() + 3, forms.calls.end() - 1), shown);
}

TEST_F(OptionsFormTest, SwitchValuesReadAsOnOnlyAboveZero) {
    struct Case {
        int32_t value;
        bool missing;
        uint8_t flag;
    } cases[] = {{2, false, 1}, {1, false, 1}, {0, false, 0}, {-1, false, 0}, {5, true, 0}};
    for (const Case &c : cases) {
        optionValues.removeBones = c.flag ? 0 : 1;
        forms.missing.clear();
        if (c.missing) forms.missing.push_back(OPTION_ID_REMOVE_BONES);
        forms.duringPost = [&] { forms.switches[OPTION_ID_REMOVE_BONES] = c.value; };
        RunContext context(FakeForms::lookup, nullptr);
        ASSERT_TRUE(context.runOptionsForm());
        context.readFormValues();
        EXPECT_EQ(optionValues.removeBones, c.flag) << c.value << (c.missing ? " missing" : "");
    }
}

TEST_F(OptionsFormTest, TextsAreEmptiedMissingOrCut) {
    setOptionText(optionValues.prefix, "old_");
    setOptionText(optionValues.suffix, "_old");
    const std::string longText(300, 's');
    forms.missing.push_back(OPTION_ID_SUFFIX);
    forms.duringPost = [&] { forms.texts[OPTION_ID_PREFIX] = ""; };
    {
        RunContext context(FakeForms::lookup, nullptr);
        ASSERT_TRUE(context.runOptionsForm());
        context.readFormValues();
    }
    EXPECT_STREQ(optionValues.prefix, "");
    EXPECT_STREQ(optionValues.suffix, "");

    forms.missing.clear();
    forms.duringPost = [&] {
        forms.texts[OPTION_ID_PREFIX] = longText;
        forms.texts[OPTION_ID_SUFFIX] = std::string(255, 'x');
    };
    RunContext context(FakeForms::lookup, nullptr);
    ASSERT_TRUE(context.runOptionsForm());
    context.readFormValues();
    EXPECT_EQ(std::string(optionValues.prefix), longText.substr(0, 255));
    EXPECT_EQ(std::string(optionValues.suffix), std::string(255, 'x'));
}

TEST_F(OptionsFormTest, CancelledFormChangesNothing) {
    setOptionText(optionValues.prefix, "keep");
    const OptionValues before = optionValues;
    forms.postResult = 0;
    forms.duringPost = [&] {
        forms.texts[OPTION_ID_PREFIX] = "changed";
        forms.switches[OPTION_ID_DESCENDANTS] = 1;
    };
    {
        RunContext context(FakeForms::lookup, nullptr);
        EXPECT_FALSE(context.runOptionsForm());
        EXPECT_EQ(context.cancelled, 1);
        EXPECT_EQ(context.resultCode, 0);
        EXPECT_EQ(context.formOk, 1);
    }
    EXPECT_EQ(memcmp(&optionValues, &before, sizeof before), 0);
    EXPECT_EQ(forms.calls.back(), "destroy");
}

TEST_F(OptionsFormTest, MissingFormServiceGivesTwoAndShowsNothing) {
    forms.offerFormService = false;
    RunContext context(FakeForms::lookup, nullptr);
    EXPECT_FALSE(context.runOptionsForm());
    EXPECT_EQ(context.resultCode, 2);
    EXPECT_EQ(context.formOk, 1);
    EXPECT_FALSE(context.readFormValues());
    EXPECT_TRUE(forms.calls.empty());
    EXPECT_TRUE(forms.errors.empty());
}

TEST_F(OptionsFormTest, FormThatCannotBeCreatedIsReported) {
    {
        forms.createFails = true;
        RunContext context(FakeForms::lookup, nullptr);
        EXPECT_FALSE(context.runOptionsForm());
        EXPECT_EQ(context.formOk, 0);
        EXPECT_EQ(context.resultCode, 0);
        EXPECT_EQ(context.cancelled, 0);
        EXPECT_FALSE(context.readFormValues());
    }
    EXPECT_EQ(forms.calls, std::vector<std::string>{"create 2"});
    EXPECT_EQ(forms.errors,
              std::vector<std::string>{"Vacuize Error: Unable to create XPanels interface"});
}

TEST_F(OptionsFormTest, ReleaseDestroysTheFormOnce) {
    RunContext context(FakeForms::lookup, nullptr);
    context.runOptionsForm();
    releaseOptionsForm(context);
    EXPECT_EQ(context.formPanel, nullptr);
    releaseOptionsForm(context);
    EXPECT_EQ(std::count(forms.calls.begin(), forms.calls.end(), "destroy"), 1);
}

TEST_F(OptionsFormTest, AboutButtonShowsTheAboutPanelOverTheForm) {
    forms.panels.duringEvents = [&] {
        forms.panels.keyCallback(forms.panels.ownPanel(), forms.panels.userData, 13);
    };
    size_t callsBeforeButton = 0;
    forms.duringPost = [&] {
        callsBeforeButton = forms.calls.size();
        auto button = reinterpret_cast<FormButtonCallback>(forms.hintList[18]);
        button(forms.form(), OPTION_ID_ABOUT);
    };
    RunContext context(FakeForms::lookup, nullptr);
    ASSERT_TRUE(context.runOptionsForm());
    EXPECT_EQ(forms.calls.size(), callsBeforeButton);
    EXPECT_EQ(forms.panels.title, "About Vacuize");
    ASSERT_GE(forms.panels.calls.size(), 3u);
    EXPECT_EQ(forms.panels.calls.front(), "create About Vacuize");
    const size_t count = forms.panels.calls.size();
    EXPECT_EQ(forms.panels.calls[count - 3], "events own 3");
    EXPECT_EQ(forms.panels.calls[count - 2], "close own");
    EXPECT_EQ(forms.panels.calls[count - 1], "destroy own");
}

}  // namespace
