// What a conversion writes for each option on small scenes, line for line:
// the bones declared with an object go with it, wherever they hang; servers
// after a removed one move up; the lines editors leave (no last line ending,
// blanks after a number) come back as they were; a CurrentObject that names
// no object stops only the runs that select by it; shadow options switched
// off are counted as they went.
#include <gtest/gtest.h>

#include <fstream>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "test_scenefile_support.h"

namespace {

// Removes the first place where the lines stand. If they are missing, the test fails with the
// lines shown and the text comes back unchanged. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
std::string without(std::string text, const std::string &lines) {
    size_t at = text.find(lines);
    EXPECT_NE(at, std::string::npos) << lines;
    return at == std::string::npos ? text : text.erase(at, lines.size());
}

// Replaces only the first match and fails the test if there is none, so an expected text built
// from the input cannot silently stay the same as it.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Object o declares a bone below it and one hung on the null Handle; object
// p declares a bone hung on o's bone.
const std::string rig = "LWSC\n5\n\nLoadObjectLayer 1 10000000 o.lwo\nShadowOptions 7\n"
                        "AddBone 40000000\nBoneName o_root\nParentItem 10000000\n\n"
                        "AddBone 40010000\nBoneName o_hung\nParentItem 10000002\n\n"
                        "LoadObjectLayer 1 10000001 p.lwo\nShadowOptions 7\n"
                        "AddBone 40000001\nBoneName p_bone\nParentItem 40000000\n\n"
                        "AddNullObject 10000002 Handle\n\nAmbientColor 1 1 1\n\nCurrentObject 0\n";

// The expected scenes are built from the input by cutting and replacing lines, so each case shows
// just what the conversion may change. The rest of the text has to come back byte for byte.
TEST(SceneFileEdits, RemovedBonesAreThoseDeclaredWithTheObject) {
    struct Case {
        const char *what;
        std::vector<std::string> select;
        std::string expected;
    };
    // The null keeps the object's ID, so the ParentItem lines that point to 10000000 stay valid.
    // The layer number goes, as a null has none.
    const std::string oNull = replaced(rig, "LoadObjectLayer 1 10000000 o.lwo", "AddNullObject 10000000 o.lwo");
    // Stops before the empty line that follows the second bone. That line stays and separates o
    // from the next object. o_hung is included although its parent is the null Handle, because it
    // was declared with o.
    const std::string oBones = "AddBone 40000000\nBoneName o_root\nParentItem 10000000\n\n"
                               "AddBone 40010000\nBoneName o_hung\nParentItem 10000002\n";
    // Built on oNull, so both declarations are nulls already and the case "both" only has to
    // remove o's bones.
    const std::string pNull = replaced(oNull, "LoadObjectLayer 1 10000001 p.lwo", "AddNullObject 10000001 p.lwo");
    // When o_root (40000000) goes, p_bone, which hung on it, must point to o_root's own parent,
    // 10000000. p_bone stays even when both objects are converted.
    const std::vector<Case> cases = {
        // p's bone moves up to o, which its parent hung below.
        {"o alone", {"o"}, replaced(without(oNull, oBones), "ParentItem 40000000", "ParentItem 10000000")},
        // p has no bone directly below it, so the plug-in clears none of p's.
        {"p alone", {"p"}, replaced(rig, "LoadObjectLayer 1 10000001 p.lwo", "AddNullObject 10000001 p.lwo")},
        {"both", {"o", "p"}, replaced(without(pNull, oBones), "ParentItem 40000000", "ParentItem 10000000")},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        ConvertOptions options;
        options.select = entry.select;
        options.removeBones = true;
        options.storeOriginalNames = false;
        ConvertRun run = convertText(rig, options, "edits-bones");
        // A failed run has no output worth comparing, so the case ends here with the error text.
        ASSERT_EQ(run.code, CONVERT_DONE) << run.errors;
        EXPECT_EQ(run.output, entry.expected);
    }
}

// Each case removes one server and gives the slots the others must have afterwards.
TEST(SceneFileEdits, ServersAfterARemovedOneMoveUpIntoItsSlot) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, std::string>> servers;  // slot and server, as the file has them
        std::vector<std::pair<int, std::string>> written;
    };
    // Only the servers behind the removed one move, each by one slot. In "a gap before", the
    // server in slot 3 goes, B moves from 4 to 3 and C from 5 to 4, while A stays in 1 and the
    // empty slot 2 is not closed.
    const std::vector<Case> cases = {
        {"between two", {{1, "A"}, {2, "LW_MorphMixer"}, {3, "B"}}, {{1, "A"}, {2, "B"}}},
        {"first", {{1, "LW_MorphMixer"}, {2, "A"}, {3, "B"}}, {{1, "A"}, {2, "B"}}},
        {"last", {{1, "A"}, {2, "LW_MorphMixer"}}, {{1, "A"}}},
        // Slots that are not as Layout writes them: those before stay as written.
        {"slots from 2", {{2, "A"}, {3, "LW_MorphMixer"}, {4, "B"}}, {{2, "A"}, {3, "B"}}},
        {"a gap before", {{1, "A"}, {3, "LW_MorphMixer"}, {4, "B"}, {5, "C"}}, {{1, "A"}, {3, "B"}, {4, "C"}}},
    };
    // Builds the input and the expected output alike, so they can differ only in the declaration
    // and the servers. {1, "A"} becomes the lines "Plugin DisplacementHandler 1 A", "1" and
    // "EndPlugin". In this version 3 scene the declarations hold no ID.
    auto scene = [](const std::vector<std::pair<int, std::string>> &servers, const std::string &declaration) {
        std::string text = "LWSC\n3\n\n" + declaration + "\n";
        for (const auto &server : servers) {
            text += "Plugin DisplacementHandler " + std::to_string(server.first) + " " + server.second + "\n1\nEndPlugin\n";
        }
        return text + "ShadowOptions 7\n\nAmbientColor 1 1 1\n\nCurrentObject 0\n";
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        ConvertOptions options;
        options.removeMorphMixer = true;
        options.storeOriginalNames = false;
        ConvertRun run = convertText(scene(entry.servers, "LoadObjectLayer 1 cube.lwo"), options, "edits-servers");
        ASSERT_EQ(run.code, CONVERT_DONE) << run.errors;
        // ShadowOptions stays 7 on both sides, since switching shadows off was not asked for.
        EXPECT_EQ(run.output, scene(entry.written, "AddNullObject cube.lwo"));
        // The comma belongs to the text looked for, so a count such as 10 would not pass as 1.
        EXPECT_NE(run.summary.find("servers removed: 1,"), std::string::npos) << run.summary;
    }
}

