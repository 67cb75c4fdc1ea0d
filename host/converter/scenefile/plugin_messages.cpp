// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/plugin_messages.h"

namespace {

// Rewords a message the plugin showed for the command line: plainMessage joins its one or two
// parts into sentences, and messageHint picks advice by looking for known phrases in the first
// part.
const std::string errorWords = "Vacuize Error: ";

std::string sentence(std::string text) {
    if (text.compare(0, errorWords.size(), errorWords) == 0) text.erase(0, errorWords.size());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // "Vacuize Error: No layers " becomes "No layers."; text that is empty by now gets no full
    // stop.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
    return text;
}

// The match is exact, case included, so a phrase reworded in the plugin loses its hint without any
// error.
bool mentions(const ShownMessage &message, const char *words) {
    return message.first.find(words) != std::string::npos;
}

}  // namespace

std::string plainMessage(const ShownMessage &message) {
    std::string text = "Vacuize stopped: " + sentence(message.first);
    if (message.second && !message.second->empty()) text += " " + sentence(*message.second);
    return text;
}

std::string messageHint(const ShownMessage &message, bool sceneHasCurrentObject) {
    // The first phrase found decides; sceneHasCurrentObject matters to this hint alone.
    if (mentions(message, "must be selected")) {
        return std::string("Select objects with --select NAME (once for each name) or --select-all. Without them "
                           "the scene's current object is selected") +
               (sceneHasCurrentObject ? "." : ", and this scene names none (no CurrentObject line).");
    }
    if (mentions(message, "only works on objects")) {
        return "The first selected item must be an object: --select takes every item of that name, lights, "
               "cameras and bones too; --select-all takes only objects.";
    }
    return "";
}
