// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// Loading the plug-in module: its descriptor, start-up, server and tags, and
// shut-down and unloading at the end.
#ifndef STANDIN_MODULE_LOADER_H
#define STANDIN_MODULE_LOADER_H

#include <stdexcept>
#include <string>

#include "shell/host_api.h"

class HostSession;

// A module file the host cannot use.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server the host looks for, from the plug-in's identity.
extern const char *const serverHostClass;
extern const char *const serverName;

// Throws LoadError unless the sync word, interface version and machine code
// are the ones this host knows.
void checkDescriptor(const ModuleDescriptor &descriptor);

// The server record of that class and name, case ignored; null when the
// table has none.
const ServerRecord *findServer(const ModuleDescriptor &descriptor, const char *hostClass,
                               const char *name);

// The file name without folder and extension, the same on every platform.
std::string moduleBaseName(const std::string &path);

class LoadedModule {
public:
    // Loads the file, checks it and starts it up; throws LoadError.
    LoadedModule(HostSession &session, const std::string &path);
    // Shuts the module down and unloads it.
    ~LoadedModule();
    LoadedModule(const LoadedModule &) = delete;
    LoadedModule &operator=(const LoadedModule &) = delete;

    int activate(int version);

private:
    void start(const std::string &path);
    void release();

    HostSession &session_;
    void *library_ = nullptr;
    const ModuleDescriptor *descriptor_ = nullptr;
    const ServerRecord *server_ = nullptr;
    void *serverData_ = nullptr;
    bool started_ = false;
};

#endif
