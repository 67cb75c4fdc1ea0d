/*
 * Holds one process-wide prefix string that setMessagePrefix replaces and messagePrefix hands out
 * by reference, so a later change also shows through references taken earlier.
 */
#include "scenefile/message_prefix.h"

namespace {

std::string &prefixText() {
    static std::string prefix = "vacuize: ";
    return prefix;
}

}  // namespace

const std::string &messagePrefix() { return prefixText(); }

void setMessagePrefix(const std::string &prefix) { prefixText() = prefix; }

std::string outOfMemoryLine(const std::string &scenePath, const std::string &doing, const std::string &end) {
    return messagePrefix() + scenePath + ": out of memory: " + doing +
           " it needs more memory than this process may have" + end + "\n";
}
