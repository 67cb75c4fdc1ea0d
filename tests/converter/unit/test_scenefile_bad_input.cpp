// Input that is not a scene the reader can use fails with a clear error and
// the line at fault, never a crash; `standin convert` then exits with 2 and
// writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

// Runs one table of broken scenes two ways: straight through parseSceneText, where the exception's
// line and message are checked, and through the whole converter, where the exit code, the error
// text and the absence of output files are. The kept scenes cut short go through the parser as
// well. The remaining tests drive the converter with output already in place, or with an output
// path that cannot be written, and look at what is left in the folder. Each row carries its own
// expected line, so changing a row's text means counting its lines again.
struct BadScene {
    const char *what;
    // A std::string and not a C string, because the binary row holds zero bytes; its length, 13,
    // is given by hand for the same reason.
    std::string text;
    size_t line;
    const char *error;  // words the message holds
};

std::vector<BadScene> badScenes() {
    // Three lines, the blank one included; another line here would shift the expected line of
    // every row that uses it.
    const std::string head = "LWSC\n5\n\n";
    // A global setting ends the object list. Rows that test a cut inside the objects leave it out,
    // since with it the list would be complete.
    const std::string globals = "AmbientColor 1 1 1\n";
    return {
        {"empty file", "", 1, "empty file"},
        {"not a scene", "Hello\nworld\n", 1, "not a LightWave scene"},
        {"binary data", std::string("FORM\0\0\0\x10LWO2\n", 13), 1, "binary data (byte 0x00)"},
        {"control byte", head + "Key\x01\n" + globals, 4, "binary data (byte 0x01)"},
        {"line over 1 MiB", head + "Comment " + std::string(1024 * 1024, 'x') + "\n" + globals, 4, "longer than 1048576"},
        {"carriage return alone", "LWSC\r5\r\r", 1, "carriage return inside a line"},
        {"truncated in a line", head + "LoadObjectLayer 1 10000000 cu", 4, "ends inside the object list"},
        {"truncated in a block", head + "AddNullObject 10000000 N\nChannel 0\n{ Envelope\n  1\n", 6, "never closed"},
        {"truncated in a plug-in", head + "Plugin MasterHandler 1 M\ndata\n", 4, "no EndPlugin"},
        {"truncated in the objects", head + "AddNullObject 10000000 N\nShadowOptions 7\n", 5, "inside the object list"},
        {"truncated after the version", "LWSC\n", 2, "before the version line"},
        {"version 6", "LWSC\n6\n\n" + globals, 2, "unknown scene version 6"},
        {"version 9", "LWSC\n9\n\n" + globals, 2, "unknown scene version 9"},
        {"version 0", "LWSC\n0\n\n" + globals, 2, "unknown scene version 0"},
        {"version not a number", "LWSC\nfive\n\n" + globals, 2, "is not a number"},
        {"unknown parent", head + "AddNullObject 10000000 N\nParentItem 1000000e\n" + globals, 5,
         "ParentItem 1000000e names no item"},
        {"parent not an ID", head + "AddNullObject 10000000 N\nParentItem 12\n" + globals, 5, "8-digit hex item ID"},
        {"unknown parent object", "LWSC\n1\n\nLoadObject a.lwo\nParentObject 2\n" + globals, 5,
         "ParentObject 2 names no object"},
        {"cycle of two", head + "AddNullObject 10000000 A\nParentItem 10000001\nAddNullObject 10000001 B\nParentItem 10000000\n" + globals,
         5, "cycle"},
        {"item its own parent", head + "AddNullObject 10000000 A\nParentItem 10000000\n" + globals, 5, "cycle"},
        {"brace without a block", head + "}\n" + globals, 4, "without an open block"},
        {"bone without an object", head + globals + "AddBone 40000000\n", 5, "AddBone outside an object"},
        {"ID declared twice", head + "AddNullObject 10000000 A\nAddNullObject 10000000 B\n" + globals, 5, "declared twice"},
        {"ID of the wrong type", head + globals + "AddLight 10000000\n", 5, "ID of a light"},
        {"declaration without an ID", head + "AddNullObject Null\n" + globals, 4, "ID of an object"},
        {"layer 0", head + "LoadObjectLayer 0 10000000 a.lwo\n" + globals, 4, "layer number from 1"},
        {"object without a file", "LWSC\n3\n\nLoadObjectLayer 1\n" + globals, 4, "without a file name"},
        {"shadow options not a number", head + "AddNullObject 10000000 A\nShadowOptions all\n" + globals, 5,
         "ShadowOptions needs a number"},
        {"shadow options with a word after", head + "AddNullObject 10000000 A\nShadowOptions 7 x\n" + globals, 5,
         "ShadowOptions needs a number"},
        // Sections out of the order objects (with their bones), globals,
        // lights, cameras.
        {"bone after a light", head + "AddNullObject 10000000 A\nAddLight 20000000\nAddBone 40000000\n" + globals, 5,
         "a light declared before the global settings"},
        {"bone in a light", head + "AddNullObject 10000000 A\n" + globals + "AddLight 20000000\nAddBone 40000000\n", 7,
         "AddBone outside an object"},
        {"bone before any object", head + "AddBone 40000000\nAddNullObject 10000000 A\n" + globals, 4,
         "AddBone outside an object"},
        {"object after the globals", head + globals + "AddNullObject 10000000 A\n", 5, "object declared after the global"},
        {"light after a camera", head + globals + "AddCamera 30000000\nAddLight 20000000\n", 6,
         "light declared after a camera"},
        {"camera among the objects", head + "AddNullObject 10000000 A\nAddCamera 30000000\n" + globals, 5,
         "camera declared before the global settings"},
        // References to an item of the wrong type.
        {"goal that is a light", head + "AddNullObject 10000000 A\nGoalObject 20000000\n" + globals + "AddLight 20000000\n",
         5, "names a light, not an object"},
        {"goal ordinal past the objects", "LWSC\n3\n\nAddNullObject A\nGoalObject 2\n" + globals, 5,
         "GoalObject 2 names no object"},
        {"excluded light that is an object", head + "AddNullObject 10000000 A\nExcludeLight 10000000\n" + globals, 5,
         "names an object, not a light"},
        {"excluded light not in the scene", head + "AddNullObject 10000000 A\nExcludeLight 20000003\n" + globals, 5,
         "names no item"},
        {"target not an ID", head + "AddNullObject 10000000 A\nTargetItem light\n" + globals, 5, "8-digit hex item ID"},
        // Malformed statements.
        {"plug-in without a slot", head + "AddNullObject 10000000 A\nPlugin DisplacementHandler\nEndPlugin\n" + globals, 5,
         "slot number"},
        {"plug-in slot not a number", head + "AddNullObject 10000000 A\nPlugin DisplacementHandler x LW_MorphMixer\n"
         "EndPlugin\n" + globals, 5, "slot number"},
        {"plug-in without a server", head + "Plugin MasterHandler 1\nEndPlugin\n" + globals, 4, "server name"},
        {"parent line joined to a number", head + "AddNullObject 10000000 A\nAddBone 40000000\n"
         "HJointStiffness 50ParentItem 10000000\n" + globals, 6, "two statements joined on one line: ParentItem"},
        {"declaration joined to a number", head + "AddNullObject 10000000 A\nIKAnchor 1AddBone 40000000\n" + globals, 5,
         "joined on one line: AddBone"},
    };
}

