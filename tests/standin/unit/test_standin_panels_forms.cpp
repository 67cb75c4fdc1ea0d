// The stand-in's form toolkit: it reads the three descriptions exactly, plays
// the scripted user inside the modal run and hands values back as the host
// would.
#include <cstdio>
#include <cstring>

#include "test_standin_panels_fixture.h"

namespace {

using nlohmann::json;

// Drives the form services through create, describe, hint, set, post, get and destroy between
// begin() and end(), then checks the values handed back and the transcript lines. The script given
// to begin() is played during post, where a press on About calls aboutButton, which runs a modal
// panel of its own before post goes on. The callbacks reach the test through globals that
// buildForm resets for each form. A form left alive is reported at the end of the activation, so
// violations are checked after end().
const FormControlRow controls[] = {
    {0x8000, "About", "vButton"},          {0x8001, "Prefix With", "string"},
    {0x8002, "Suffix With", "string"},     {0x8003, "Vacuize Decendants", "iBoolean"},
    {0x8004, "Remove Bones", "iBoolean"},  {0x8005, "Disable Shadow Options", "iBoolean"},
    {0x8006, "Store Original Names", "iBoolean"}, {0x8007, "Remove Morph Mixer", "iBoolean"},
    {0, nullptr, nullptr},
};

// Rows pair with the controls by id, and the type must suit the control's class: an iBoolean holds
// an integer. The row with id 0 ends the table and is not counted, so the transcript says "rows 8"
// for nine rows.
const FormDataRow data[] = {
    {0x8000, "About", ""},
    {0x8001, "Prefix With", "string"},
    {0x8002, "Suffix With", "string"},
    {0x8003, "Vacuize Decendants", "integer"},
    {0x8004, "Remove Bones", "integer"},
    {0x8005, "Disable Shadow Options", "integer"},
    {0x8006, "Store Original Names", "integer"},
    {0x8007, "Remove Morph Mixer", "integer"},
    {0, nullptr, nullptr},
};

// The About button opens a modal panel that closes on a carriage return, as
// the plug-in's does; the keys it saw are kept for the test.
PanelServices *aboutServices = nullptr;
std::vector<int> keysSeen;
int pressCount = 0;

// Records the key before testing it, so the 13 that closes the panel also appears in keysSeen.
void aboutKey(PanelId panel, void *, std::uint16_t key) {
    keysSeen.push_back(key);
    if (key == 13) aboutServices->close(panel);
}

// Runs inside the form's post. The key callback is set before the blocking handleEvents call,
// which hands it the scripted keys and returns once the panel is closed, either by aboutKey on 13
// or by the scripted user; only then is the panel destroyed.
void aboutButton(FormId, int) {
    ++pressCount;
    PanelId panel = aboutServices->create("About Vacuize", aboutServices);
    aboutServices->set(panel, PANEL_KEY_CALLBACK, reinterpret_cast<void *>(aboutKey));
    aboutServices->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    aboutServices->handleEvents(panel, PANEL_EVENTS_BLOCK);
    aboutServices->destroy(panel);
}

class StandinFormsTest : public StandinPanelsTest {
protected:
    // A member rather than a local of hints(), because the hint list carries its address and must
    // still find the text when it is read. The space after \xa9 also ends the hex escape, which
    // would otherwise take in the digits.
    char title[64] = "Vacuize -- \xa9 2026";
    // Builds one flat list of words, each hint starting with its tag. A group is its tag, its own
    // id, its members and a 0; a button is its tag, the control's id and the function. The last 0
    // ends the whole list. Control 0x8006 is in neither group.
    std::vector<FormHint> hints() {
        return {FORM_HINT_TITLE, 0, reinterpret_cast<FormHint>(title), 0,
                FORM_HINT_GROUP, 0x8008, 0x8001, 0x8002, 0,
                FORM_HINT_GROUP, 0x8009, 0x8003, 0x8004, 0x8005, 0x8007, 0,
                FORM_HINT_BUTTON, 0x8000, reinterpret_cast<FormHint>(aboutButton),
                0};
    }

