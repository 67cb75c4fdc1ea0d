// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The scripted user inside a form's modal run: changes values, presses
// buttons and accepts or cancels, in the order the scenario gives.
#include "toolkits/form_user.h"

#include "toolkits/toolkit_calls.h"

namespace {

// Plays the scripted actions on a posted form and returns 1 for accept, 0 for cancel or for a form
// destroyed on the way. runFormUser finds each control by its label and changes the same fields
// that the plug-in reads back through the form service. A press calls into the plug-in, so the
// form may be altered or gone before the next action. Mistakes in the script go to scenarioErrors
// and the run continues.
FormField *fieldByLabel(FormRecord &form, const std::string &label) {
    for (FormField &field : form.fields)
        if (field.label == label) return &field;
    return nullptr;
}

void unknownLabel(ToolkitState &state, const FormRecord &form, const std::string &label) {
    std::string labels;
    for (const FormField &field : form.fields) labels += (labels.empty() ? "" : ", ") + quoteText(field.label.c_str());
    state.user.scenarioErrors.push_back("the form has no control " + quoteText(label.c_str()) + "; its labels are " +
                                   labels);
}

const FormHintButton *buttonOf(const FormRecord &form, std::uint32_t id) {
    const FormHintButton *found = nullptr;
    for (const FormHintButton &button : form.hints.buttons)
        if (button.id == id) found = &button;  // a later hint replaces an earlier one
    return found;
}

void setField(ToolkitState &state, FormField &field, const FormAction &action) {
    std::string label = quoteText(field.label.c_str());
    // The separate button test catches a number aimed at a button, where the first comparison
    // alone finds no mismatch.
    if (action.isText != field.isText() || field.isButton()) {
        state.user.scenarioErrors.push_back("the scenario sets " + label + " to a value of the wrong kind");
        return;
    }
    if (action.isText) {
        field.hasText = true;
        field.text = action.text;
        state.line(LineKind::User, [&] { return "set " + label + " " + quoteText(action.text.c_str()); });
    } else {
        field.number = action.number;
        state.line(LineKind::User, [&] { return "set " + label + " " + std::to_string(action.number); });
    }
}

void press(ToolkitState &state, FormRecord &form, FormField &field, const FormAction &action) {
    state.line(LineKind::User, [&] { return "press " + quoteText(field.label.c_str()); });
    if (!field.isButton())
        return state.user.scenarioErrors.push_back("the scenario presses " + quoteText(field.label.c_str()) + ", no button");
    const FormHintButton *button = buttonOf(form, field.id);
    if (!button || !button->callback) return;
    state.user.aboutKeys = action.aboutKeys;
    // The callback may destroy the form, which frees its fields, or add hints, which can move the
    // buttons. Neither field nor button may be used after this call.
    button->callback(reinterpret_cast<FormId>(&form), static_cast<int>(field.id));
    state.user.aboutKeys = state.user.script.modalKeys;
    state.flushPixels();
}

}  // namespace

int runFormUser(ToolkitState &state, FormRecord &form) {
    form.shown = true;
    if (!state.user.script.hasFormActions) {
        state.line(LineKind::User, [&] { return "accept"; });
        return 1;
    }
    while (state.user.nextFormAction < state.user.script.formActions.size() && form.alive) {
        // The action is copied and counted before it runs. The position belongs to the shared user
        // state, not to the form, so a form posted from a button callback, or after this one,
        // continues with the next action instead of repeating this one.
        const FormAction action = state.user.script.formActions[state.user.nextFormAction++];
        if (action.kind == FormAction::Kind::Accept) return state.line(LineKind::User, [&] { return "accept"; }), 1;
        if (action.kind == FormAction::Kind::Cancel) return state.line(LineKind::User, [&] { return "cancel"; }), 0;
        FormField *field = fieldByLabel(form, action.control);
        if (!field) {
            unknownLabel(state, form, action.control);
            continue;
        }
        if (action.kind == FormAction::Kind::Press) {
            press(state, form, *field, action);
        } else if (action.kind == FormAction::Kind::Clear) {
            if (!field->isText()) {
                state.user.scenarioErrors.push_back("the scenario clears " + quoteText(field->label.c_str()) + ", no text");
                continue;
            }
            field->hasText = false;
            field->text.clear();
            state.line(LineKind::User, [&] { return "clear " + quoteText(field->label.c_str()); });
        } else {
            setField(state, *field, action);
        }
    }
    // A form destroyed by a callback ends as not accepted, while a script that merely runs out of
    // actions counts as an accept.
    if (!form.alive) return 0;
    state.line(LineKind::User, [&] { return "accept"; });
    return 1;
}
