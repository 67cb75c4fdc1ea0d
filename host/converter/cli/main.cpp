// vacuize: converts LightWave scene files with the Vacuize module, without
// Layout. The commands are put together in scenefile/vacuize_app.cpp.
#include <string>
#include <vector>

#include "platform/console_text.h"
#include "platform/library.h"
#include "platform/program.h"
#include "restore/restore_command.h"
#include "scenefile/vacuize_app.h"

#ifndef VACUIZE_VERSION
#define VACUIZE_VERSION "1.0.0"
#endif

int main(int argc, char **argv) {
    reportCrashes();
    printUtf8OnConsoles();
    ProgramArguments programArguments(argc, argv);
    std::vector<std::string> arguments(programArguments.values() + 1,
                                       programArguments.values() + programArguments.count());
    return runVacuize(arguments, programFolder() + "/vacuize" + moduleFileExtension(), VACUIZE_VERSION,
                      {addRestoreCommand});
}
