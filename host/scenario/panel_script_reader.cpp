// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/panel_script_reader.h"

#include <cstdint>

#include "scenario/scenario_error.h"

namespace {

using json = nlohmann::ordered_json;

void onlyKeys(const json &object, const char *where, std::initializer_list<const char *> known) {
    if (!object.is_object()) throw ScenarioError(std::string("\"") + where + "\" must be an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char *key : known) found = found || it.key() == key;
        if (!found) throw ScenarioError("unknown key \"" + it.key() + "\" in \"" + where + "\"");
    }
}

int readInt(const json &value, const std::string &what, int lowest, int highest) {
    if (!value.is_number_integer()) throw ScenarioError(what + " must be a whole number");
    long long number = value.get<long long>();
    if (number < lowest || number > highest)
        throw ScenarioError(what + " is out of range (" + std::to_string(number) + ")");
    return static_cast<int>(number);
}

std::vector<int> readInts(const json &value, const std::string &what, int lowest, int highest) {
    if (!value.is_array()) throw ScenarioError(what + " must be a list");
    std::vector<int> numbers;
    for (const json &item : value) numbers.push_back(readInt(item, what, lowest, highest));
    return numbers;
}

std::set<int> readCounts(const json &value, const std::string &what) {
    std::vector<int> numbers = readInts(value, what, 1, 1000000);
    return std::set<int>(numbers.begin(), numbers.end());
}

// {"n": answer, ...}: what the n-th one-shot poll answers while the panel is
// open; any integer, as a host may answer (only -1 means closed).
void readPollAnswers(const json &answers, PanelScript &script) {
    if (!answers.is_object()) throw ScenarioError("\"pollAnswers\" must be an object");
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        const std::string &key = it.key();
        bool digits = !key.empty() && key.size() <= 7 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stoi(key) < 1) throw ScenarioError("\"pollAnswers\" keys must be poll numbers from 1");
        script.pollAnswers[std::stoi(key)] = readInt(it.value(), "a \"pollAnswers\" answer", INT32_MIN, INT32_MAX);
    }
}

std::string readText(const json &value, const std::string &what) {
    if (!value.is_string()) throw ScenarioError(what + " must be a text");
    return value.get<std::string>();
}

// One {"set"|"setRaw": {label: value, ...}} entry gives one action per control.
void readSettings(const json &settings, bool raw, std::vector<FormAction> &actions) {
    const char *where = raw ? "setRaw" : "set";
    if (!settings.is_object()) throw ScenarioError(std::string("\"") + where + "\" must be an object");
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        FormAction action;
        action.kind = raw ? FormAction::Kind::SetRaw : FormAction::Kind::Set;
        action.control = it.key();
        const json &value = it.value();
        if (value.is_string() && !raw) {
            action.isText = true;
            action.text = value.get<std::string>();
        } else if (value.is_boolean() && !raw) {
            action.number = value.get<bool>() ? 1 : 0;
        } else {
            action.number = readInt(value, std::string(where) + " \"" + it.key() + "\"", INT32_MIN, INT32_MAX);
            if (!raw) action.number = action.number != 0 ? 1 : 0;
        }
        actions.push_back(action);
    }
}

void readFormAction(const json &entry, std::vector<FormAction> &actions) {
    if (entry.is_string()) {
        std::string word = entry.get<std::string>();
        FormAction action;
        if (word == "accept") action.kind = FormAction::Kind::Accept;
        else if (word == "cancel") action.kind = FormAction::Kind::Cancel;
        else throw ScenarioError("unknown form action \"" + word + "\"");
        actions.push_back(action);
        return;
    }
    onlyKeys(entry, "form", {"set", "setRaw", "clear", "press", "about"});
    if (entry.size() != 1 && !(entry.size() == 2 && entry.contains("press") && entry.contains("about")))
        throw ScenarioError("each form action does one thing");
    if (entry.contains("set")) return readSettings(entry["set"], false, actions);
    if (entry.contains("setRaw")) return readSettings(entry["setRaw"], true, actions);
    FormAction action;
    if (entry.contains("clear")) {
        action.kind = FormAction::Kind::Clear;
        action.control = readText(entry["clear"], "\"clear\"");
    } else if (entry.contains("press")) {
        action.kind = FormAction::Kind::Press;
        action.control = readText(entry["press"], "\"press\"");
        if (entry.contains("about")) {
            onlyKeys(entry["about"], "about", {"keys"});
            if (entry["about"].contains("keys"))
                action.aboutKeys = readInts(entry["about"]["keys"], "an About key", 0, 65535);
        }
    } else {
        throw ScenarioError("\"about\" belongs to a \"press\" action");
    }
    actions.push_back(action);
}

