// Reading then writing a scene that the run did not change gives the same
// bytes, for every kept scene and for generated scenes, one of them a chain
// 100,000 objects deep (nothing may recurse with the input's depth).
#include <gtest/gtest.h>

#include "scenefile/scene_generator.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "test_scenefile_support.h"

namespace {

// The caller passes the scene in so that it can inspect the loaded items afterwards. RemovedSlots
// is empty, so no line is dropped on the way out.
std::string roundTrip(const std::string &text, const std::string &folder, Scene &scene) {
    SceneFile file = parseSceneText(text);
    LoadedScene loaded = loadIntoScene(file, {folder, ""}, scene);
    return convertedSceneText(file, loaded, scene, RemovedSlots());
}

TEST(SceneFileRoundTrip, EveryKeptSceneComesBackByteForByte) {
    for (const std::string &relative : keptScenes()) {
        std::string path = sceneFilesPath(relative);
        // fileContent gives an empty string for a file it can't open, so the check for empty text
        // below is what catches a missing scene.
        std::string text = fileContent(path);
        ASSERT_FALSE(text.empty()) << relative;
        Scene scene;
        // The scene's own folder goes in as the lookup folder, so object files named relative to
        // the scene can be found there.
        EXPECT_EQ(roundTrip(text, path.substr(0, path.rfind('/')), scene), text) << relative;
    }
}

TEST(SceneFileRoundTrip, KeepsEveryLineEndingAndTrailingSpace) {
    std::string text = "LWSC\r\n3\r\n\r\nAddNullObject Null  \r\nShadowOptions 7\r\nDataOverlayLabel  \r\n"
                       "AmbientColor 1 1 1\r\n\r\n";
    Scene scene;
    EXPECT_EQ(roundTrip(text, ".", scene), text);
}

TEST(SceneFileRoundTrip, AChainOfHundredThousandObjectsAndAFlatScene) {
    std::string cube = sceneFilesPath("samples/LWS/simple_cube.lwo");
    for (GeneratedShape shape : {GeneratedShape::Flat, GeneratedShape::Chain}) {
        const size_t objects = shape == GeneratedShape::Chain ? 100000 : 1000;
        std::string text = generatedSceneText(objects, shape, cube);
        Scene scene;
        EXPECT_EQ(roundTrip(text, ".", scene), text);
        ItemId last = nullptr;
        // In the chain the last object is the deepest one, so the walk up its parents below passes
        // through every object.
        for (ItemId item = scene.firstOfType(ITEM_OBJECT); item; item = scene.nextOfType(item)) last = item;
        ASSERT_NE(scene.find(last), nullptr);
        EXPECT_EQ(scene.find(last)->points, 8);
        size_t depth = 0;
        // The count includes the item itself: 1 for an object without a parent, 100000 for the end
        // of the chain.
        for (ItemId item = last; item; item = scene.parentOf(*scene.find(item))) ++depth;
        EXPECT_EQ(depth, shape == GeneratedShape::Chain ? objects : 1u);
    }
}

}  // namespace
