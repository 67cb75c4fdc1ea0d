// The scenario loader on arbitrary bytes: a scenario, text that is not valid
// JSON, or a ScenarioError naming what is wrong; never a crash, and no other
// exception out of the checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario/scenario.h"
#include "session/session.h"

namespace {

// Generated scenes cost time in their size, up to the documented ten
// million objects; beyond a few thousand a run only gets slower.
const double largestGenerated = 5000;

template <class Document>
bool generatesMany(const Document &document) {
    if (!document.is_object() || !document.contains("generate") || !document["generate"].is_object()) return false;
    for (const auto &entry : document["generate"].items()) {
        const Document &count = entry.value();
        if (count.is_number_integer() && count.template get<double>() > largestGenerated) return true;
    }
    return false;
}

// Parses into whatever document type the loader takes, so this follows it.
template <class Document>
void loadScenario(Scenario (*parse)(const Document &), const std::string &text) {
    Document document;
    try {
        document = Document::parse(text);
    } catch (const typename Document::exception &) {
        return;  // not valid JSON, as the file reader says
    }
    if (generatesMany(document)) return;
    // The parser reads the panel part of every activation too.
    parse(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    try {
        loadScenario(parseScenario, text);
    } catch (const ScenarioError &) {
    }
    return 0;
}
