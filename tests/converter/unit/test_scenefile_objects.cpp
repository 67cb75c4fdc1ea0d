// Points and polygons of object files, per layer, and what a scene item
// gets when its file cannot be counted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenefile/object_counter.h"
#include "scenefile/object_path.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

// What the counter must report for one layer. The number is the one the object file itself stores,
// counted from 0, which is one less than the layer number a scene line uses.
struct LayerFacts {
    int number;
    uint64_t points;
    uint64_t polygons;
};

// Counts known from an independent counter (samples/SOURCES.md names the files).
TEST(SceneFileObjects, CountsEverySampleObject) {
    struct Case {
        const char *path;
        const char *form;
        // Listed in the order the file holds its layers, not sorted: hierarchy.lwo gives 3, 4, 2,
        // 1, and the loop below compares by position.
        std::vector<LayerFacts> layers;
    };
    const Case cases[] = {
        {"samples/LWS/simple_cube.lwo", "LWO2", {{0, 8, 6}}},
        {"samples/LWO/LWO2/boxuv.lwo", "LWO2", {{0, 24, 6}}},
        {"samples/LWO/LWO2/Subdivision.lwo", "LWO2", {{0, 26, 24}}},
        {"samples/LWO/LWO2/concave_polygon.lwo", "LWO2", {{0, 64, 1}}},
        {"samples/LWO/LWO2/nonplanar_polygon.lwo", "LWO2", {{0, 18, 1}}},
        {"samples/LWO/LWO2/hierarchy.lwo", "LWO2", {{3, 8, 6}, {4, 266, 288}, {2, 8, 6}, {1, 8, 6}}},
        {"samples/LWO/LWOB/ConcavePolygon.lwo", "LWOB", {{0, 64, 1}}},
        {"samples/LWO/LWOB/sphere_with_mat_gloss_10pc.lwo", "LWOB", {{0, 266, 288}}},
        {"samples/geometry/greenball.lwo", "LWOB", {{0, 266, 528}}},
        {"samples/geometry/redcone.lwo", "LWOB", {{0, 26, 48}}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.path);
        ObjectCounts counts = countObjectFile(sceneFilesPath(entry.path));
        EXPECT_EQ(counts.form, entry.form);
        // Must be an ASSERT: the loop indexes counts.layers by the expected size and would read
        // past its end if the counter found fewer layers.
        ASSERT_EQ(counts.layers.size(), entry.layers.size());
        for (size_t i = 0; i < entry.layers.size(); ++i) {
            EXPECT_EQ(counts.layers[i].number, entry.layers[i].number);
            EXPECT_EQ(counts.layers[i].points, entry.layers[i].points);
            EXPECT_EQ(counts.layers[i].polygons, entry.layers[i].polygons);
        }
    }
    ObjectCounts subdivision = countObjectFile(sceneFilesPath("samples/LWO/LWO2/Subdivision.lwo"));
    // All 24 polygons are filed under PTCH and there is no FACE entry, while the table above
    // expects the same 24 as the layer's total, so patches count as polygons too.
    EXPECT_EQ(subdivision.layers[0].polygonsByType, (std::map<std::string, uint64_t>{{"PTCH", 24}}));
}

// A scene numbers layers from 1 and the file from 0, so scene layer n picks the file's layer n -
// 1, and scene layer 0 means the whole object. In hierarchy.lwo, 5 picks layer 4 with 266 points,
// and 0 sums all four: 8 + 266 + 8 + 8 = 290 points and 6 + 288 + 6 + 6 = 306 polygons.
TEST(SceneFileObjects, PicksTheLayerTheSceneLoads) {
    ObjectCounts hierarchy = countObjectFile(sceneFilesPath("samples/LWO/LWO2/hierarchy.lwo"));
    uint64_t points = 0, polygons = 0;
    EXPECT_FALSE(sceneLayerCounts(hierarchy, 1, &points, &polygons));  // there is no LAYR 0
    ASSERT_TRUE(sceneLayerCounts(hierarchy, 5, &points, &polygons));
    EXPECT_EQ(points, 266u);
    EXPECT_EQ(polygons, 288u);
    ASSERT_TRUE(sceneLayerCounts(hierarchy, 0, &points, &polygons));
    EXPECT_EQ(points, 290u);
    EXPECT_EQ(polygons, 306u);

    ObjectCounts lwob = countObjectFile(sceneFilesPath("samples/geometry/redcone.lwo"));
    // An LWOB object counts as a single layer numbered 0, so scene layer 1 finds it and scene
    // layer 2 finds nothing.
    ASSERT_TRUE(sceneLayerCounts(lwob, 1, &points, &polygons));
    EXPECT_EQ(points, 26u);
    EXPECT_FALSE(sceneLayerCounts(lwob, 2, &points, &polygons));
}