    // Builds and preloads the options form the way the plug-in does.
    FormId buildForm(const char *prefix = "", int storeNames = 1) {
        // The callbacks read these globals, so they are set before a post can press About.
        aboutServices = panels;
        keysSeen.clear();
        pressCount = 0;
        FormId form = forms->create(FORM_TYPE_FORM, controls);
        // After a scripted create failure nothing more is called, so the create line is the only
        // form line in the transcript.
        if (!form) return nullptr;
        forms->describe(form, data, nullptr, nullptr);
        std::vector<FormHint> words = hints();
        forms->hint(form, 0, words.data());
        char prefixBuffer[32];
        std::strcpy(prefixBuffer, prefix);
        forms->setValue(form, 0x8001, prefixBuffer);
        // Overwriting the buffer shows whether setValue copied the text: a kept pointer would
        // later read these words instead of the prefix.
        std::strcpy(prefixBuffer, "changed after the set");
        forms->setValue(form, 0x8002, const_cast<char *>(""));
        int value = 0;
        for (std::uint32_t id = 0x8003; id <= 0x8007; ++id) {
            // One variable serves all five ids, which again relies on setValue copying. Only
            // 0x8006 gets storeNames; the others start at 0.
            value = id == 0x8006 ? storeNames : 0;
            forms->setValue(form, id, &value);
        }
        return form;
    }

    // Returns -999 when the form gives no value, a number none of the tests sets, so a missing
    // value cannot pass for a real one.
    int number(FormId form, std::uint32_t id) {
        void *value = forms->getValue(form, id);
        return value ? *static_cast<int *>(value) : -999;
    }
    // The pointer belongs to the form, so it must be read before the form is destroyed; a cleared
    // value comes back as null.
    const char *text(FormId form, std::uint32_t id) { return static_cast<const char *>(forms->getValue(form, id)); }
};

TEST_F(StandinFormsTest, UntouchedFormIsAcceptedWithItsPreloadedValues) {
    begin();
    FormId form = buildForm("N_");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(forms->post(form), 1);
    EXPECT_STREQ(text(form, 0x8001), "N_");  // copied at the set, not read later
    EXPECT_STREQ(text(form, 0x8002), "");
    EXPECT_EQ(number(form, 0x8003), 0);
    EXPECT_EQ(number(form, 0x8006), 1);
    forms->destroy(form);
    end();
    EXPECT_EQ(lines(LineKind::Form)[0], "form create 1 type 2 controls 8");
    EXPECT_TRUE(hasLine("form describe 1 rows 8"));
    // The title's 8-bit character is written to the transcript as an escape, hence the doubled
    // backslash here.
    EXPECT_TRUE(hasLine("form hint 1 id 0x0 title \"Vacuize -- \\xa9 2026\" groups 2 buttons 1"));
    EXPECT_TRUE(hasLine("form set 1 0x8001 \"N_\""));
    EXPECT_TRUE(hasLine("form set 1 0x8006 1"));
    EXPECT_TRUE(hasLine("form post 1 -> 1"));
    EXPECT_TRUE(hasLine("form get 1 0x8001 -> \"N_\""));
    EXPECT_EQ(lines(LineKind::User), std::vector<std::string>{"user accept"});
    EXPECT_TRUE(violations().empty()) << ::testing::PrintToString(violations());
}

// What get hands out dies with the form: a plug-in that reads a value
// after the destroy reads freed memory, which the sanitizer reports.
TEST_F(StandinFormsTest, ValuesHandedOutDieWithTheForm) {
    begin();
    FormId form = buildForm("N_");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(forms->post(form), 1);
    const char *prefix = text(form, 0x8001);
    const std::int32_t *descendants = static_cast<const std::int32_t *>(forms->getValue(form, 0x8003));
    ASSERT_NE(prefix, nullptr);
    ASSERT_NE(descendants, nullptr);
    forms->destroy(form);
    end();
    // Both reads stand inside the macro because they are meant to end the process: the death test
    // makes them in a child and this one lives on. The expected words are AddressSanitizer's, so
    // the test needs a build with it.
    EXPECT_DEATH(std::printf("%c %d\n", prefix[0], *descendants), "heap-use-after-free");
}

TEST_F(StandinFormsTest, ScriptedUserChangesValuesAndPressesAbout) {
    begin(json::parse(R"({"user": {"form": [
        {"set": {"Prefix With": "P_", "Remove Bones": 1}},
        {"setRaw": {"Vacuize Decendants": 2, "Remove Morph Mixer": -1}},
        {"clear": "Suffix With"},
        {"press": "About", "about": {"keys": [27, 13, 65]}},
        "accept"]}})"));
    FormId form = buildForm();
    EXPECT_EQ(forms->post(form), 1);
    EXPECT_STREQ(text(form, 0x8001), "P_");
    EXPECT_EQ(text(form, 0x8002), nullptr);
    // The values given with setRaw come back as they are, 2 and -1, not reduced to 0 or 1.
    EXPECT_EQ(number(form, 0x8003), 2);
    EXPECT_EQ(number(form, 0x8004), 1);
    EXPECT_EQ(number(form, 0x8007), -1);
    EXPECT_EQ(pressCount, 1);
    EXPECT_EQ(keysSeen, (std::vector<int>{27, 13}));  // the panel closed at 13; 65 was never given
    forms->destroy(form);
    end();
    // Within one step the values appear in alphabetical order, not script order, because
    // nlohmann::json sorts an object's keys: "Remove Morph Mixer" comes before "Vacuize
    // Decendants".
    EXPECT_EQ(lines(LineKind::User),
              (std::vector<std::string>{"user set \"Prefix With\" \"P_\"", "user set \"Remove Bones\" 1",
                                        "user set \"Remove Morph Mixer\" -1", "user set \"Vacuize Decendants\" 2",
                                        "user clear \"Suffix With\"", "user press \"About\"", "user key 27",
                                        "user key 13", "user accept"}));
    EXPECT_TRUE(hasLine("form get 1 0x8002 -> none"));
    EXPECT_TRUE(hasLine("panel handle 1 3 -> 0"));
    EXPECT_TRUE(violations().empty()) << ::testing::PrintToString(violations());
}

