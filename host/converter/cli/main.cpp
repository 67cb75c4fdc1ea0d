// vacuize: converts LightWave scene files with the Vacuize module, without
// Layout. The commands are put together in scenefile/vacuize_app.cpp.
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/program.h"
#include "scenefile/vacuize_app.h"

#ifndef VACUIZE_VERSION
#define VACUIZE_VERSION "1.0.0"
#endif

int main(int argc, char **argv) {
    reportCrashes();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runVacuize(arguments, programFolder() + "/vacuize" + moduleFileExtension(), VACUIZE_VERSION);
}
