// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// What the host checks of a module file before it asks the system to load
// it: that it is a regular file, and one built for this program's system
// and width, so that each mistake gets a reason by name.
#ifndef STANDIN_MODULE_FILE_H
#define STANDIN_MODULE_FILE_H

#include <string>

// Empty when the file may be loaded; else why not, naming the file.
std::string moduleFileProblem(const std::string &path);

#endif
