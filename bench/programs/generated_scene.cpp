// Writes a generated scene file for the converter's benchmark.
//   generated_scene OBJECTS OBJECT_FILE OUT
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "scenefile/scene_generator.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generated_scene OBJECTS OBJECT_FILE OUT\n");
        return 2;
    }
    size_t objects = std::strtoull(argv[1], nullptr, 10);
    std::ofstream(argv[3], std::ios::binary) << generatedSceneText(objects, GeneratedShape::Flat, argv[2]);
    return 0;
}
