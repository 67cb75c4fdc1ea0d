// Reading scene files: items with their IDs (written or implicit), names,
// parents, shadow options and displacement servers, in every version the
// samples and the hand-written scenes show.
#include <gtest/gtest.h>

#include "scenefile/scene_lines.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

SceneFile readKept(const std::string &relative) { return readSceneFile(sceneFilesPath(relative)); }

struct ItemFacts {
    FileItemKind kind;
    const char *id;
    const char *name;
    const char *parent;  // ID, or "" for none
};

void expectItems(const SceneFile &scene, const std::vector<ItemFacts> &expected) {
    ASSERT_EQ(scene.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const FileItem &item = scene.items[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(item.kind, expected[i].kind);
        EXPECT_EQ(fileIdText(item.id), expected[i].id);
        EXPECT_EQ(scene.nameOf(item), expected[i].name);
        EXPECT_EQ(item.parent < 0 ? "" : fileIdText(scene.items[item.parent].id), expected[i].parent);
    }
}

// A line's text, and the item whose section it is in (-1: the scene's).
using LineOwner = std::pair<const char *, int>;

void expectOwners(const SceneFile &scene, const std::vector<LineOwner> &owners) {
    for (const LineOwner &owner : owners) {
        size_t line = 0;
        while (line < scene.lineCount() && scene.lineText(line) != owner.first) ++line;
        ASSERT_LT(line, scene.lineCount()) << owner.first;
        EXPECT_EQ(scene.lineOwner(line), owner.second) << owner.first;
    }
}

TEST(SceneFileReader, ReadsTheVersion5Sample) {
    SceneFile scene = readKept("samples/LWS/move_x.lws");
    EXPECT_EQ(scene.version, 5);
    expectItems(scene, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                        {FileItemKind::Light, "20000000", "Light", ""},
                        {FileItemKind::Camera, "30000000", "Camera", ""}});
    const FileItem &cube = scene.items[0];
    EXPECT_EQ(scene.pathOf(cube), "simple_cube.lwo");
    EXPECT_EQ(cube.layer, 1);
    EXPECT_EQ(scene.idTextOf(cube), "10000000");
    EXPECT_TRUE(cube.hasShadowLine);
    EXPECT_EQ(cube.shadows, 7u);
    EXPECT_EQ(cube.shadowLine + 1, 204u);
    EXPECT_EQ(scene.currentObject, 0);
    // SubPatchLevel, the two APS blocks, NodeDisplacement and its order:
    // lines 92 to 197, and nothing of the motion or the GI lines.
    TableRows<LineRange> meshOnly = scene.meshOnlyLinesOf(cube);
    ASSERT_EQ(meshOnly.size(), 5u);
    EXPECT_EQ(meshOnly[0].first + 1, 92u);
    EXPECT_EQ(meshOnly[1], LineRange(92, 132));
    EXPECT_EQ(meshOnly[4].second, 197u);
    for (size_t i = 1; i < meshOnly.size(); ++i) EXPECT_EQ(meshOnly[i].first, meshOnly[i - 1].second);
}

