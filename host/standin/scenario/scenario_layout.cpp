// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Lays values out the way the scenario files are laid out by hand: nested
// objects and lists one entry a line, but short ones whole on one line.
#include <string>

#include "scenario/scenario.h"

using json = nlohmann::ordered_json;

namespace {

// Beyond this many columns a line is broken up.
const size_t lineWidth = 160;

std::string oneLine(const json &value) {
    if (value.is_object()) {
        std::string text;
        for (auto entry = value.begin(); entry != value.end(); ++entry)
            text += (text.empty() ? "" : ", ") + json(entry.key()).dump() + ": " + oneLine(entry.value());
        return "{" + text + "}";
    }
    if (value.is_array()) {
        std::string text;
        for (const json &entry : value) text += (text.empty() ? "" : ", ") + oneLine(entry);
        return "[" + text + "]";
    }
    return value.dump();
}

}  // namespace

std::string scenarioValueText(const json &value, size_t indent, size_t used) {
    std::string whole = oneLine(value);
    if (!value.is_structured() || value.empty() || used + whole.size() <= lineWidth) return whole;
    std::string inner(indent + 2, ' ');
    std::string text = value.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        text += first ? inner : ",\n" + inner;
        first = false;
        std::string key = value.is_object() ? json(entry.key()).dump() + ": " : "";
        text += key + scenarioValueText(entry.value(), indent + 2, inner.size() + key.size());
    }
    return text + "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}
