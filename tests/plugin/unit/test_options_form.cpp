#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "options/option_values.h"
#include "options/options_form.h"
#include "run/run_context.h"
#include "shell/title_line.h"
#include "standin_run.h"
#include "option_values_test.h"

namespace {

// Taken before any test runs: what the library holds when it is loaded.
const OptionValues valuesAtLoad = optionValues;

using nlohmann::json;

// The scripted user's part: these form actions, in order.
json formActions(const json &actions) { return {{"user", {{"form", actions}}}}; }

// The keys of settings are control labels as they stand in the control table. The accept must come
// last, as it closes the form.
json acceptWith(const json &settings) { return formActions({{{"set", settings}}, "accept"}); }

class OptionsFormTest : public OptionValuesTest {
protected:
    void SetUp() override {
        OptionValuesTest::SetUp();
        // The base fixture has set things up by now; this puts back the defaults the first form is
        // expected to show, whatever an earlier test left in the global.
        optionValues = valuesAtLoad;
    }

    StandinRun host;

    Lines formLines() const { return host.lines({LineKind::Form}); }
    // Takes a position from host.mark(), so a test can leave out lines recorded before the step it
    // looks at.
    Lines formLinesFrom(size_t first) const { return host.linesFrom(first, {LineKind::Form}); }
};

// Uses the same formatter as the form, so the expectations follow the title without spelling it
// out. The text is copied from the local buffer into the returned string.
std::string titleLine() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    return title;
}


TEST_F(OptionsFormTest, FirstFormIsBuiltInOrderWithTheLoadDefaults) {
    host.begin();
    RunContext context(hostGlobalLookup, host.channel());
    EXPECT_TRUE(context.runOptionsForm());
    // Eight controls but seven set lines: 0x8000 is the About button and holds no value. The
    // values are set before the post, because that is when the user sees them. The one switch that
    // starts at 1 is 0x8006, Store Original Names.
    const Lines expected = {
        "form create 1 type 2 controls 8",
        "form describe 1 rows 8",
        "form hint 1 id 0x0 title " + quoteText(titleLine().c_str()) + " groups 2 buttons 1",
        "form set 1 0x8001 \"\"",
        "form set 1 0x8002 \"\"",
        "form set 1 0x8003 0",
        "form set 1 0x8004 0",
        "form set 1 0x8005 0",
        "form set 1 0x8006 1",
        "form set 1 0x8007 0",
        "form post 1 -> 1",
    };
    EXPECT_EQ(formLines(), expected);
    // These three fields tell the outcomes apart: the later tests see cancelled 1 for a cancel,
    // resultCode 2 for a missing service and formOk 0 for a form that could not be created.
    EXPECT_EQ(context.resultCode, 0);
    EXPECT_EQ(context.formOk, 1);
    EXPECT_EQ(context.cancelled, 0);
    // The form kept is the one the host gave: its destroy is no violation.
    ASSERT_NE(context.formPanel, nullptr);
    releaseOptionsForm(context);
    EXPECT_EQ(formLines().back(), "form destroy 1");
}

TEST_F(OptionsFormTest, DescriptionsAreTheFormsControls) {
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
    // The two tables are parallel: row i has the same ID in both, and the data row's name is the
    // control's label. Adding or moving a control means changing both. The button's data type is
    // an empty string, not null.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(optionControls[i].id, rows[i].id);
        EXPECT_STREQ(optionControls[i].label, rows[i].label);
        EXPECT_STREQ(optionControls[i].controlClass, rows[i].controlClass);
        EXPECT_EQ(optionData[i].id, rows[i].id);
        EXPECT_STREQ(optionData[i].name, rows[i].label);
        EXPECT_STREQ(optionData[i].dataType, rows[i].dataType);
    }
    // Both tables end with a row of zeros.
    EXPECT_EQ(optionControls[8].id, 0u);
    EXPECT_EQ(optionControls[8].label, nullptr);
    EXPECT_EQ(optionControls[8].controlClass, nullptr);
    EXPECT_EQ(optionData[8].id, 0u);
    EXPECT_EQ(optionData[8].name, nullptr);
    EXPECT_EQ(optionData[8].dataType, nullptr);

    // The host takes these tables: eight controls, eight rows, each of the
    // type its control's class holds (a mismatch is a violation).
    host.begin();
    RunContext context(hostGlobalLookup, host.channel());
    context.runOptionsForm();
    Lines lines = formLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "form create 1 type 2 controls 8");
    EXPECT_EQ(lines[1], "form describe 1 rows 8");
}

