/*
 * Gives the scene file tests their input paths, file contents, list of scenes and clean output
 * folders, independent of the working directory.
 */
#include "test_scenefile_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string sceneFilesPath(const std::string &relative) {
    return std::string(VACUIZE_SOURCE_DIR) + "/tests/scenefiles/" + relative;
}

// Binary mode keeps line ends as stored, so CRLF differences show in comparisons. A file that
// cannot be opened reads as an empty string.
std::string fileContent(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool fileExists(const std::string &path) { return std::filesystem::exists(path); }

std::vector<std::string> keptScenes() {
    return {"samples/LWS/move_x.lws",          "samples/LWS/move_xz_bezier.lws",
            "samples/LWS/move_x_oldformat_6.lws", "samples/LWS/move_x_oldformat_56.lws",
            "samples/geometry/ballcone.lws",   "scenes/rig_v5.lws",
            "scenes/parents_v3_crlf.lws",      "scenes/old_v1.lws",
            "scenes/bones_v3.lws",             "scenes/ik_rig_v3.lws",
            "scenes/ik_rig_v5.lws"};
}

// Deletes whatever an earlier run left under the same name, so two tests must not share a name.
std::string emptyTestFolder(const std::string &name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vacuize-scenefile-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}
