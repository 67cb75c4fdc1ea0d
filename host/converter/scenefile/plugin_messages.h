// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The plug-in's messages as a pipeline user reads them: plain sentences,
// with a hint of what to give on the command line where there is one.
#ifndef STANDIN_SCENEFILE_PLUGIN_MESSAGES_H
#define STANDIN_SCENEFILE_PLUGIN_MESSAGES_H

#include <string>

#include "scenefile/conversion_job.h"

// "Vacuize stopped: At least one object must be selected."
std::string plainMessage(const ShownMessage &message);

// What to do about it on the command line; "" when there is nothing to say.
std::string messageHint(const ShownMessage &message, bool sceneHasCurrentObject);

#endif