// Big-endian, high byte first. The braces build a string of exactly two characters, so zero bytes
// are kept; bits above the low 16 are dropped.
std::string u2(unsigned value) { return {char(value >> 8), char(value & 0xff)}; }
std::string u4(uint32_t value) { return u2(value >> 16) + u2(value & 0xffff); }
// The stored size leaves out the pad byte that follows data of odd length. With id TAGS and data
// "a" the size says 1, yet the chunk takes 4 + 4 + 1 + 1 = 10 bytes.
std::string chunk(const std::string &id, const std::string &data) {
    return id + u4(static_cast<uint32_t>(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
// The size covers the 4-byte type and all chunks with their pad bytes, but not the word FORM or
// the size field itself. With no chunks it is 4.
std::string form(const std::string &type, const std::string &chunks) {
    return "FORM" + u4(static_cast<uint32_t>(4 + chunks.size())) + type + chunks;
}

// Counts bytes built in memory, so a test can shape a file no sample has. An ObjectFileError
// passes through to the caller.
ObjectCounts countText(const std::string &bytes) {
    std::istringstream input(bytes);
    return countObject(input);
}

TEST(SceneFileObjects, DecodesWideIndicesDetailPolygonsAndOddChunks) {
    // LWO2: a triangle whose last index takes 4 bytes, then a 2-point line.
    std::string polygons = "FACE" + u2(3) + u2(0) + u2(1) + std::string("\xff\x00\x00\x02", 4) + u2(2) + u2(0) + u2(1);
    // The one-byte TAGS chunk puts a pad byte before PNTS; a reader that does not skip it takes
    // every later chunk header one byte off. The 36 bytes of PNTS are 3 points of 12 bytes. No
    // LAYR chunk is given, and one layer is still expected.
    ObjectCounts wide = countText(form("LWO2", chunk("TAGS", "a") + chunk("PNTS", std::string(36, '\0')) + chunk("POLS", polygons)));
    ASSERT_EQ(wide.layers.size(), 1u);
    EXPECT_EQ(wide.layers[0].points, 3u);
    EXPECT_EQ(wide.layers[0].polygons, 2u);

    // LWOB: a polygon with a negative surface owns two detail polygons.
    std::string lwob = u2(3) + u2(0) + u2(1) + u2(2) + u2(0xffff) + u2(2) +  // surface -1, 2 details
                       u2(2) + u2(0) + u2(1) + u2(1) + u2(2) + u2(1) + u2(2) + u2(1);
    // The first record has 3 indices, surface -1 and a detail count of 2. Each detail is then a
    // record of its own: 2 indices and surface 1, which is positive and so has no detail count
    // after it. The total is 1 + 2 = 3.
    ObjectCounts detail = countText(form("LWOB", chunk("PNTS", std::string(36, '\0')) + chunk("POLS", lwob)));
    EXPECT_EQ(detail.layers[0].polygons, 3u);
}

// Past 32,767 an index has its top bit set and still takes 2 bytes; only
// from 0xff00 on does it take 4, marked by a first byte of 0xff.
TEST(SceneFileObjects, AnObjectOfMoreThan32768PointsIsCountedWhole) {
    // Above 65,536, so that the last index, 69,999, cannot fit in 2 bytes at all.
    const uint32_t points = 70000;
    struct Polygon {
        const char *what;
        std::vector<uint32_t> indices;
    };
    const std::vector<Polygon> polygons = {
        {"just past the signed half", {0x7fff, 0x8000, 0x8001}},
        {"high 2-byte indices", {40000, 0xfe00, 0xfeff}},
        {"the first 4-byte ones", {0xff00, 0xff01, 0x10000}},
        {"the last point", {1, 0x8000, points - 1}},
    };
    std::string records = "FACE";
    for (const Polygon &polygon : polygons) {
        records += u2(static_cast<unsigned>(polygon.indices.size()));
        // An index from 0xff00 on would start with 0xff even in 2 bytes and be taken for the long
        // form, so the limit is there and not at 0xffff. 0xfeff is written as fe ff, 0xff00 as ff
        // 00 ff 00, and 0x10000 as ff 01 00 00.
        for (uint32_t index : polygon.indices) records += index < 0xff00 ? u2(index) : u4(0xff000000u | index);
    }
    // The first u2 is the layer's number, 0, which is what the scene's LoadObjectLayer 1 asks for
    // further down.
    std::string object = form("LWO2", chunk("LAYR", u2(0) + u2(0) + std::string(12, '\0') + std::string(2, '\0')) +
                                          chunk("PNTS", std::string(12 * points, '\0')) + chunk("POLS", records));
    ObjectCounts counts = countText(object);
    ASSERT_EQ(counts.layers.size(), 1u);
    EXPECT_EQ(counts.layers[0].points, points);
    EXPECT_EQ(counts.layers[0].polygons, polygons.size());

    // A scene's object gets those counts, with no warning.
    std::string folder = emptyTestFolder("many-points");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadIntoScene reads it.
    std::ofstream(folder + "/many.lwo", std::ios::binary) << object;
    SceneFile file = parseSceneText("LWSC\n3\n\nLoadObjectLayer 1 many.lwo\n\nAmbientColor 1 1 1\n");
    Scene scene;
    LoadedScene loaded = loadIntoScene(file, {folder, ""}, scene);
    // The message is evaluated only when the check fails, so warnings[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings[0];
    EXPECT_EQ(scene.find(loaded.itemIds[0])->points, static_cast<int32_t>(points));
    EXPECT_EQ(scene.find(loaded.itemIds[0])->polygons, static_cast<int32_t>(polygons.size()));
}

TEST(SceneFileObjects, RefusesWhatIsNotAnObjectFile) {
    // Each entry breaks one rule. 13 bytes are not a whole number of 12-byte points. The polygon
    // announces 3 indices and holds one. In "chunk past the FORM" the 24 bytes are really there,
    // but the FORM's 12 are used up by its type (4) and the PNTS header (8), so only a check
    // against the FORM finds it. In the last one the POLS chunk does fit its FORM, so only the end
    // of the input shows that both sizes are false.
    const std::pair<const char *, std::string> cases[] = {
        {"no FORM", "LWSC\n5\n"},
        {"other form", form("ILBM", "")},
        {"LWO3", form("LWO3", "")},
        {"points of a partial size", form("LWO2", chunk("PNTS", std::string(13, '\0')))},
        {"polygon past its chunk", form("LWO2", chunk("POLS", "FACE" + u2(3) + u2(0)))},
        {"chunk past the FORM", "FORM" + u4(12) + "LWO2" + "PNTS" + u4(24) + std::string(24, '\0')},
        {"FORM longer than the file", "FORM" + u4(0xfffffff0u) + "LWO2" + "POLS" + u4(0xffffffe0u) + "FACE"},
    };
    for (const auto &entry : cases) EXPECT_THROW(countText(entry.second), ObjectFileError) << entry.first;

    // Every cut of a real file is counted or refused, never a crash.
    std::string cube = fileContent(sceneFilesPath("samples/LWS/simple_cube.lwo"));
    // Starts with empty input and stops one byte short of the whole file, so each proper prefix
    // must throw.
    for (size_t length = 0; length < cube.size(); ++length) {
        EXPECT_THROW(countText(cube.substr(0, length)), ObjectFileError) << length;
    }
}

// A file that many lines load is warned about once, with their number.
TEST(SceneFileObjects, AMissingFileIsWarnedOnceWithTheLinesThatLoadIt) {
    SceneFile file = parseSceneText("LWSC\n3\n\nLoadObjectLayer 1 absent.lwo\nLoadObjectLayer 1 other.lwo\n"
                                    "LoadObjectLayer 1 absent.lwo\nLoadObjectLayer 2 absent.lwo\nAmbientColor 1 1 1\n");
    Scene scene;
    LoadedScene loaded = loadIntoScene(file, {emptyTestFolder("absent"), ""}, scene);
    ASSERT_EQ(loaded.warnings.size(), 2u);
    EXPECT_NE(loaded.warnings[0].find("absent.lwo: the object file is not found; 3 lines, from line 4, load it"),
              std::string::npos)
        << loaded.warnings[0];
    EXPECT_NE(loaded.warnings[1].find("other.lwo: the object file is not found; line 5 loads it"), std::string::npos)
        << loaded.warnings[1];
}

TEST(SceneFileObjects, AnObjectWhoseFileCannotBeCountedHasGeometryAndIsReported) {
    std::string folder = emptyTestFolder("uncountable");
    std::string cube = fileContent(sceneFilesPath("samples/LWS/simple_cube.lwo"));
    {
        // 100 bytes of the cube are a file that is found but refused, unlike absent.lwo, which is
        // not found at all.
        std::ofstream(folder + "/cut.lwo", std::ios::binary) << cube.substr(0, 100);
        std::ofstream(folder + "/cube.lwo", std::ios::binary) << cube;
    }
    SceneFile file = parseSceneText(
        "LWSC\n3\n\nLoadObjectLayer 1 cut.lwo\nLoadObjectLayer 1 absent.lwo\nLoadObjectLayer 2 cube.lwo\n"
        "LoadObjectLayer 1 cube.lwo\nAmbientColor 1 1 1\n");
    Scene scene;
    LoadedScene loaded = loadIntoScene(file, {folder, ""}, scene);
    // One warning for each of the first three load lines, in their order. The third file counts
    // well, but its only layer is number 0 and the scene asks for layer 2.
    ASSERT_EQ(loaded.warnings.size(), 3u);
    EXPECT_NE(loaded.warnings[0].find("cut.lwo: cannot count"), std::string::npos) << loaded.warnings[0];
    EXPECT_NE(loaded.warnings[0].find("; line 4 loads it"), std::string::npos) << loaded.warnings[0];
    EXPECT_NE(loaded.warnings[1].find("absent.lwo: the object file is not found; line 5 loads it"), std::string::npos);
    EXPECT_NE(loaded.warnings[2].find("has no layer 2"), std::string::npos);
    // A failed count still leaves an item in the scene, and its numbers must not look like an
    // empty object: more than one point, or some polygons.
    for (int i = 0; i < 3; ++i) {
        const SceneItem *item = scene.find(loaded.itemIds[i]);
        EXPECT_TRUE(item->points > 1 || item->polygons != 0) << i;
    }
    // The same cube.lwo that has no layer 2 gives its true counts for layer 1, so a failed layer
    // does not spoil the others of its file.
    const SceneItem *counted = scene.find(loaded.itemIds[3]);
    EXPECT_EQ(counted->points, 8);
    EXPECT_EQ(counted->polygons, 6);
}

TEST(SceneFileObjects, FindsObjectsInTheContentFolderFirst) {
    SceneFile file = readSceneFile(sceneFilesPath("scenes/old_v1.lws"));
    Scene withContent;
    LoadedScene loaded = loadIntoScene(file, {sceneFilesPath("scenes"), sceneFilesPath("samples")}, withContent);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(withContent.find(loaded.itemIds[1])->points, 26);
    // The item keeps the name as the scene wrote it, backslash included, though the file was
    // opened through a path with forward slashes.
    EXPECT_EQ(withContent.file(*withContent.find(loaded.itemIds[1])), "geometry\\redcone.lwo");
    Scene without;
    // The same parsed scene without a content folder gives two warnings, which shows that the load
    // above depended on that folder.
    EXPECT_EQ(loadIntoScene(file, {sceneFilesPath("scenes"), ""}, without).warnings.size(), 2u);
}

}  // namespace

namespace {

TEST(SceneFileObjects, LooksForRelativePathsInTheContentFolderThenTheScenesFolder) {
    // Backslashes become slashes, and the order of the list is the order of preference.
    EXPECT_EQ(objectPathCandidates("OBJECTS\\B5\\ship.lwo", "scenes", "content"),
              (std::vector<std::string>{"content/OBJECTS/B5/ship.lwo", "scenes/OBJECTS/B5/ship.lwo"}));
    // A folder's own trailing slash is not doubled, ".." is kept as written, and an empty content
    // folder adds no candidate.
    EXPECT_EQ(objectPathCandidates("../x.lwo", "scenes/", ""), (std::vector<std::string>{"scenes/../x.lwo"}));
    // An absolute path is its own single candidate; neither folder is put before it.
    EXPECT_EQ(objectPathCandidates("/objects/x.lwo", "scenes", "content"), (std::vector<std::string>{"/objects/x.lwo"}));
    EXPECT_TRUE(objectPathCandidates("", "scenes", "content").empty());
#ifndef _WIN32
    // A drive or volume names nothing here.
    EXPECT_TRUE(objectPathCandidates("Y:meshes/sol.lwo", "scenes", "content").empty());
    // A name is only bytes here: the scene's 8-bit ones join a UTF-8 folder unchanged.
    EXPECT_EQ(objectPathCandidates("W\xfcrfel.lwo", "Br\xc3\xbc" "cke", ""),
              (std::vector<std::string>{"Br\xc3\xbc" "cke/W\xfcrfel.lwo"}));
#endif
    // Only regular files are opened.
    EXPECT_EQ(findObjectFile("LWS", sceneFilesPath("samples"), ""), "");
    // The result is the joined path, folder included; when nothing fits it is an empty string, not
    // an exception.
    EXPECT_EQ(findObjectFile("LWS/simple_cube.lwo", sceneFilesPath("samples"), ""), sceneFilesPath("samples/LWS/simple_cube.lwo"));
}

}  // namespace
