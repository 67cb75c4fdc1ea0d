// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/panel_script_reader.h"

#include <cstdint>

namespace {

// Turns the "user", "display" and "pictures" parts of one activation's JSON into a PanelScript.
// readPanelScript starts from a default script and hands each part to its reader, which writes
// only the fields whose keys are present, so an absent key leaves the default. Objects with fixed
// keys are checked with allowKeys before their values are read, and numbers pass a range check
// before they are narrowed to int. Form actions from readFormAction and readSettings are appended
// to one shared list, so the script keeps them in the order they are read.
std::vector<int> integerList(const JsonField &in, int lowest, int highest) {
    return in.list("a list of integers", [lowest, highest](const JsonField &number) {
        return int(number.integer(lowest, highest));
    });
}

// {"keys": [...]}: the keys given to a panel, in order.
std::vector<int> panelKeys(const JsonField &in) {
    in.allowKeys({"keys"});
    return in.has("keys") ? integerList(in["keys"], 0, 65535) : std::vector<int>();
}

// n-th calls or polls of an activation, from 1.
std::set<int> countSet(const JsonField &in) {
    // The set drops order and repeats: [3, 1, 3] becomes {1, 3}.
    std::vector<int> numbers = integerList(in, 1, 1000000);
    return std::set<int>(numbers.begin(), numbers.end());
}

// {"n": answer, ...}: what the n-th one-shot poll answers while the panel is
// open; any integer, as a host may answer (only -1 means closed).
void readPollAnswers(const JsonField &answers, PanelScript &script) {
    answers.eachMember([&script, &answers](const std::string &key, const JsonField &answer) {
        // Only digits may pass, because stoi alone would take "12x" as 12 and also accept a sign
        // or leading blanks. At most 7 digits keep stoi from overflowing, and the test comes first
        // so that stoi never sees an empty key.
        bool digits = !key.empty() && key.size() <= 7 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stoi(key) < 1) answers.fail("\"" + key + "\" is not a poll number from 1");
        // Keys that differ only in leading zeros share an entry: "7" and "07" both write answer 7,
        // and the later one stays.
        script.pollAnswers[std::stoi(key)] = int(answer.integer(INT32_MIN, INT32_MAX));
    });
}

// One {"set"|"setRaw": {label: value, ...}} entry gives one action per control.
void readSettings(const JsonField &settings, bool raw, std::vector<FormAction> &actions) {
    settings.eachMember([raw, &actions](const std::string &label, const JsonField &given) {
        FormAction action;
        action.kind = raw ? FormAction::Kind::SetRaw : FormAction::Kind::Set;
        action.control = label;
        // With raw set, the tests of all three branches are false, so whatever value is given goes
        // to integer() in the last branch.
        if (given.value().is_string() && !raw) {
            action.isText = true;
            action.text = given.text();
        } else if (given.value().is_boolean() && !raw) {
            action.number = given.flag() ? 1 : 0;
        } else if (!raw && !given.value().is_number_integer()) {
            given.fail("expected a text, true or false, or an integer");
        } else {
            action.number = int(given.integer(INT32_MIN, INT32_MAX));
            // "set" reduces an integer to a switch state, so 5 and -1 both become 1; "setRaw"
            // keeps 5 as 5.
            if (!raw) action.number = action.number != 0 ? 1 : 0;
        }
        actions.push_back(action);
    });
}

void readFormAction(const JsonField &entry, std::vector<FormAction> &actions) {
    if (entry.value().is_string()) {
        std::string word = entry.text();
        FormAction action;
        if (word == "accept") action.kind = FormAction::Kind::Accept;
        else if (word == "cancel") action.kind = FormAction::Kind::Cancel;
        else entry.fail("unknown form action \"" + word + "\"");
        actions.push_back(action);
        return;
    }
    entry.allowKeys({"set", "setRaw", "clear", "press", "about"});
    size_t size = entry.value().size();
    // An entry holds one key, or "press" together with "about", so the order of the tests below
    // never has to choose between two actions. An empty object fails here, while a lone "about"
    // passes and is refused in the last branch.
    if (size != 1 && !(size == 2 && entry.has("press") && entry.has("about")))
        entry.fail("each form action does one thing");
    // These two return early because one entry may add several actions, one for each label, while
    // the code below adds exactly one.
    if (entry.has("set")) return readSettings(entry["set"], false, actions);
    if (entry.has("setRaw")) return readSettings(entry["setRaw"], true, actions);
    FormAction action;
    if (entry.has("clear")) {
        action.kind = FormAction::Kind::Clear;
        action.control = entry["clear"].text();
    } else if (entry.has("press")) {
        action.kind = FormAction::Kind::Press;
        action.control = entry["press"].text();
        if (entry.has("about")) action.aboutKeys = panelKeys(entry["about"]);
    } else {
        entry.fail("\"about\" belongs to a \"press\" action");
    }
    actions.push_back(action);
}

