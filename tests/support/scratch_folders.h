#pragma once

#include <string>

// An empty folder of this test process's own under the system's temporary
// folder, named from NAME and the process. Every such folder is removed when
// the process's tests end with none failed; a failure keeps them to look at.
std::string scratchFolder(const std::string &name);