// With no keys scripted, aboutKey never runs, so the user has to close the panel for the blocking
// call in aboutButton to return. The cancel then makes post return 0, yet the preloaded values can
// still be read.
TEST_F(StandinFormsTest, AboutWithoutKeysIsClosedByTheUser) {
    begin(json::parse(R"({"user": {"form": [{"press": "About"}, "cancel"]}})"));
    FormId form = buildForm("N_");
    EXPECT_EQ(forms->post(form), 0);
    EXPECT_TRUE(keysSeen.empty());
    EXPECT_EQ(lines(LineKind::User),
              (std::vector<std::string>{"user press \"About\"", "user close panel 1", "user cancel"}));
    EXPECT_STREQ(text(form, 0x8001), "N_");
    forms->destroy(form);
    end();
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandinFormsTest, ScriptedCreateFailureGivesNoForm) {
    begin(json::parse(R"({"user": {"failFormCreate": true}})"));
    EXPECT_EQ(buildForm(), nullptr);
    end();
    // A failed create is logged with "none" in place of a form number.
    EXPECT_EQ(lines(LineKind::Form), std::vector<std::string>{"form create none type 2 controls 8"});
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandinFormsTest, UnknownHintTagIsAViolation) {
    begin();
    FormId form = forms->create(FORM_TYPE_FORM, controls);
    // A sound group comes before the unknown tag and is still counted, which gives "groups 1" next
    // to the violation.
    FormHint words[] = {FORM_HINT_GROUP, 0x8008, 0x8001, 0, 0x3D000000u, 1, 2, 0};
    forms->hint(form, 0, words);
    forms->destroy(form);
    end();
    EXPECT_TRUE(hasLine("form hint 1 id 0x0 title none groups 1 buttons 0"));
    EXPECT_TRUE(hasViolationContaining("form hint 1: unknown hint tag 0x3d000000"));
}