TEST(SceneFileReader, ReadsTheOlderVersionsWithImplicitIds) {
    SceneFile v3 = readKept("samples/LWS/move_x_oldformat_6.lws");
    EXPECT_EQ(v3.version, 3);
    expectItems(v3, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                     {FileItemKind::Light, "20000000", "Light", ""},
                     {FileItemKind::Camera, "30000000", "Camera", ""}});
    EXPECT_TRUE(v3.idTextOf(v3.items[0]).empty());

    SceneFile v2 = readKept("samples/LWS/move_x_oldformat_56.lws");
    EXPECT_EQ(v2.version, 2);
    EXPECT_EQ(v2.items[0].layer, 0);  // LoadObject: the whole file
    EXPECT_FALSE(v2.items[0].hasShadowLine);
    EXPECT_EQ(v2.items[0].shadows, 0u);
    EXPECT_EQ(v2.currentObject, -1);
    ASSERT_EQ(v2.meshOnlyLinesOf(v2.items[0]).size(), 1u);
    EXPECT_EQ(v2.meshOnlyLinesOf(v2.items[0])[0], LineRange(44, 45));

    // Version 1: no camera declaration; the camera begins at ShowCamera.
    SceneFile v1 = readKept("samples/geometry/ballcone.lws");
    EXPECT_EQ(v1.version, 1);
    expectItems(v1, {{FileItemKind::LoadedObject, "10000000", "greenball", ""},
                     {FileItemKind::LoadedObject, "10000001", "redcone", ""},
                     {FileItemKind::Light, "20000000", "Light", ""},
                     {FileItemKind::Camera, "30000000", "Camera", ""}});
    EXPECT_EQ(v1.lineText(v1.items[3].declarationLine), "ShowCamera 1 7");
    EXPECT_EQ(v1.items[1].shadows, 7u);
}

TEST(SceneFileReader, ReadsBonesNullsParentsAndPluginBlocks) {
    SceneFile scene = readKept("scenes/rig_v5.lws");
    // The MasterHandler's private LoadObjectLayer line declares nothing; the
    // object parented to a null declared after it finds its parent.
    expectItems(scene, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                        {FileItemKind::Bone, "40000000", "Root", "10000000"},
                        {FileItemKind::Bone, "40010000", "Tip", "40000000"},
                        {FileItemKind::NullObject, "10000001", "Bone Handle", "40010000"},
                        {FileItemKind::LoadedObject, "10000002", "simple_cube", "10000003"},
                        {FileItemKind::NullObject, "10000003", "Group -- Null == 1", ""},
                        {FileItemKind::LoadedObject, "10000004", "missing", "10000000"},
                        {FileItemKind::Light, "20000000", "Key Light", "10000003"},
                        {FileItemKind::Camera, "30000000", "Camera", ""}});
    const FileItem &cube = scene.items[0];
    // "ShadowOptions 3" inside the bone's plug-in data is not the object's.
    EXPECT_EQ(cube.shadows, 7u);
    TableRows<PluginBlock> handlers = scene.handlersOf(cube);
    ASSERT_EQ(handlers.size(), 3u);
    EXPECT_EQ(scene.serverOf(handlers[0]), "Ripples");
    EXPECT_EQ(scene.serverOf(handlers[1]), "LW_MorphMixer");
    EXPECT_EQ(handlers[2].slot, 3u);
    EXPECT_EQ(scene.lineView(handlers[2].first).substr(handlers[2].slotBegin, handlers[2].slotLength), "3");
    // The block runs to EndPlugin and takes the PluginEnabled line after it.
    EXPECT_EQ(scene.lineText(handlers[1].end - 1), "PluginEnabled 0");
    EXPECT_EQ(scene.lineText(handlers[2].first), "Plugin DisplacementHandler 3 LW_MorphMixer");
    // The bone's section ends where the object's own lines resume.
    size_t tipPlugin = scene.items[2].declarationLine + 4;
    EXPECT_EQ(scene.lineText(tipPlugin), "Plugin ItemMotionHandler 1 LW_Expression");
    EXPECT_EQ(scene.lineOwner(tipPlugin), 2);
    EXPECT_EQ(scene.lineOwner(handlers[0].first), 0);
    EXPECT_EQ(scene.lineOwner(cube.shadowLine), 0);
    ASSERT_EQ(scene.targetLinesOf(scene.items[7]).size(), 1u);
    EXPECT_EQ(fileIdText(scene.targetLinesOf(scene.items[7])[0].second), "40010000");
    EXPECT_EQ(scene.handlersOf(scene.items[4]).size(), 1u);
}

