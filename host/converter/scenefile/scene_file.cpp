// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_file.h"

#include <cctype>
#include <cstdio>

SceneFileError::SceneFileError(size_t lineNumber, const std::string &what)
    : std::runtime_error(lineNumber ? "line " + std::to_string(lineNumber) + ": " + what : what), line(lineNumber) {}

std::string SceneFile::lineText(size_t index) const { return std::string(lineView(index)); }

std::string_view SceneFile::lineView(size_t index) const {
    return std::string_view(text).substr(lines[index].begin, lines[index].length);
}

std::string SceneFile::lineEnding(size_t index) const {
    return text.substr(lines[index].begin + lines[index].length, lines[index].endingLength);
}

std::string fileIdText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

uint32_t idTypeDigit(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return 1;
    case FileItemKind::Light: return 2;
    case FileItemKind::Camera: return 3;
    case FileItemKind::Bone: return 4;
    }
    return 0;
}

uint32_t implicitItemId(FileItemKind kind, uint32_t place) { return (idTypeDigit(kind) << 28) | place; }

uint32_t implicitBoneId(uint32_t objectId, uint32_t boneNumber) {
    return (idTypeDigit(FileItemKind::Bone) << 28) | (boneNumber << 16) | (objectId & 0xffffu);
}

std::string loadedObjectName(const std::string &path) {
    size_t cut = path.find_last_of("/\\:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.size() > 4) {
        std::string extension = name.substr(name.size() - 4);
        for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".lwo") name.resize(name.size() - 4);
    }
    return name;
}
