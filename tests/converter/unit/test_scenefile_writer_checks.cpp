// What the writer puts on a scene line reads back as that one line: a name
// with a line break or another control byte, or a line over the longest the
// reader takes, is refused with exit 2 and nothing is written, whatever let
// it through before. Bytes that are not UTF-8 are carried as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_lines.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "test_scenefile_support.h"

namespace {

const char sceneText[] = "LWSC\n5\n\nLoadObjectLayer 1 10000000 cube.lwo\nShadowOptions 7\n\nAmbientColor 1 1 1\n"
                         "\nCurrentObject 0\n";

// The command line refuses such prefixes and suffixes before anything runs;
// the writer refuses them by itself too, whatever name the host ended with.
TEST(SceneFileWriterChecks, ANameThatWouldBreakALineIsRefused) {
    const std::string names[] = {"cube_x\nAddNullObject 10000063 Injected", "cube_x\r", "\bcube", "del\x7f" "cube"};
    SceneFile file = parseSceneText(sceneText);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        Scene scene;
        LoadedScene loaded = loadIntoScene(file, ObjectLookup{emptyTestFolder("writer-control"), ""}, scene);
        SceneItem *item = scene.find(loaded.itemIds[0]);
        ASSERT_NE(item, nullptr);
        item->isNull = true;
        scene.setName(*item, name);
        RemovedSlots removedSlots;
        try {
            convertedSceneText(file, loaded, scene, removedSlots);
            ADD_FAILURE() << "written";
        } catch (const SceneFileError &error) {
            EXPECT_NE(std::string(error.what()).find("line 4: the converted line holds the control byte"), std::string::npos)
                << error.what();
        }
    }
}

// A file name just within the longest line, with the longest prefix and
// suffix the plug-in keeps, makes a null's name that no line can hold.
TEST(SceneFileWriterChecks, ALineOverTheReadersLimitIsNotWritten) {
    std::string head = "LoadObjectLayer 1 10000000 ";
    std::string path = std::string(maxSceneLineLength - head.size() - 4, 'n') + ".lwo";
    std::string text = "LWSC\n5\n\n" + head + path + "\nAmbientColor 1 1 1\nCurrentObject 0\n";
    ConvertOptions options;
    options.storeOriginalNames = false;
    options.prefix = std::string(255, 'p');
    options.suffix = std::string(255, 's');
    ConvertRun run = convertText(text, options, "writer-long");
    EXPECT_EQ(run.code, CONVERT_BAD_INPUT);
    EXPECT_NE(run.errors.find("line 4: the converted line would be"), std::string::npos) << run.errors.substr(0, 300);
    EXPECT_TRUE(run.output.empty());

    // Shorter by what the names add, it is written and reads back.
    path = std::string(maxSceneLineLength - head.size() - 4 - 600, 'n') + ".lwo";
    run = convertText("LWSC\n5\n\n" + head + path + "\nAmbientColor 1 1 1\nCurrentObject 0\n", options, "writer-long");
    EXPECT_EQ(run.code, CONVERT_DONE) << run.errors.substr(0, 300);
    EXPECT_NO_THROW(parseSceneText(run.output));
}

TEST(SceneFileWriterChecks, NamesThatAreNotUtf8AreCarriedAsBytes) {
    // An overlong form, a lone continuation byte and a Latin-1 letter.
    std::string bytes = "\xc0\xaf\xe0\x80\xaf\x80\xe9";
    ConvertOptions options;
    options.storeOriginalNames = false;
    options.prefix = bytes;
    ConvertRun run = convertText(std::string(sceneText).replace(sizeof "LWSC\n5\n\nLoadObjectLayer 1 10000000 " - 1, 4, bytes),
                          options, "writer-bytes");
    EXPECT_EQ(run.code, CONVERT_DONE) << run.errors;
    EXPECT_NE(run.output.find("AddNullObject 10000000 " + bytes + bytes + ".lwo\n"), std::string::npos) << run.output;
    SceneFile converted = parseSceneText(run.output);
    EXPECT_EQ(converted.nameOf(converted.items[0]), bytes + bytes + ".lwo");
}

}  // namespace