TEST_F(OptionsFormTest, HintWordsCarryTheTitleGroupsAndButton) {
    // Makes the host read the title again while the form is up, which fails if the title's buffer
    // lives no longer than the building of the form.
    host.begin({{"user", {{"formRereadsTitle", true}}}});
    {
        // The block ends the context before the hint list is compared below, so that the list is
        // seen in its state after use.
        RunContext context(hostGlobalLookup, host.channel());
        context.runOptionsForm();
    }
    // The host read the title from the list while the form was built, and
    // again while it showed it.
    EXPECT_TRUE(host.hasLine("form hint 1 id 0x0 title " + quoteText(titleLine().c_str()) + " groups 2 buttons 1"));
    EXPECT_TRUE(host.hasLine("form reread 1 title " + quoteText(titleLine().c_str())));
    // Once the title buffer is gone, the list no longer points at it.
    const FormHint expected[] = {
        0x3D000B03, 0, 0, 0,
        0x3D01FE81, 0x8008, 0x8001, 0x8002, 0,
        0x3D01FE81, 0x8009, 0x8003, 0x8004, 0x8005, 0x8007, 0,
        0x3D015F02, 0x8000, reinterpret_cast<FormHint>(&onAboutButton),
        0,
    };
    // The expected words are 4 + 5 + 7 + 3 + 1 = 20. One of them is the address of the About
    // handler, so FormHint has to be wide enough for a pointer.
    EXPECT_EQ(std::vector<FormHint>(optionHints, optionHints + 20), std::vector<FormHint>(expected, expected + 20));
    // The space ends the hex escape, and the comparison covers the start of the title alone,
    // leaving the rest of the line free to change.
    EXPECT_EQ(titleLine().rfind("Vacuize -- \xA9 ", 0), 0u);
}

TEST_F(OptionsFormTest, AcceptedValuesAreReadBackInOrderAndShownNextTime) {
    host.begin(acceptWith({{"Prefix With", "null_"},
                           {"Suffix With", "_v2"},
                           {"Vacuize Decendants", true},
                           {"Remove Bones", true},
                           {"Disable Shadow Options", false},
                           {"Store Original Names", false},
                           {"Remove Morph Mixer", true}}));
    {
        RunContext context(hostGlobalLookup, host.channel());
        ASSERT_TRUE(context.runOptionsForm());
        // Marked after the form has closed, so the lines that filled it are left out and the gets
        // stand alone.
        size_t first = host.mark();
        EXPECT_TRUE(context.readFormValues());
        // The five switches are read first and the two texts after them, although the texts come
        // first in the form.
        const Lines gets = {"form get 1 0x8003 -> 1", "form get 1 0x8004 -> 1",
                            "form get 1 0x8005 -> 0", "form get 1 0x8006 -> 0",
                            "form get 1 0x8007 -> 1", "form get 1 0x8001 -> \"null_\"",
                            "form get 1 0x8002 -> \"_v2\""};
        EXPECT_EQ(formLinesFrom(first), gets);
    }
    EXPECT_EQ(formLines().back(), "form destroy 1");
    EXPECT_STREQ(optionValues.prefix, "null_");
    EXPECT_STREQ(optionValues.suffix, "_v2");
    EXPECT_EQ(optionValues.includeDescendants, 1);
    EXPECT_EQ(optionValues.removeBones, 1);
    EXPECT_EQ(optionValues.disableShadows, 0);
    EXPECT_EQ(optionValues.storeOriginalNames, 0);
    EXPECT_EQ(optionValues.removeMorphMixer, 1);

    // A second activation on the same host. The form is numbered 1 again, now that the first one
    // has been destroyed, and it must start from the values just accepted.
    host.begin();
    size_t first = host.mark();
    RunContext next(hostGlobalLookup, host.channel());
    ASSERT_TRUE(next.runOptionsForm());
    const Lines shown = {"form set 1 0x8001 \"null_\"", "form set 1 0x8002 \"_v2\"", "form set 1 0x8003 1",
                         "form set 1 0x8004 1",         "form set 1 0x8005 0",       "form set 1 0x8006 0",
                         "form set 1 0x8007 1"};
    Lines lines = formLinesFrom(first);
    // Eleven lines are create, describe, hint, seven sets and the post. Dropping three in front
    // and one behind leaves the sets.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end() - 1), shown);
}

