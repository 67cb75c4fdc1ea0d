// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Large generated scenes for the benchmarks and tests.
#include "scenefile/scene_generator.h"

#include "scenefile/scene_file.h"

namespace {

// NumChannels channels of an item's motion, each an envelope of two keys.
void appendMotion(std::string &text, const char *word, int channels) {
    text += word;
    text += "\nNumChannels " + std::to_string(channels) + "\n";
    for (int channel = 0; channel < channels; ++channel) {
        text += "Channel " + std::to_string(channel) +
                "\n{ Envelope\n  2\n  Key 0 0 0 0 0 0 0 0 0\n  Key 1.5 1.25 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n";
    }
}

// Groups of eight: a root, a chain of three under it, and a fan of four
// under the chain's first link. Every fourth object has two bones.
size_t nestedParent(size_t k) {
    // For k = 10, place is 2 and the parent is 9, the link before. For k = 13, place is 5 and root
    // 8, so the parent is again 9, the chain's first link. SIZE_MAX marks a root.
    size_t place = k % 8, root = k - place;
    if (place == 0) return SIZE_MAX;
    return place <= 3 ? k - 1 : root + 1;
}

// bones is a counter for the whole scene, not for this object: it goes on from call to call, so
// that no two bones share an ID.
void appendNestedObject(std::string &text, size_t k, uint32_t *bones, const std::string &objectPath) {
    // The type digit 1 on top and k below, so a parent's ID follows from its index without a
    // table. This holds while k fits in 28 bits.
    uint32_t id = 0x10000000u + static_cast<uint32_t>(k);
    text += "LoadObjectLayer 1 " + fileIdText(id) + " " + objectPath + "\n";
    text += "ChangeObject 0\nShowObject 7 -1 0.376471 0.878431 0.941176\n";
    appendMotion(text, "ObjectMotion", 9);
    size_t parent = nestedParent(k);
    if (parent != SIZE_MAX) text += "ParentItem " + fileIdText(0x10000000u + static_cast<uint32_t>(parent)) + "\n";
    text += "IKInitialState 0\nSubPatchLevel 3 3\n";
    // Every second object gets a displacement server and a node block, which includes each one
    // that also gets bones below.
    if (k % 2 == 0) {
        text += "Plugin DisplacementHandler 1 LW_MorphMixer\n1\n{ Group\n  \"Morphs\"\n}\nEndPlugin\n";
        text += "NodeDisplacement 1\n{ Nodal_Block\n  Version 1\n  { Nodes\n  }\n}\nNodeDisplacementOrder 0\n";
    }
    text += "ShadowOptions 7\nPolygonEdgeFlags 0\n";
    if (k % 4 == 0) {
        text += "BoneFalloffType 5\nFasterBones 0\n";
        for (int bone = 0; bone < 2; ++bone) {
            uint32_t boneId = 0x40000000u + (*bones)++;
            text += "\nAddBone " + fileIdText(boneId) + "\nBoneName Bone" + std::to_string(bone) +
                    "\nShowBone 1 -1 0.376471 0.878431 0.941176\nBoneActive 1\nBoneRestPosition 0 0 0\n"
                    "BoneRestDirection 0 0 0\nBoneRestLength 0.5\nBoneStrength 1\nScaleBoneStrength 1\n";
            appendMotion(text, "BoneMotion", 9);
            // The second bone hangs from the first. Subtracting 1 works because the counter gives
            // an object's two bones consecutive IDs.
            if (bone > 0) text += "ParentItem " + fileIdText(boneId - 1) + "\n";
            text += "Plugin ItemMotionHandler 1 LW_Expression\n  \"x\"\nEndPlugin\n";
        }
    }
    text += "\n";
}

}  // namespace

// The same arguments give the same text, byte for byte, as nothing here is random. Nested objects
// take their own path; the other shapes share the short form below.
std::string generatedSceneText(size_t objects, GeneratedShape shape, const std::string &objectPath) {
    std::string text = "LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\n";
    // Only an estimate of bytes per object, to save reallocations: the text may outgrow it, for
    // instance with a long objectPath.
    text.reserve(objects * (shape == GeneratedShape::Nested ? 1100 : 160));
    uint32_t bones = 0;
    for (size_t k = 0; k < objects; ++k) {
        if (shape == GeneratedShape::Nested) {
            appendNestedObject(text, k, &bones, objectPath);
            continue;
        }
        uint32_t id = 0x10000000u + static_cast<uint32_t>(k);
        text += "LoadObjectLayer 1 " + fileIdText(id) + " " + objectPath + "\n";
        text += "ShowObject 7 -1 0.376471 0.878431 0.941176\nSubPatchLevel 3 3\n";
        // Each object hangs from the one before, so the depth equals the object count: object 3
        // names 10000002. The first has no parent line.
        if (shape == GeneratedShape::Chain && k > 0) text += "ParentItem " + fileIdText(id - 1) + "\n";
        text += "ShadowOptions 7\n\n";
    }
    text += "AmbientColor 1 1 1\n\nAddLight 20000000\nLightName Light\n";
    if (shape == GeneratedShape::Nested) {
        // The lights and the camera refer to objects 0 and 1 by ID, so a nested scene needs at
        // least two objects for these references to resolve.
        text += "ParentItem 10000000\nLightColor 1 1 1\nShadowType 1\n\nAddLight 20000001\nLightName Fill\n"
                "TargetItem 10000001\n";
        appendMotion(text, "LightMotion", 9);
    }
    text += "\nAddCamera 30000000\nCameraName Camera\n";
    if (shape == GeneratedShape::Nested) {
        text += "TargetItem 10000000\nZoomFactor 3.2\n";
        appendMotion(text, "CameraMotion", 9);
    }
    text += "\nCurrentObject 0\n";
    return text;
}
