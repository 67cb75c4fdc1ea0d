// Writes a generated scene file for the converter's benchmark.
//   generated_scene OBJECTS OBJECT_FILE OUT [flat|nested]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "scenefile/scene_generator.h"

// Checks the arguments and writes the text from generatedSceneText in binary mode, which keeps its
// line endings as generated; the shape is flat unless "nested" is given.
int main(int argc, char **argv) {
    bool nested = argc == 5 && std::strcmp(argv[4], "nested") == 0;
    if ((argc != 4 && argc != 5) || (argc == 5 && !nested && std::strcmp(argv[4], "flat") != 0)) {
        std::fprintf(stderr, "usage: generated_scene OBJECTS OBJECT_FILE OUT [flat|nested]\n");
        return 2;
    }
    // Text that is no number gives 0 objects, not the usage message.
    size_t objects = std::strtoull(argv[1], nullptr, 10);
    GeneratedShape shape = nested ? GeneratedShape::Nested : GeneratedShape::Flat;
    std::ofstream(argv[3], std::ios::binary) << generatedSceneText(objects, shape, argv[2]);
    return 0;
}