TEST(SceneFileReader, KeepsCrlfEndingsAndImplicitIdsOfVersion3) {
    SceneFile scene = readKept("scenes/parents_v3_crlf.lws");
    expectItems(scene, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                        {FileItemKind::NullObject, "10000001", "Rig Root", ""},
                        {FileItemKind::LoadedObject, "10000002", "redcone", "10000001"},
                        {FileItemKind::LoadedObject, "10000003", "greenball", "10000002"},
                        {FileItemKind::NullObject, "10000004", "Marker", "10000003"},
                        {FileItemKind::Light, "20000000", "Light", "10000001"},
                        {FileItemKind::Camera, "30000000", "Camera", ""}});
    for (size_t i = 0; i < scene.lineCount(); ++i) EXPECT_EQ(scene.lineEnding(i), "\r\n");
    EXPECT_EQ(scene.currentObject, 1);
}

TEST(SceneFileReader, ReadsParentObjectOrdinalsOfVersion1) {
    SceneFile scene = readKept("scenes/old_v1.lws");
    expectItems(scene, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                        {FileItemKind::LoadedObject, "10000001", "redcone", "10000000"},
                        {FileItemKind::NullObject, "10000002", "Pivot", ""},
                        {FileItemKind::Light, "20000000", "Light", "10000002"},
                        {FileItemKind::Camera, "30000000", "Camera", ""}});
    EXPECT_EQ(scene.pathOf(scene.items[1]), "geometry\\redcone.lwo");

    SceneFile bones = parseSceneText(
        "LWSC\n1\n\nLoadObject a.lwo\nLoadObject b.lwo\nAddBone\nBoneName B\nParentObject 1\nAmbientColor 255 255 255\n");
    expectItems(bones, {{FileItemKind::LoadedObject, "10000000", "a", ""},
                        {FileItemKind::LoadedObject, "10000001", "b", ""},
                        {FileItemKind::Bone, "40000001", "B", "10000001"}});
}

TEST(SceneFileReader, NumbersImplicitBonesPerObjectAndReadsWrittenIdsInEitherCase) {
    SceneFile v3 = parseSceneText(
        "LWSC\n3\n\nAddNullObject A\nAddNullObject B\nAddBone\nBoneName b0\nAddBone\nBoneName b1\n"
        "ParentItem 40000001\nAmbientColor 1 1 1\n");
    expectItems(v3, {{FileItemKind::NullObject, "10000000", "A", ""},
                     {FileItemKind::NullObject, "10000001", "B", ""},
                     {FileItemKind::Bone, "40000001", "b0", "10000001"},
                     {FileItemKind::Bone, "40010001", "b1", "40000001"}});

    // IDs need not be consecutive or in file order; hex letters in any case.
    SceneFile v4 = parseSceneText(
        "LWSC\n4\n\nAddNullObject 1000000A Far\nAddNullObject 10000002 Near\nParentItem 1000000a\n"
        "AmbientColor 1 1 1\nAddLight 2000000B\nLightName L\nParentItem 10000002\n");
    expectItems(v4, {{FileItemKind::NullObject, "1000000a", "Far", ""},
                     {FileItemKind::NullObject, "10000002", "Near", "1000000a"},
                     {FileItemKind::Light, "2000000b", "L", "10000002"}});
    EXPECT_EQ(v4.idTextOf(v4.items[0]), "1000000A");
}

// An object's target lines on both sides of its bone's section are the
// object's, in line order, and the bone's between them its own.
TEST(SceneFileReader, KeepsEachItemsTargetLinesWhereverTheyStand) {
    SceneFile scene = parseSceneText(
        "LWSC\n5\n\nLoadObjectLayer 1 10000000 rig.lwo\nTargetItem 10000001\nAddBone 40000000\nBoneName B\n"
        "TargetItem 10000001\nShadowOptions 7\nTargetItem 40000000\nAddNullObject 10000001 N\n"
        "TargetItem 10000000\nAmbientColor 1 1 1\n");
    auto targets = [&](size_t item) {
        TableRows<TargetLine> rows = scene.targetLinesOf(scene.items[item]);
        return std::vector<TargetLine>(rows.begin(), rows.end());
    };
    EXPECT_EQ(targets(0), (std::vector<TargetLine>{{4, 0x10000001}, {9, 0x40000000}}));
    EXPECT_EQ(targets(1), (std::vector<TargetLine>{{7, 0x10000001}}));
    EXPECT_EQ(targets(2), (std::vector<TargetLine>{{11, 0x10000000}}));
}