void readPanelResults(const JsonField &results, PanelScript &script) {
    results.allowKeys({"open", "modal"});
    if (results.has("open")) script.openResult = int(results["open"].integer(INT32_MIN, INT32_MAX));
    if (results.has("modal")) script.modalResult = int(results["modal"].integer(INT32_MIN, INT32_MAX));
}

void readUser(const JsonField &user, PanelScript &script) {
    user.allowKeys({"failPanelCreate", "failControlCreate", "failFormCreate", "panelResults", "formGetNone",
                    "formRereadsTitle", "form", "progress", "modal"});
    if (user.has("formRereadsTitle")) script.formRereadsTitle = user["formRereadsTitle"].flag();
    if (user.has("modal")) script.modalKeys = panelKeys(user["modal"]);
    if (user.has("failPanelCreate")) script.failPanelCreate = countSet(user["failPanelCreate"]);
    if (user.has("failControlCreate")) script.failControlCreate = countSet(user["failControlCreate"]);
    if (user.has("panelResults")) readPanelResults(user["panelResults"], script);
    if (user.has("formGetNone")) {
        std::vector<std::string> labels = user["formGetNone"].texts();
        script.formGetNone.insert(labels.begin(), labels.end());
    }
    if (user.has("failFormCreate")) script.failFormCreate = user["failFormCreate"].flag();
    if (user.has("form")) {
        // Set even when the list is empty, so that "form": [] stays distinct from having no "form"
        // at all.
        script.hasFormActions = true;
        user["form"].eachElement("a list of actions",
                                 [&script](const JsonField &entry) { readFormAction(entry, script.formActions); });
    }
    if (user.has("progress")) {
        JsonField progress = user["progress"];
        progress.allowKeys({"closeAt", "pollAnswers"});
        if (progress.has("closeAt")) script.progressCloseAt = countSet(progress["closeAt"]);
        if (progress.has("pollAnswers")) readPollAnswers(progress["pollAnswers"], script);
    }
}

void readDisplay(const JsonField &display, PanelScript &script) {
    display.allowKeys({"textHeight", "screen", "paint"});
    if (display.has("paint")) script.paint = display["paint"].flag();
    if (display.has("textHeight")) script.textHeight = int(display["textHeight"].integer(1, 200));
    if (display.has("screen")) {
        JsonField screen = display["screen"];
        std::vector<int> size = integerList(screen, 1, 100000);
        // The count is checked before size[0] and size[1] are read; [800] and [800, 600, 1] are
        // both refused.
        if (size.size() != 2) screen.fail("expected [width, height]");
        script.screenWidth = size[0];
        script.screenHeight = size[1];
    }
}

}  // namespace

PanelScript readPanelScript(const JsonField &activation) {
    PanelScript script;
    // An activation that is not an object gives the default script rather than a failure.
    if (!activation.value().is_object()) return script;
    // Other keys of the activation are passed over here; parseActivation checks the full set of
    // keys before it calls this.
    if (activation.has("user")) readUser(activation["user"], script);
    if (activation.has("display")) readDisplay(activation["display"], script);
    if (activation.has("pictures")) {
        JsonField pictures = activation["pictures"];
        pictures.allowKeys({"progressAt"});
        if (pictures.has("progressAt")) script.progressPicturesAt = countSet(pictures["progressAt"]);
    }
    return script;
}

PanelScript readPanelScript(const nlohmann::ordered_json &activation) {
    return readPanelScript(JsonField::document(activation, "activation"));
}