TEST_F(OptionsFormTest, SwitchValuesReadAsOnOnlyAboveZero) {
    struct Case {
        int32_t value;
        bool missing;
        uint8_t flag;
    } cases[] = {{2, false, 1}, {1, false, 1}, {0, false, 0}, {-1, false, 0}, {5, true, 0}};
    for (const Case &c : cases) {
        // Starts from the opposite of the expected value, so a read that left the option untouched
        // would fail.
        optionValues.removeBones = c.flag ? 0 : 1;
        // setRaw hands over the integer as it is, which lets 2 and -1 through. Any value above 0
        // counts as on, so 2 gives 1 and -1 gives 0.
        json part = formActions({{{"setRaw", {{"Remove Bones", c.value}}}}, "accept"});
        // The host then returns nothing for this control even though 5 was entered, and the option
        // must go to 0 instead of keeping its old 1.
        if (c.missing) part["user"]["formGetNone"] = {"Remove Bones"};
        host.begin(part);
        RunContext context(hostGlobalLookup, host.channel());
        ASSERT_TRUE(context.runOptionsForm());
        context.readFormValues();
        EXPECT_EQ(optionValues.removeBones, c.flag) << c.value << (c.missing ? " missing" : "");
    }
    EXPECT_TRUE(host.hasLine("form get 1 0x8004 -> none"));
}

TEST_F(OptionsFormTest, TextsAreEmptiedMissingOrCut) {
    setOptionText(optionValues.prefix, "old_");
    setOptionText(optionValues.suffix, "_old");
    const std::string longText(300, 's');
    json part = acceptWith({{"Prefix With", ""}});
    // The prefix is entered as empty and the suffix is not returned at all. Both end up empty, so
    // a missing text does not keep "_old".
    part["user"]["formGetNone"] = {"Suffix With"};
    host.begin(part);
    {
        RunContext context(hostGlobalLookup, host.channel());
        ASSERT_TRUE(context.runOptionsForm());
        context.readFormValues();
    }
    EXPECT_STREQ(optionValues.prefix, "");
    EXPECT_STREQ(optionValues.suffix, "");

    // Tests both sides of the limit: 300 characters are cut to the first 255, and exactly 255 are
    // kept whole.
    host.begin(acceptWith({{"Prefix With", longText}, {"Suffix With", std::string(255, 'x')}}));
    RunContext context(hostGlobalLookup, host.channel());
    ASSERT_TRUE(context.runOptionsForm());
    context.readFormValues();
    EXPECT_EQ(std::string(optionValues.prefix), longText.substr(0, 255));
    EXPECT_EQ(std::string(optionValues.suffix), std::string(255, 'x'));
}

TEST_F(OptionsFormTest, CancelledFormChangesNothing) {
    setOptionText(optionValues.prefix, "keep");
    const OptionValues before = optionValues;
    host.begin(formActions({{{"set", {{"Prefix With", "changed"}, {"Vacuize Decendants", true}}}}, "cancel"}));
    {
        RunContext context(hostGlobalLookup, host.channel());
        // A cancel also returns false, but it is no failure: formOk stays 1 and resultCode 0, and
        // cancelled alone is set.
        EXPECT_FALSE(context.runOptionsForm());
        EXPECT_EQ(context.cancelled, 1);
        EXPECT_EQ(context.resultCode, 0);
        EXPECT_EQ(context.formOk, 1);
    }
    // Compares the structs byte for byte, so a change in the switches or behind a text's
    // terminator would show as well.
    EXPECT_EQ(memcmp(&optionValues, &before, sizeof before), 0);
    EXPECT_EQ(formLines().back(), "form destroy 1");
}