void readPanelResults(const json &results, PanelScript &script) {
    onlyKeys(results, "panelResults", {"open", "modal"});
    if (results.contains("open")) script.openResult = readInt(results["open"], "\"open\"", INT32_MIN, INT32_MAX);
    if (results.contains("modal")) script.modalResult = readInt(results["modal"], "\"modal\"", INT32_MIN, INT32_MAX);
}

void readUser(const json &user, PanelScript &script) {
    onlyKeys(user, "user",
             {"failPanelCreate", "failControlCreate", "failFormCreate", "panelResults", "formGetNone",
              "formRereadsTitle", "form", "progress", "modal"});
    if (user.contains("formRereadsTitle")) {
        if (!user["formRereadsTitle"].is_boolean()) throw ScenarioError("\"formRereadsTitle\" must be true or false");
        script.formRereadsTitle = user["formRereadsTitle"].get<bool>();
    }
    if (user.contains("modal")) {
        onlyKeys(user["modal"], "modal", {"keys"});
        if (user["modal"].contains("keys")) script.modalKeys = readInts(user["modal"]["keys"], "a modal key", 0, 65535);
    }
    if (user.contains("failPanelCreate"))
        script.failPanelCreate = readCounts(user["failPanelCreate"], "\"failPanelCreate\"");
    if (user.contains("failControlCreate"))
        script.failControlCreate = readCounts(user["failControlCreate"], "\"failControlCreate\"");
    if (user.contains("panelResults")) readPanelResults(user["panelResults"], script);
    if (user.contains("formGetNone")) {
        if (!user["formGetNone"].is_array()) throw ScenarioError("\"formGetNone\" must be a list of labels");
        for (const json &label : user["formGetNone"]) script.formGetNone.insert(readText(label, "a \"formGetNone\" label"));
    }
    if (user.contains("failFormCreate")) {
        if (!user["failFormCreate"].is_boolean()) throw ScenarioError("\"failFormCreate\" must be true or false");
        script.failFormCreate = user["failFormCreate"].get<bool>();
    }
    if (user.contains("form")) {
        if (!user["form"].is_array()) throw ScenarioError("\"form\" must be a list of actions");
        script.hasFormActions = true;
        for (const json &entry : user["form"]) readFormAction(entry, script.formActions);
    }
    if (user.contains("progress")) {
        onlyKeys(user["progress"], "progress", {"closeAt", "pollAnswers"});
        if (user["progress"].contains("closeAt"))
            script.progressCloseAt = readCounts(user["progress"]["closeAt"], "\"closeAt\"");
        if (user["progress"].contains("pollAnswers")) readPollAnswers(user["progress"]["pollAnswers"], script);
    }
}

void readDisplay(const json &display, PanelScript &script) {
    onlyKeys(display, "display", {"textHeight", "screen", "paint"});
    if (display.contains("paint")) {
        if (!display["paint"].is_boolean()) throw ScenarioError("\"paint\" must be true or false");
        script.paint = display["paint"].get<bool>();
    }
    if (display.contains("textHeight")) script.textHeight = readInt(display["textHeight"], "\"textHeight\"", 1, 200);
    if (display.contains("screen")) {
        std::vector<int> screen = readInts(display["screen"], "\"screen\"", 1, 100000);
        if (screen.size() != 2) throw ScenarioError("\"screen\" is [width, height]");
        script.screenWidth = screen[0];
        script.screenHeight = screen[1];
    }
}

}  // namespace

PanelScript readPanelScript(const json &activation) {
    PanelScript script;
    if (!activation.is_object()) return script;
    if (activation.contains("user")) readUser(activation["user"], script);
    if (activation.contains("display")) readDisplay(activation["display"], script);
    if (activation.contains("pictures")) {
        onlyKeys(activation["pictures"], "pictures", {"progressAt"});
        if (activation["pictures"].contains("progressAt"))
            script.progressPicturesAt = readCounts(activation["pictures"]["progressAt"], "\"progressAt\"");
    }
    return script;
}