// The converted scene of each, and the scene written back unchanged.
TEST(SceneFileEdits, LinesAsEditorsLeaveThemComeBackAsTheyWere) {
    // The converted text starts at the object's declaration; the lines before it are taken from
    // the scene when the two are compared.
    struct Case {
        const char *what;
        std::string scene, converted;
    };
    const std::string head = "LWSC\n5\n\nLoadObjectLayer 1 10000000 cube.lwo\n";
    const std::string crlfHead = "LWSC\r\n5\r\n\r\nLoadObjectLayer 1 10000000 cube.lwo\r\n";
    const std::string null = "AddNullObject 10000000 cube.lwo\n";
    const std::string crlfNull = "AddNullObject 10000000 cube.lwo\r\n";
    const std::string globals = "\nAmbientColor 1 1 1\n";
    // The blanks, tabs and missing line endings stand right behind numbers, where a rewritten line
    // would lose them. In the parent case bone b goes, so the null n moves from 40000000 to
    // 10000000, and the two blanks behind the number have to survive that change.
    const std::vector<Case> cases = {
        {"no last line ending", head + "ShadowOptions 7\n" + globals + "CurrentObject 0",
         null + "ShadowOptions 0\n" + globals + "CurrentObject 0"},
        {"no last line ending after CRLF", crlfHead + "ShadowOptions 7\r\n\r\nAmbientColor 1 1 1\r\nCurrentObject 0",
         crlfNull + "ShadowOptions 0\r\n\r\nAmbientColor 1 1 1\r\nCurrentObject 0"},
        {"blanks after the shadow options", head + "ShadowOptions 7 \n" + globals + "CurrentObject 0\n",
         null + "ShadowOptions 0 \n" + globals + "CurrentObject 0\n"},
        {"a tab after the current object", head + "ShadowOptions 7\n" + globals + "CurrentObject 0\t\n",
         null + "ShadowOptions 0\n" + globals + "CurrentObject 0\t\n"},
        {"a blank after a parent that changes",
         head + "ShadowOptions 7\nAddBone 40000000\nBoneName b\nParentItem 10000000\nAddNullObject 10000001 n\n"
                "ParentItem 40000000  \n" + globals + "CurrentObject 0\n",
         null + "ShadowOptions 0\nAddNullObject 10000001 n\nParentItem 10000000  \n" + globals + "CurrentObject 0\n"},
        {"a blank after a last number without an ending", head + "ShadowOptions 7\n" + globals + "CurrentObject 0 ",
         null + "ShadowOptions 0\n" + globals + "CurrentObject 0 "},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        SceneFile file = parseSceneText(entry.scene);
        Scene scene;
        LoadedScene loaded = loadIntoScene(file, {".", ""}, scene);
        // Written back with nothing changed and no slot removed, the scene must equal its source.
        // This tests the reader and the writer alone, before a conversion can add differences of
        // its own.
        EXPECT_EQ(convertedSceneText(file, loaded, scene, RemovedSlots()), entry.scene);

        ConvertOptions options;
        options.disableShadows = true;
        options.removeBones = true;
        options.storeOriginalNames = false;
        ConvertRun run = convertText(entry.scene, options, "edits-editors");
        ASSERT_EQ(run.code, CONVERT_DONE) << run.errors;
        // Everything before the declaration has to stay as it is, so it is copied from the input.
        // That also gives the CRLF case a header with its own line endings.
        size_t declaration = entry.scene.find("LoadObjectLayer");
        EXPECT_EQ(run.output, entry.scene.substr(0, declaration) + entry.converted);
        // 7 has three bits set, and all three are switched off in the one object that has them.
        EXPECT_NE(run.summary.find("shadow options switched off: 3"), std::string::npos) << run.summary;
    }
}