TEST_F(OptionsFormTest, MissingFormServiceGivesTwoAndShowsNothing) {
    // The service has to be withheld before the activation begins and the context looks for it.
    host.session.script.withheldServices.insert("LWXPanel");
    host.begin();
    RunContext context(hostGlobalLookup, host.channel());
    EXPECT_FALSE(context.runOptionsForm());
    EXPECT_EQ(context.resultCode, 2);
    // formOk stays 1 because no form was tried; the result code 2 alone reports the missing
    // service, and the user gets no message.
    EXPECT_EQ(context.formOk, 1);
    EXPECT_FALSE(context.readFormValues());
    EXPECT_TRUE(formLines().empty());
    EXPECT_TRUE(host.lines({LineKind::Message}).empty());
}

TEST_F(OptionsFormTest, FormThatCannotBeCreatedIsReported) {
    host.begin({{"user", {{"failFormCreate", true}}}});
    {
        RunContext context(hostGlobalLookup, host.channel());
        EXPECT_FALSE(context.runOptionsForm());
        EXPECT_EQ(context.formOk, 0);
        EXPECT_EQ(context.resultCode, 0);
        EXPECT_EQ(context.cancelled, 0);
        EXPECT_FALSE(context.readFormValues());
    }
    // After the failed create there is no describe, set or post, and no destroy either when the
    // context ends, as there is no form to destroy.
    EXPECT_EQ(formLines(), Lines{"form create none type 2 controls 8"});
    EXPECT_EQ(host.lines({LineKind::Message}),
              Lines{"message error \"Vacuize Error: Unable to create XPanels interface\" none"});
}

TEST_F(OptionsFormTest, ReleaseDestroysTheFormOnce) {
    host.begin();
    RunContext context(hostGlobalLookup, host.channel());
    context.runOptionsForm();
    releaseOptionsForm(context);
    EXPECT_EQ(context.formPanel, nullptr);
    // The first call has set formPanel to null, which makes this second one do nothing. A context
    // whose form was released by hand can therefore still end in the normal way.
    releaseOptionsForm(context);
    Lines lines = formLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "form destroy 1"), 1);
}

TEST_F(OptionsFormTest, AboutButtonShowsTheAboutPanelOverTheForm) {
    // The press opens the About panel while the form is still posted; key 13 closes the panel, and
    // the accept that follows goes to the form.
    host.begin(formActions({{{"press", "About"}, {"about", {{"keys", {13}}}}}, "accept"}));
    RunContext context(hostGlobalLookup, host.channel());
    ASSERT_TRUE(context.runOptionsForm());
    // Nothing is asked of the form while the About panel shows.
    Lines pressToAccept;
    bool pressing = false;
    // The accept is tested before a line is kept and the press after it, so neither of the two
    // boundary lines is collected.
    for (const std::string &line : host.lines({LineKind::Form, LineKind::User})) {
        if (line == "user accept") pressing = false;
        if (pressing) pressToAccept.push_back(line);
        if (line == "user press \"About\"") pressing = true;
    }
    EXPECT_EQ(pressToAccept, Lines{"user key 13"});
    Lines panels = host.lines({LineKind::Panel});
    ASSERT_GE(panels.size(), 3u);
    EXPECT_EQ(panels.front(), "panel create 1 \"About Vacuize\"");
    // The last three lines are the closing order: close, the handler's answer to event 3, then
    // destroy. Drawing in between may change without breaking the test.
    const size_t count = panels.size();
    EXPECT_EQ(panels[count - 3], "panel close 1");
    EXPECT_EQ(panels[count - 2], "panel handle 1 3 -> 0");
    EXPECT_EQ(panels[count - 1], "panel destroy 1");
}

}  // namespace
