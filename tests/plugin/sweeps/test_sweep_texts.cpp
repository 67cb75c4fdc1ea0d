// Texts of every awkward length and kind for an object's name and file and
// for the prefix and suffix: no crash, no contract violation, and every
// command and tag is sent whole, with the prefix and suffix cut at 255
// characters as the form keeps them.
#include <gtest/gtest.h>

#include "full_run.h"
#include "sweep_run.h"
#include "transcript/transcript.h"

namespace {

// 255 and 256 lie on either side of the cut expected for prefix and suffix, so the first must
// arrive whole and the second must lose one character.
const size_t lengths[] = {0, 1, 255, 256, 1023, 1024, 100000};

struct Filler {
    const char *kind;
    const char *pattern;
};
// The percent signs would be acted on if a text were ever used as a printf format instead of an
// argument.
const Filler fillers[] = {
    {"letters", "abcdefg"}, {"percent signs", "%s%d%n%%"}, {"quotes", "\"'\""},
    {"separators only", "\\/:"}, {"bytes above 127", "\xe9\xff\x80\xa9"},
};

enum class Field { Name, File, Prefix, Suffix };
const struct {
    Field field;
    const char *name;
} fields[] = {{Field::Name, "name"}, {Field::File, "file"}, {Field::Prefix, "prefix"}, {Field::Suffix, "suffix"}};

std::string filled(const char *pattern, size_t length) {
    // The pattern is added whole until the text is long enough, then cut: for length 10, "abcdefg"
    // grows to 14 characters and "abcdefgabc" is kept. An empty pattern would never end the loop.
    std::string text;
    while (text.size() < length) text += pattern;
    return text.substr(0, length);
}

struct Texts {
    std::string name = "Cube";
    std::string file = "D:\\objects\\cube.lwo";
    std::string prefix = "N_";
    std::string suffix = "_x";
};

// One object with a bone, every option on.
Scenario scenarioWith(const Texts &texts) {
    // The full-run scenario must hold at least two items, the second of them a bone, and one
    // activation.
    Scenario scenario = scenarioFromText(fullRunScenario());
    ScenarioItem cube = scenario.items[0];
    ScenarioItem bone = scenario.items[1];
    cube.name = texts.name;
    cube.hasFile = true;
    cube.file = texts.file;
    bone.parent = texts.name;  // an empty name means no parent: the bone then stands alone
    scenario.items = {cube, bone};
    // The index gives each name's position in items, so it has to be rebuilt together with that
    // list.
    scenario.itemIndex = {{cube.name, 0}, {bone.name, 1}};
    ScenarioActivation &activation = scenario.activations[0];
    activation.selection = {texts.name};
    // Texts replace only what the scripted user already enters; a scenario without these two
    // controls would never receive the prefix or suffix.
    for (FormAction &action : activation.user.formActions) {
        if (action.control == "Prefix With") action.text = texts.prefix;
        if (action.control == "Suffix With") action.text = texts.suffix;
    }
    return scenario;
}

std::string shown(const std::string &line) {
    // The length comes first and the text stops at 100 characters, so a failure with 100000
    // characters stays readable.
    return std::to_string(line.size()) + " characters: " + line.substr(0, 100) + (line.size() > 100 ? "..." : "");
}

void expectLine(const std::vector<std::string> &lines, const std::string &start, const std::string &expected) {
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (line.compare(0, start.size(), start) == 0) found.push_back(line);
    // ASSERT leaves only this helper, which keeps found[0] from being read when there is no match;
    // the calling test goes on.
    ASSERT_EQ(found.size(), 1u) << "lines beginning " << start << ":" << joined(found);
    // Comparing inside EXPECT_TRUE keeps gtest from printing both texts in full.
    EXPECT_TRUE(found[0] == expected) << "sent " << shown(found[0]) << "\nexpected " << shown(expected);
}

TEST(SweepTexts, LongAndOddTextsAreSentWholeOrAsTheFormCutsThem) {
    for (const auto &field : fields) {
        for (const Filler &filler : fillers) {
            for (size_t length : lengths) {
                std::string text = filled(filler.pattern, length);
                SCOPED_TRACE(std::string(field.name) + ": " + std::to_string(length) + " characters, " + filler.kind);
                Texts texts;
                if (field.field == Field::Name) {
                    texts.name = text;
                    texts.file = "D:\\objects\\";  // no file-name part: the null takes the object's name
                }
                if (field.field == Field::File) texts.file = text;
                if (field.field == Field::Prefix) texts.prefix = text;
                if (field.field == Field::Suffix) texts.suffix = text;

                SweepRun run = runInProcess(scenarioWith(texts));
                EXPECT_TRUE(run.texts(LineKind::Violation).empty()) << joined(run.texts(LineKind::Violation));
                std::string part = pathFileName(texts.file);
                // Only the added texts are cut, each by itself. A prefix of 256 characters with
                // "cube.lwo" and "_x" gives 255 + 8 + 2 = 265.
                std::string nullName = texts.prefix.substr(0, 255) + (part.empty() ? texts.name : part) +
                                       texts.suffix.substr(0, 255);
                std::vector<std::string> commands = run.texts(LineKind::Command);
                expectLine(commands, "command \"ReplaceWithNull ",
                           "command " + quoteText(("ReplaceWithNull " + nullName).c_str()) + " ok");
                // With an empty name the bone has no parent, so no clearing of bones is asked for.
                if (!texts.name.empty()) expectLine(commands, "command \"ClearAllBones", "command \"ClearAllBones\" ok");
                if (texts.file.empty()) {
                    EXPECT_TRUE(run.texts(LineKind::Tag).empty()) << "a tag for no file";
                } else {
                    expectLine(run.texts(LineKind::Tag), "tag write 1001 ",
                               "tag write 1001 1 " + quoteText(("OriginalItem 1 " + texts.file).c_str()));
                }
                std::string after = dumpLineOf(run.after, "1001");
                // The closing quote and blank are part of the comparison, so a longer name with
                // the same beginning fails.
                std::string named = "item 1001 null " + quoteText(nullName.c_str()) + " ";
                EXPECT_EQ(after.compare(0, named.size(), named), 0) << shown(after);
            }
        }
    }
}

}  // namespace