TEST(SceneFileReader, NamesLoadedObjectsByTheirFileName) {
    const std::pair<const char *, const char *> cases[] = {
        {"simple_cube.lwo", "simple_cube"},
        {"OBJECTS\\B5\\B5Shadow.lwo", "B5Shadow"},
        {"Y:meshes/sol.LWO", "sol"},
        {"../LWO/LWO2/x.lwo", "x"},
        {"no_extension", "no_extension"},
        {"model.obj", "model.obj"},
        {".lwo", ".lwo"},
    };
    for (const auto &entry : cases) EXPECT_EQ(loadedObjectName(entry.first), entry.second) << entry.first;
}

// A name line with nothing after its word names the item "", as the file
// says; the name is still a place in the text.
TEST(SceneFileReader, ReadsANameLineWithNoNameAsAnEmptyName) {
    for (const char *line : {"BoneName", "BoneName "}) {
        SceneFile scene = parseSceneText("LWSC\n3\n\nLoadObjectLayer 1 cube.lwo\nAddBone\n" + std::string(line) +
                                         "\nBoneRestLength 1\nAmbientColor 1 1 1\n");
        ASSERT_EQ(scene.items.size(), 2u) << line;
        EXPECT_EQ(scene.nameOf(scene.items[1]), "") << line;
    }
}

}  // namespace

namespace {

// Version 8: the object's own lines resume after its bones, and the global
// settings begin with GlobalMipmapMultiplier.
TEST(SceneFileReader, GivesTheLinesAfterTheBonesBackToTheirObjectInVersion8) {
    SceneFile scene = parseSceneText(
        "LWSC\n8\n\nLoadObjectLayer 1 10000000 rig.lwo\nChangeObject 0\nSubPatchLevel 3 3\nNumLimitedBones 4\n"
        "AddBone 40000000\nBoneName Hip\nBoneMotion\nPlugin ItemMotionHandler 1 LW_Follower\nEndPlugin\n"
        "Plugin MeshDeformerHandler 1 _Bones\nEndPlugin\nUseObjGI 0\nShadowOptions 7\nNodeEdges\n{ NodeEdges\n}\n"
        "Plugin PrimitiveHandler 1 MeshPrimitive\nEndPlugin\n\nGlobalMipmapMultiplier 1\nBufferList\n{ Buffers\n}\n"
        "EndAttribute\nAmbientColor 1 1 1\n\nAddLight 20000000\nLightName Sun\n\n");
    ASSERT_EQ(scene.items.size(), 3u);
    EXPECT_EQ(scene.items[1].kind, FileItemKind::Bone);
    const std::vector<LineOwner> owners = {
        {"NumLimitedBones 4", 0}, {"BoneMotion", 1}, {"Plugin ItemMotionHandler 1 LW_Follower", 1},
        {"Plugin MeshDeformerHandler 1 _Bones", 0}, {"UseObjGI 0", 0}, {"ShadowOptions 7", 0}, {"{ NodeEdges", 0},
        {"Plugin PrimitiveHandler 1 MeshPrimitive", 0}, {"GlobalMipmapMultiplier 1", -1}, {"EndAttribute", -1},
        {"LightName Sun", 2}};
    expectOwners(scene, owners);
    EXPECT_EQ(scene.items[0].shadows, 7u);
    // SubPatchLevel, and NodeEdges with its block.
    TableRows<LineRange> meshOnly = scene.meshOnlyLinesOf(scene.items[0]);
    EXPECT_EQ(std::vector<LineRange>(meshOnly.begin(), meshOnly.end()), (std::vector<LineRange>{{5, 6}, {16, 19}}));
}

}  // namespace

