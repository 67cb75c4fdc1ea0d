// Part of the stand-in host's user/: the scripted user who answers forms and panels.
// The panel part of one activation of a scenario, typed (a scenario file's
// is read by scenario/panel_script_reader.h; the converter and the fuzzer
// build theirs directly): what the scripted user does
// with forms, the progress panel and the About panel, the display the panels
// are shown on, and the moments whose pictures are kept.
#ifndef STANDIN_PANEL_SCRIPT_H
#define STANDIN_PANEL_SCRIPT_H

#include <map>
#include <set>
#include <string>
#include <vector>

struct FormAction {
    enum class Kind { Set, SetRaw, Clear, Press, Accept, Cancel };
    Kind kind = Kind::Accept;
    std::string control;        // the control's label (set, setRaw, clear, press)
    bool isText = false;        // set: a text rather than a number
    std::string text;
    int number = 0;
    std::vector<int> aboutKeys; // press: keys given to the About panel it opens

    // The actions a script built in code uses most: set a text, set a number
    // as given, accept the form.
    static FormAction setText(const std::string &label, const std::string &value) {
        FormAction action;
        action.kind = Kind::Set;
        action.control = label;
        action.isText = true;
        action.text = value;
        return action;
    }
    static FormAction setNumber(const std::string &label, int value) {
        FormAction action;
        action.kind = Kind::Set;
        action.control = label;
        action.number = value;
        return action;
    }
    static FormAction accept() { return FormAction(); }
};

struct PanelScript {
    std::set<int> failPanelCreate;   // n-th create calls of the activation that give none
    std::set<int> failControlCreate; // n-th control calls of the activation that give none
    int openResult = 0;              // what every panel open answers
    int modalResult = 0;             // what a modal run answers when the panel is still alive
    std::set<std::string> formGetNone;  // labels whose form get answers none
    bool formRereadsTitle = false;   // post reads the title again from the last hint list
    bool failFormCreate = false;
    bool hasFormActions = false;
    std::vector<FormAction> formActions;
    std::set<int> progressCloseAt;   // one-shot polls at which the user closes the panel
    std::map<int, int> pollAnswers;  // what those polls answer while the panel is open (else 0)
    std::vector<int> modalKeys;      // keys for every modal panel shown outside a button press
    bool paint = true;               // false: panels record their drawing calls but paint no picture
    int textHeight = 14;
    int screenWidth = 1280;
    int screenHeight = 1024;
    std::set<int> progressPicturesAt;
};

#endif