TEST(SceneFileBadInput, FailsWithTheLineAtFault) {
    for (const BadScene &bad : badScenes()) {
        SCOPED_TRACE(bad.what);
        try {
            parseSceneText(bad.text);
            // Reached only when the parser returns normally. An exception of another type is not
            // caught below, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "read without an error";
        } catch (const SceneFileError &error) {
            EXPECT_EQ(error.line, bad.line);
            EXPECT_NE(std::string(error.what()).find(bad.error), std::string::npos) << error.what();
            // rfind with position 0 can match only at the start, so the message must begin with
            // the line number, not just hold it.
            EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(bad.line) + ": ", 0), 0u) << error.what();
        }
    }
}

// Every cut of a sample is read or refused, never a crash or a hang.
TEST(SceneFileBadInput, EveryTruncationOfTheSamplesIsReadOrRefused) {
    for (const std::string &relative : keptScenes()) {
        std::string text = fileContent(sceneFilesPath(relative));
        // A text over 4000 bytes is cut at every seventh length, a shorter one at every length:
        // 5000 bytes give 715 cuts, at 0, 7, 14 and so on.
        size_t step = text.size() > 4000 ? 7 : 1;
        size_t refused = 0;
        // Starts with the empty text and stops before the full one, which is not a truncation.
        for (size_t length = 0; length < text.size(); length += step) {
            try {
                parseSceneText(text.substr(0, length));
            } catch (const SceneFileError &error) {
                // Lines count from 1, so 0 would mean an error raised without its place. Not every
                // cut has to be refused, as some may still be readable scenes.
                EXPECT_GT(error.line, 0u);
                ++refused;
            }
        }
        // Guards against a loop that tested nothing: the cut of length 0 alone is an empty file,
        // which the table above expects to be refused.
        EXPECT_GT(refused, 0u) << relative;
    }
}