namespace {

// Rigs as real ones are saved: bones with goal, IK, stiffness and target
// lines, one stiffness line joined to the next statement, a bone parented
// to a bone and a null parented to a bone; with implicit and written IDs.
// Every line of a bone up to the next declaration is the bone's.
TEST(SceneFileReader, KeepsEveryLineOfARigsBonesInTheBone) {
    for (const char *relative : {"scenes/ik_rig_v3.lws", "scenes/ik_rig_v5.lws"}) {
        SCOPED_TRACE(relative);
        SceneFile scene = readKept(relative);
        expectItems(scene, {{FileItemKind::LoadedObject, "10000000", "simple_cube", ""},
                            {FileItemKind::Bone, "40000000", "Thigh", "10000000"},
                            {FileItemKind::Bone, "40010000", "Shin", "40000000"},
                            {FileItemKind::NullObject, "10000001", "Knee Target", "40010000"},
                            {FileItemKind::NullObject, "10000002", "Foot Goal", ""},
                            {FileItemKind::Light, "20000000", "Light", ""},
                            {FileItemKind::Camera, "30000000", "Camera", ""}});
        EXPECT_FALSE(scene.items[0].hasParentLine);
        EXPECT_TRUE(scene.targetLinesOf(scene.items[0]).empty());
        ASSERT_EQ(scene.targetLinesOf(scene.items[2]).size(), 1u);
        EXPECT_EQ(fileIdText(scene.targetLinesOf(scene.items[2])[0].second), "10000001");
        const std::vector<LineOwner> owners = {
            {"HJointStiffness 50PController 3", 1}, {"IKAnchor 1", 1}, {"GoalStrength 1", 2},
            {"MatchGoalOrientation 0", 2}, {"BJointStiffness 0", 2}, {"TargetItem 10000001", 2},
            {"ParentItem 40000000", 2}, {"IKAnchor 0", 2}, {"ParentItem 40010000", 3}};
        expectOwners(scene, owners);
    }
}

// A bone ends at a line only its object has; a line the reader does not
// know stays where it stands, in a bone or in an object.
TEST(SceneFileReader, EndsABoneOnlyAtADeclarationOrAnObjectLine) {
    SceneFile scene = parseSceneText(
        "LWSC\n5\n\nAddNullObject 10000000 Rig\nSomeNewSetting 1\nAddBone 40000000\nBoneName A\n"
        "SomeNewSetting 2\nParentItem 10000000\nPlugin CustomObjHandler 1 LW_ItemShape\nEndPlugin\n"
        "SomeNewSetting 3\nAddBone 40010000\nBoneName B\nSomeNewSetting 4\nShadowOptions 7\nSomeNewSetting 5\n"
        "AmbientColor 1 1 1\n");
    const std::vector<LineOwner> owners = {
        {"SomeNewSetting 1", 0}, {"SomeNewSetting 2", 1}, {"ParentItem 10000000", 1},
        {"Plugin CustomObjHandler 1 LW_ItemShape", 0}, {"SomeNewSetting 3", 0}, {"SomeNewSetting 4", 2},
        {"ShadowOptions 7", 0}, {"SomeNewSetting 5", 0}};
    expectOwners(scene, owners);
    EXPECT_FALSE(scene.items[0].hasParentLine);
}

}  // namespace