TEST_F(StandinFormsTest, MalformedDescriptionsAreViolations) {
    begin();
    FormId form = forms->create(FORM_TYPE_FORM, controls);
    // 0x8003 is an iBoolean, which needs "integer", and 0x9999 is not in the controls table.
    const FormDataRow wrongType[] = {{0x8003, "Vacuize Decendants", "string"}, {0x9999, "Ghost", "integer"},
                                     {0, nullptr, nullptr}};
    forms->describe(form, wrongType, nullptr, nullptr);
    // Compared with the title in hints(), the word after the tag is 7 instead of 0 and the text is
    // null.
    FormHint badTitle[] = {FORM_HINT_TITLE, 7, 0, 0, 0};
    forms->hint(form, 0, badTitle);
    // Two faults in one list: the group names an id without a control, and the button hint points
    // at 0x8001, a string control. Both must be reported, so reading goes on after the first.
    FormHint strayMember[] = {FORM_HINT_GROUP, 0x8008, 0x7777, 0, FORM_HINT_BUTTON, 0x8001, 0, 0};
    forms->hint(form, 0, strayMember);
    forms->destroy(form);
    end();
    EXPECT_TRUE(hasViolationContaining("data 0x8003 of type \"string\" for a control of class \"iBoolean\""));
    EXPECT_TRUE(hasViolationContaining("data 0x9999 has no control"));
    EXPECT_TRUE(hasViolationContaining("title hint is not"));
    EXPECT_TRUE(hasViolationContaining("holds 0x7777, no control"));
    EXPECT_TRUE(hasViolationContaining("button hint for 0x8001, no button"));
}

TEST_F(StandinFormsTest, UseAfterDestroyAndLeftoversAreViolations) {
    begin();
    FormId form = buildForm();
    forms->destroy(form);
    EXPECT_EQ(forms->getValue(form, 0x8001), nullptr);
    forms->destroy(form);
    int stray = 0;
    // The address of a local was never returned by create, so it must be told apart from a form
    // that was destroyed; the two get different violations.
    EXPECT_EQ(forms->post(reinterpret_cast<FormId>(&stray)), 0);
    // Left alive on purpose, so that end() reports it as form 2.
    buildForm();
    end();
    EXPECT_TRUE(hasViolationContaining("form get of form 1 after its destroy"));
    EXPECT_TRUE(hasViolationContaining("form destroy of form 1 after its destroy"));
    EXPECT_TRUE(hasViolationContaining("form post of a form never given out"));
    EXPECT_TRUE(hasViolationContaining("form 2 still alive at the end of the activation"));
}

TEST_F(StandinFormsTest, PictureShowsTheValuesTheUserLeft) {
    begin(json::parse(R"({"user": {"form": [{"set": {"Remove Bones": 1}}]}})"));
    FormId changed = buildForm();
    forms->post(changed);
    forms->destroy(changed);
    end();
    begin();
    FormId untouched = buildForm();
    forms->post(untouched);
    forms->destroy(untouched);
    end();
    std::vector<std::string> written = writePictures("f");
    // Form numbers start again with each activation, so both pictures say form1 and differ by a1
    // and a2.
    ASSERT_EQ(written, (std::vector<std::string>{"picture \"f-a1-form1-vacuize-2026.png\"",
                                                 "picture \"f-a2-form1-vacuize-2026.png\""}));
    LoadedPicture first = picture("f-a1-form1-vacuize-2026.png");
    LoadedPicture second = picture("f-a2-form1-vacuize-2026.png");
    ASSERT_GT(first.width, 0);
    // Equal sizes show that the differing bytes come from the changed value and not from another
    // layout.
    EXPECT_EQ(first.width, second.width);
    EXPECT_EQ(first.height, second.height);
    EXPECT_NE(first.bytes, second.bytes);
}

}  // namespace
