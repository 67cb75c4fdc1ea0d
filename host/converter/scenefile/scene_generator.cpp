// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Large generated scenes for the benchmarks and tests.
#include "scenefile/scene_generator.h"

#include "scenefile/scene_file.h"

std::string generatedSceneText(size_t objects, GeneratedShape shape, const std::string &objectPath) {
    std::string text = "LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\n";
    text.reserve(objects * 160);
    for (size_t k = 0; k < objects; ++k) {
        uint32_t id = 0x10000000u + static_cast<uint32_t>(k);
        text += "LoadObjectLayer 1 " + fileIdText(id) + " " + objectPath + "\n";
        text += "ShowObject 7 -1 0.376471 0.878431 0.941176\nSubPatchLevel 3 3\n";
        if (shape == GeneratedShape::Chain && k > 0) text += "ParentItem " + fileIdText(id - 1) + "\n";
        text += "ShadowOptions 7\n\n";
    }
    text += "AmbientColor 1 1 1\n\nAddLight 20000000\nLightName Light\n\nAddCamera 30000000\nCameraName Camera\n";
    text += "\nCurrentObject 0\n";
    return text;
}
