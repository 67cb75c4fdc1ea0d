#include "scenefile/message_prefix.h"

namespace {

std::string &prefixText() {
    static std::string prefix = "vacuize: ";
    return prefix;
}

}  // namespace

const std::string &messagePrefix() { return prefixText(); }

void setMessagePrefix(const std::string &prefix) { prefixText() = prefix; }
