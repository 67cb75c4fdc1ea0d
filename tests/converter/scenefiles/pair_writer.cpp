// The subject of the kill -9 test: writes an output pair as `standin
// convert` does, the size of a 100,000-object conversion, or finishes what
// a killed writer left.
//   pair_writer write OUT TAG LINES   OUT and OUT.vacuize.json, LINES lines each, every one starting with TAG
//   pair_writer recover OUT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenefile/output_files.h"

namespace {

ContentWriter taggedLines(const std::string &tag, unsigned long lines, const char *filler) {
    return [tag, lines, filler](std::ostream &stream) {
        for (unsigned long k = 0; k < lines; ++k) stream << tag << " " << k << " " << filler << "\n";
    };
}

}  // namespace

int main(int argc, char **argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "write" && argc == 5) {
            std::string out = argv[2];
            unsigned long lines = std::strtoul(argv[4], nullptr, 10);
            replaceOutputPair(out, out + ".vacuize.json",
                              taggedLines(argv[3], lines, "ShowObject 7 -1 0.376471 0.878431 0.941176 SubPatchLevel 3 3"),
                              taggedLines(argv[3], lines, "{\"id\": \"10000000\", \"name\": \"N_simple_cube.lwo\", "
                                                          "\"originalFile\": \"simple_cube.lwo\", \"hasGeometry\": true}"));
            return 0;
        }
        if (mode == "recover" && argc == 3) {
            std::string done = recoverOutputPair(argv[2], std::string(argv[2]) + ".vacuize.json");
            if (!done.empty()) std::printf("%s\n", done.c_str());
            return 0;
        }
    } catch (const OutputError &error) {
        std::fprintf(stderr, "pair_writer: %s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "usage: pair_writer write OUT TAG LINES | pair_writer recover OUT\n");
    return 2;
}