namespace {

// The file is cut into lines piece by piece as it is read: wherever a piece
// ends (inside a line, between CR and LF), the lines are those of the whole.
TEST(SceneFileReader, CutsLinesTheSameWhereverAPieceEnds) {
    const std::string text = "LWSC\r\n3\r\n\r\nAddNullObject A  \r\nAmbientColor 1 1 1\r\n\r\n";
    SceneFile whole;
    whole.bytes.assign(text.begin(), text.end());
    whole.lineIndex = splitSceneLines(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SceneFile read;
        SceneLineCutter cutter(read.lineIndex);
        cutter.cut(std::string_view(text).substr(0, cut));
        read.bytes = whole.bytes;
        cutter.cut(text);
        cutter.finish(text);
        ASSERT_EQ(read.lineCount(), whole.lineCount()) << cut;
        for (size_t i = 0; i < read.lineCount(); ++i) {
            EXPECT_EQ(read.line(i).begin, whole.line(i).begin) << cut;
            EXPECT_EQ(read.line(i).length, whole.line(i).length) << cut;
            EXPECT_EQ(read.line(i).endingLength, 2u) << cut;
        }
    }
}

}  // namespace

namespace {

// Plain bytes are passed over eight at a time: every byte value, at every
// place of such a group and across two, is taken or refused as alone.
TEST(SceneFileReader, RefusesEachControlByteWhereverItStands) {
    for (int value = 0; value < 256; ++value) {
        unsigned char byte = static_cast<unsigned char>(value);
        if (byte == '\n' || byte == '\r') continue;
        for (size_t place = 0; place < 17; ++place) {
            std::string line = "Comment " + std::string(24, 'x');
            line[8 + place] = static_cast<char>(byte);
            SceneLineIndex lines;
            SceneLineCutter cutter(lines);
            std::string text = "LWSC\n5\n" + line + "\n";
            bool refused = false;
            try {
                cutter.cut(text);
                cutter.finish(text);
            } catch (const SceneFileError &error) {
                refused = std::string(error.what()).find("line 3: binary data") != std::string::npos;
            }
            EXPECT_EQ(refused, !isSceneTextByte(byte)) << "byte " << value << " at " << place;
        }
    }
}

}  // namespace

namespace {

// Lines are owned in runs. The empty lines that end a bone's section go
// with what follows it: the next bone, the next object, or the bone's own
// object when its lines resume.
TEST(SceneFileReader, GivesTheEmptyLinesAfterABoneToWhatFollows) {
    struct Case {
        const char *what;
        std::string text;
        std::vector<int> owners;  // per line
    };
    const std::string head = "LWSC\n5\n\nLoadObjectLayer 1 10000000 a.lwo\nBoneFalloffType 5\n\nAddBone 40000000\nBoneName B0\n";
    const std::vector<Case> cases = {
        {"the next bone", head + "\n\nAddBone 40000001\nBoneName B1\nAmbientColor 1 1 1\n",
         {-1, -1, -1, 0, 0, 0, 1, 1, 2, 2, 2, 2, -1}},
        {"the object's own lines again", head + "\n\nShadowOptions 7\n\nAmbientColor 1 1 1\n",
         {-1, -1, -1, 0, 0, 0, 1, 1, 0, 0, 0, 0, -1}},
        {"the next object", head + "\nAddNullObject 10000001 N\n\nAmbientColor 1 1 1\n",
         {-1, -1, -1, 0, 0, 0, 1, 1, 2, 2, 2, -1}},
        {"the global settings", head + "\n\nAmbientColor 1 1 1\n\n", {-1, -1, -1, 0, 0, 0, 1, 1, -1, -1, -1, -1}},
        {"no empty line", head + "AddBone 40000001\n\nShadowOptions 7\nAmbientColor 1 1 1\n",
         {-1, -1, -1, 0, 0, 0, 1, 1, 2, 0, 0, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SceneFile scene = parseSceneText(c.text);
        ASSERT_EQ(scene.lineCount(), c.owners.size());
        std::vector<int> owners;
        OwnerCursor cursor(scene);
        for (size_t line = 0; line < scene.lineCount(); ++line) {
            EXPECT_EQ(scene.lineOwner(line), cursor.ownerOf(line)) << line;
            owners.push_back(scene.lineOwner(line));
        }
        EXPECT_EQ(owners, c.owners);
    }
}

}  // namespace