// A scene of one object whose CurrentObject names a second.
TEST(SceneFileEdits, AStaleCurrentObjectStopsOnlyTheRunsThatSelectByIt) {
    struct Case {
        const char *what;
        std::string currentLines;
        std::vector<std::string> select;
        bool selectAll;
        int code;
    };
    // In the second case the last CurrentObject names an existing object, yet the earlier stale
    // line still stops the run. With --select or --select-all the line is not used for selecting,
    // and the same scene converts.
    const std::vector<Case> cases = {
        {"selected by it", "CurrentObject 1\n", {}, false, CONVERT_BAD_INPUT},
        {"the last of two names one", "CurrentObject 1\nCurrentObject 0\n", {}, false, CONVERT_BAD_INPUT},
        {"--select-all", "CurrentObject 1\n", {}, true, CONVERT_DONE},
        {"--select", "CurrentObject 1\n", {"cube"}, false, CONVERT_DONE},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        ConvertOptions options;
        options.select = entry.select;
        options.selectAll = entry.selectAll;
        std::string scene = "LWSC\n5\n\nLoadObjectLayer 1 10000000 cube.lwo\nShadowOptions 7\n\nAmbientColor 1 1 1\n\n" +
                            entry.currentLines;
        ConvertRun run = convertText(scene, options, "edits-current");
        EXPECT_EQ(run.code, entry.code) << run.errors;
        if (entry.code == CONVERT_DONE) {
            EXPECT_NE(run.output.find("AddNullObject 10000000 cube.lwo\n"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(run.errors.find("line 9: CurrentObject 1 names no object; select with --select NAME or --select-all"),
                      std::string::npos)
                << run.errors;
            // A refused scene must leave no partial output behind.
            EXPECT_TRUE(run.output.empty());
        }
        // The same scene goes through --check in each case, also where the conversion was refused,
        // because reading and writing back needs no selection.
        std::string path = emptyTestFolder("edits-current-check") + "/in.lws";
        std::ofstream(path, std::ios::binary) << scene;
        std::string report;
        EXPECT_EQ(runConvert({"--check", path}, &report), CONVERT_DONE) << "nothing is selected: " << report;
    }
}

// Each bit switched off counts once; a bit that was never on is not counted.
TEST(SceneFileEdits, ShadowOptionsSwitchedOffAreCountedAsTheyWent) {
    // Each pair is the value in the scene and the number of its set bits: 7 is 4 + 2 + 1 and
    // counts 3, 5 is 4 + 1 and counts 2, 0 counts none.
    const std::pair<const char *, int> cases[] = {{"7", 3}, {"5", 2}, {"6", 2}, {"1", 1}, {"4", 1}, {"0", 0}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.first);
        // CurrentObject 0 selects the cube only. The null's 7 is there to be left out: if its bits
        // were counted too, each total would be three too high.
        std::string scene = "LWSC\n5\n\nLoadObjectLayer 1 10000000 cube.lwo\nShadowOptions " + std::string(entry.first) +
                            "\n\nAddNullObject 10000001 n\nShadowOptions 7\n\nAmbientColor 1 1 1\n\nCurrentObject 0\n";
        // Without the option the value must stay as written and the count must be 0, so the number
        // cannot come from the scene alone.
        for (bool disable : {false, true}) {
            ConvertOptions options;
            options.disableShadows = disable;
            ConvertRun run = convertText(scene, options, "edits-shadows");
            ASSERT_EQ(run.code, CONVERT_DONE) << run.errors;
            int switched = disable ? entry.second : 0;
            // The line ending closes the number, so 3 does not match a longer count such as 30.
            EXPECT_NE(run.summary.find("shadow options switched off: " + std::to_string(switched) + "\n"), std::string::npos)
                << run.summary;
            // Starts with the end of the cube's declaration, so it is the cube's shadow line that
            // matches and not the null's.
            EXPECT_NE(run.output.find("cube.lwo\nShadowOptions " + (disable ? "0" : std::string(entry.first)) + "\n"),
                      std::string::npos)
                << run.output;
        }
    }
}

}  // namespace