// Runs the converter in this process. The arguments go by position: the scene, which must be
// there, then the output and the one name to select, both optional. Without a third argument
// nothing is selected. The error text replaces what errors held, so one string can serve several
// calls; the normal output is dropped.
int convert(const std::vector<std::string> &arguments, std::string *errors = nullptr) {
    ConvertRequest request;
    request.scenePath = arguments[0];
    request.outputPath = arguments.size() > 1 ? arguments[1] : "";
    if (arguments.size() > 2) request.options.select = {arguments[2]};
    request.setup.modulePath = VACUIZE_MODULE_PATH;
    std::ostringstream out, err;
    int code = convertSceneFile(request, out, err);
    if (errors) *errors = err.str();
    return code;
}

// Binary mode keeps the bytes and line endings as given. An existing file is replaced, and the
// stream closes on return, so a converter run straight after sees the whole content.
void writeFile(const std::string &path, const std::string &content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

TEST(SceneFileBadInput, ConvertExitsWith2AndWritesNothing) {
    std::string folder = emptyTestFolder("bad-input");
    for (const BadScene &bad : badScenes()) {
        SCOPED_TRACE(bad.what);
        // The same file is overwritten for each row, and the folder is shared, so an output left
        // by one row would also fail the rows after it.
        writeFile(folder + "/bad.lws", bad.text);
        std::string errors;
        EXPECT_EQ(convert({folder + "/bad.lws", folder + "/out.lws"}, &errors), CONVERT_BAD_INPUT);
        // Searched for anywhere in the text, unlike in the parser's test, where the message has to
        // start with it.
        EXPECT_NE(errors.find("line " + std::to_string(bad.line) + ": "), std::string::npos) << errors;
        EXPECT_FALSE(fileExists(folder + "/out.lws"));
        EXPECT_FALSE(fileExists(folder + "/out.lws.vacuize.json"));
    }
    // An object file given as the scene is binary data.
    EXPECT_EQ(convert({sceneFilesPath("samples/LWS/simple_cube.lwo"), folder + "/out.lws"}), CONVERT_BAD_INPUT);
    // A scene that does not exist ends with the same code as one that cannot be read.
    EXPECT_EQ(convert({folder + "/no-such-scene.lws", folder + "/out.lws"}), CONVERT_BAD_INPUT);
    EXPECT_FALSE(fileExists(folder + "/out.lws"));
}

// A scene the reader takes but with a statement it once indexed past: a
// DisplacementHandler line without its slot, with the morph mixer removed.
TEST(SceneFileBadInput, APluginLineWithoutItsSlotIsRefusedNotACrash) {
    std::string folder = emptyTestFolder("plugin-slot");
    // The Plugin line is the fifth, counting the blank third one, which is the line the message
    // must give.
    writeFile(folder + "/bad.lws", "LWSC\n3\n\nAddNullObject N\nPlugin DisplacementHandler\nEndPlugin\n"
                                   "AmbientColor 1 1 1\nCurrentObject 0\n");
    // Filled in by hand because convert() can neither select all objects nor ask for the morph
    // mixer's removal.
    ConvertRequest request;
    request.scenePath = folder + "/bad.lws";
    request.outputPath = folder + "/out.lws";
    request.options.selectAll = true;
    request.options.removeMorphMixer = true;
    request.setup.modulePath = VACUIZE_MODULE_PATH;
    std::ostringstream out, err;
    EXPECT_EQ(convertSceneFile(request, out, err), CONVERT_BAD_INPUT);
    EXPECT_NE(err.str().find("line 5: a Plugin line needs a class, a slot number"), std::string::npos) << err.str();
    EXPECT_FALSE(fileExists(folder + "/out.lws"));
}

// Three runs fail at different points over the same existing output: the scene does not parse, the
// plug-in refuses it, the selected name is not in it. Only then are the old files compared, so
// damage by any of the three shows. The last run uses the same scene and output with a valid name
// and must replace both files.
TEST(SceneFileBadInput, AnExistingOutputIsReplacedOnlyByASuccessfulRun) {
    std::string folder = emptyTestFolder("kept-output");
    std::string output = folder + "/out.lws";
    writeFile(output, "old scene\n");
    writeFile(output + ".vacuize.json", "old sidecar\n");
    // The text ends right after an object, with no global setting, so it is cut inside the object
    // list.
    writeFile(folder + "/bad.lws", "LWSC\n3\n\nLoadObjectLayer 1 a.lwo\n");
    EXPECT_EQ(convert({folder + "/bad.lws", output}), CONVERT_BAD_INPUT);
    // The plug-in refuses a scene without a selection.
    std::string errors;
    // The scene itself is readable and only the selection is lacking, so the code is
    // CONVERT_REFUSED and not CONVERT_BAD_INPUT.
    EXPECT_EQ(convert({sceneFilesPath("scenes/old_v1.lws"), output}, &errors), CONVERT_REFUSED);
    EXPECT_NE(errors.find("Vacuize stopped: At least one object must be selected."), std::string::npos) << errors;
    EXPECT_EQ(convert({sceneFilesPath("scenes/old_v1.lws"), output, "No Such Item"}, &errors), CONVERT_BAD_INPUT);
    EXPECT_NE(errors.find("--select No Such Item: no item"), std::string::npos) << errors;
    EXPECT_EQ(fileContent(output), "old scene\n");
    EXPECT_EQ(fileContent(output + ".vacuize.json"), "old sidecar\n");

    EXPECT_EQ(convert({sceneFilesPath("scenes/old_v1.lws"), output, "Pivot"}), CONVERT_DONE);
    EXPECT_NE(fileContent(output), "old scene\n");
    // The new sidecar: its source, no tags, and the record a restore reads.
    std::string sidecar = fileContent(output + ".vacuize.json");
    // Matches at position 0 only, so the source has to be the sidecar's first field.
    EXPECT_EQ(sidecar.rfind("{\n  \"source\": {\"size\": ", 0), 0u) << sidecar;
    EXPECT_NE(sidecar.find("\n  \"items\": [],\n  \"restore\": {\n"), std::string::npos) << sidecar;
    // The three entries are bad.lws, out.lws and its sidecar; {} is the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3) << "no temporary or journal stays";
}

}  // namespace

namespace {

TEST(SceneFileBadInput, OutputThatCannotBeWrittenExitsWith2) {
    std::string folder = emptyTestFolder("unwritable");
    std::string errors;
    std::string output = folder + "/no-such-folder/out.lws";
    // The scene and selection are those that convert successfully in the test above, so what fails
    // here is the output's place alone.
    EXPECT_EQ(convert({sceneFilesPath("scenes/old_v1.lws"), output, "Pivot"}, &errors), CONVERT_BAD_INPUT);
    EXPECT_NE(errors.find("the output's folder " + folder + "/no-such-folder: no such folder"), std::string::npos)
        << errors;
    // A folder in the output's place is left as it is, and no temporary stays.
    std::filesystem::create_directories(folder + "/taken.lws");
    EXPECT_EQ(convert({sceneFilesPath("scenes/old_v1.lws"), folder + "/taken.lws", "Pivot"}, &errors), CONVERT_BAD_INPUT);
    EXPECT_NE(errors.find("cannot write " + folder + "/taken.lws: it is a folder"), std::string::npos) << errors;
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/taken.lws"));
    // The one entry is the folder taken.lws, so the earlier run into the missing folder left
    // nothing here either, nor did it create that folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary or journal stays";
}

}  // namespace
