// Part of the host core's record/: the call record every service of a run writes to.
#include "record/service_guard.h"

namespace {

bool ranOutOfMemory = false;

}  // namespace

void noteServiceOutOfMemory() { ranOutOfMemory = true; }

bool takeServiceOutOfMemory() {
    bool ran = ranOutOfMemory;
    ranOutOfMemory = false;
    return ran;
}
