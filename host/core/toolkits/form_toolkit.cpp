// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/form_toolkit.h"
#include "record/service_guard.h"

#include <algorithm>

#include "record/trap_slots.h"
#include "toolkits/form_picture.h"
#include "toolkits/handle_registry.h"
#include "toolkits/toolkit_calls.h"
#include "toolkits/form_user.h"

namespace {

// Tables and hint lists longer than this are taken as missing their end.
const std::size_t longestTable = 256;
// Counts single words, not entries: a title alone takes four, its tag included.
const std::size_t longestHints = 4096;

// Names the form by its creation token, since the handle is an address and would differ from run
// to run.
std::string formText(const FormRecord &form) { return std::to_string(form.token); }

// The result points into form.fields, so it must not be kept past destroy, which frees that
// storage. Null when no control has the id.
FormField *findField(FormRecord &form, std::uint32_t id) {
    for (FormField &field : form.fields)
        if (field.id == id) return &field;
    return nullptr;
}

// The match is exact, so "String" is refused where "string" is accepted.
bool knownClass(const std::string &controlClass) {
    return controlClass == "string" || controlClass == "iBoolean" || controlClass == "vButton";
}

// Reads the control table; false, with a violation, when it cannot be used.
bool readControls(ToolkitState &state, const FormControlRow *rows, std::vector<FormField> &fields) {
    // The limit is tested before the row is read. The end row must therefore be among the first
    // 256 rows, which leaves room for at most 255 controls.
    for (std::size_t at = 0;; ++at) {
        if (at == longestTable) return state.violation("form create: control table has no end row"), false;
        const FormControlRow &row = rows[at];
        // Only a row with all three members empty ends the table. An id of 0 with a label and a
        // class is an ordinary control.
        if (row.id == 0 && !row.label && !row.controlClass) return true;
        if (!row.label || !row.controlClass)
            return state.violation("form create: control " + hexId(row.id) + " without a label or class"), false;
        FormField field;
        field.id = row.id;
        field.label = row.label;
        field.controlClass = row.controlClass;
        if (!knownClass(field.controlClass))
            return state.violation("form create: control " + hexId(row.id) + " of class " +
                                   quoteText(row.controlClass) + " this host does not offer"),
                   false;
        // Ids must be unique because findField stops at the first match; a second control with the
        // same id could never be reached.
        for (const FormField &earlier : fields)
            if (earlier.id == field.id) return state.violation("form create: control " + hexId(row.id) + " twice"), false;
        fields.push_back(field);
    }
}

// Builds the record completely before anything else learns of it. Each early return lets the
// unique_ptr free the form, so a failed create leaves no handle behind and uses up no token.
FormId create(int type, const FormControlRow *controls) {
    ToolkitState *state = enterPanelCall("form create");
    if (!state) return nullptr;
    if (!controls) return state->violation("form create without a control table"), nullptr;
    std::unique_ptr<FormRecord> form(new FormRecord);
    if (!readControls(*state, controls, form->fields)) return nullptr;
    auto rest = [&] { return "type " + std::to_string(type) + " controls " + std::to_string(form->fields.size()); };
    if (type != FORM_TYPE_FORM) return state->violation("form create of type " + std::to_string(type)), nullptr;
    // The scripted failure comes after the table and type checks, so a faulty call is still
    // reported as a violation when the script makes create fail.
    if (state->user.script.failFormCreate) {
        state->line(LineKind::Form, [&] { return "create none " + rest(); });
        return nullptr;
    }
    form->toolkit = state;
    form->activation = state->activation;
    form->token = ++state->handles.formTokens;
    FormId handle = reinterpret_cast<FormId>(form.get());
    registerHandle(handle, form.get());
    state->line(LineKind::Form, [&] { return "create " + formText(*form) + " " + rest(); });
    // Moving the unique_ptr leaves the record at its address, so the handle registered above stays
    // right even when the vector grows.
    state->handles.forms.push_back(std::move(form));
    return handle;
}

// The type describe expects for a control's data row. "integer" goes with the 32-bit number that
// setValue and getValue exchange for a switch.
const char *dataTypeFor(const FormField &field) {
    if (field.isText()) return "string";
    if (field.isSwitch()) return "integer";
    return "";
}

// Only checks the data table against the controls; nothing from it is stored in the form. A bad
// row is reported and the check moves on, so one call can record several violations.
void describe(FormId handle, const FormDataRow *data, void *getter, void *setter) {
    FormRecord *form = enterForm(handle, "form describe");
    if (!form) return;
    ToolkitState *state = form->toolkit;
    std::string what = "form describe " + formText(*form);
    if (!data) return state->violation(what + " without a data table");
    std::size_t rows = 0;
    // Ends with rows as the index of the end row, which is also the number of rows before it: an
    // end row at index 3 gives 3. Reaching 256 means that no end row was found.
    for (; rows < longestTable; ++rows)
        if (data[rows].id == 0 && !data[rows].name && !data[rows].dataType) break;
    state->line(LineKind::Form, [&] { return "describe " + formText(*form) + " rows " + std::to_string(rows); });
    if (rows == longestTable) return state->violation(what + ": data table has no end row");
    if (getter || setter) state->violation(what + " with a getter or setter on a view form");
    for (std::size_t at = 0; at < rows; ++at) {
        const FormDataRow &row = data[at];
        const FormField *field = findField(*form, row.id);
        // The order of these tests matters: the null check has to come before the last one, which
        // builds a std::string from dataType and may not be given null.
        if (!field) {
            state->violation(what + ": data " + hexId(row.id) + " has no control");
        } else if (!row.name || !row.dataType) {
            state->violation(what + ": data " + hexId(row.id) + " without a name or type");
        } else if (std::string(row.dataType) != dataTypeFor(*field)) {
            state->violation(what + ": data " + hexId(row.id) + " of type " + quoteText(row.dataType) +
                             " for a control of class " + quoteText(field->controlClass.c_str()));
        }
    }
}

// Checks the ids of one hint call against the form's controls. Groups have ids of their own that
// must not match a control, while members and buttons must name existing ones. It only reports;
// the caller adds the hints either way.
void checkHintIds(ToolkitState &state, FormRecord &form, const FormHints &hints, const std::string &what) {
    for (const FormHintGroup &group : hints.groups) {
        if (findField(form, group.id)) state.violation(what + ": group " + hexId(group.id) + " is a control's id");
        for (std::uint32_t member : group.members)
            if (!findField(form, member))
                state.violation(what + ": group " + hexId(group.id) + " holds " + hexId(member) + ", no control");
    }
    for (const FormHintButton &button : hints.buttons) {
        const FormField *field = findField(form, button.id);
        if (!field || !field->isButton()) state.violation(what + ": button hint for " + hexId(button.id) + ", no button");
    }
}

// Adds one list of hint words to the form. Calls accumulate: groups and buttons are appended to
// those of earlier calls, while a later title replaces the earlier one. A fault is reported, yet
// the entries read before it are still added.
void hint(FormId handle, std::uint32_t id, const FormHint *words) {
    FormRecord *form = enterForm(handle, "form hint");
    if (!form) return;
    ToolkitState *state = form->toolkit;
    FormHints hints = readFormHints(words, longestHints);
    std::string title = hints.hasTitle ? quoteText(hints.titleMissing ? nullptr : hints.title.c_str()) : "none";
    state->line(LineKind::Form, [&] {
        return "hint " + formText(*form) + " id " + hexId(id) + " title " + title + " groups " +
               std::to_string(hints.groups.size()) + " buttons " + std::to_string(hints.buttons.size());
    });
    std::string what = "form hint " + formText(*form);
    if (!hints.fault.empty()) state->violation(what + ": " + hints.fault);
    if (hints.hasTitle && hints.titleMissing) state->violation(what + ": title text none");
    checkHintIds(*state, *form, hints, what);
    // A list without a title leaves the title of an earlier call in place.
    if (hints.hasTitle) form->hints.title = hints.title;
    // Keeps the plug-in's own pointer, not a copy. When the script has the title reread, post goes
    // through this memory again, so the list must still exist then.
    form->lastHintList = words;
    form->hints.hasTitle = form->hints.hasTitle || hints.hasTitle;
    form->hints.groups.insert(form->hints.groups.end(), hints.groups.begin(), hints.groups.end());
    form->hints.buttons.insert(form->hints.buttons.end(), hints.buttons.begin(), hints.buttons.end());
}

// The control decides how value is read: as a C string for text, as a pointer to a 32-bit integer
// for a switch. Null empties a text field, but for a switch it is a violation and the old number
// stays.
void setValue(FormId handle, std::uint32_t id, void *value) {
    FormRecord *form = enterForm(handle, "form set");
    if (!form) return;
    ToolkitState *state = form->toolkit;
    std::string what = "form set " + formText(*form) + " " + hexId(id);
    FormField *field = findField(*form, id);
    if (!field) return state->violation(what + ": no such control");
    if (field->isButton()) return state->violation(what + ": a button holds no value");
    if (field->isText()) {
        field->hasText = value != nullptr;
        field->text = value ? static_cast<const char *>(value) : "";
        state->line(LineKind::Form, [&] {
            return "set " + formText(*form) + " " + hexId(id) + " " + quoteText(static_cast<const char *>(value));
        });
        return;
    }
    if (!value) return state->violation(what + " from none");
    field->number = *static_cast<const std::int32_t *>(value);
    state->line(LineKind::Form, [&] {
        return "set " + formText(*form) + " " + hexId(id) + " " + std::to_string(field->number);
    });
}

// A host that keeps the hint list reads the title from it when it shows the form.
void rereadTitle(ToolkitState &state, FormRecord &form) {
    // The reread title goes into the line only; form.hints.title, which the picture uses, stays as
    // hint left it.
    if (!state.user.script.formRereadsTitle || !form.lastHintList) return;
    FormHints again = readFormHints(form.lastHintList, longestHints);
    bool present = again.hasTitle && !again.titleMissing;
    state.line(LineKind::Form, [&] {
        return "reread " + formText(form) + " title " + (present ? quoteText(again.title.c_str()) : "none");
    });
}

// Runs the form to its end before returning: 1 when the user accepts, 0 on cancel, when the form
// is destroyed during the run or when the handle is refused. The picture is drawn after the user's
// actions, so it shows the final values.
int post(FormId handle) {
    FormRecord *form = enterForm(handle, "form post");
    if (!form) return 0;
    ToolkitState *state = form->toolkit;
    rereadTitle(*state, *form);
    int result = runFormUser(*state, *form);
    // Without paint or anyone to take pictures the form keeps its lines but no picture.
    if (form->alive && state->user.script.paint && state->pictures.observer) drawForm(*state, *form);
    // Works for a form destroyed during the run as well, because destroy leaves the record and its
    // token in place.
    state->line(LineKind::Form, [&] { return "post " + formText(*form) + " -> " + std::to_string(result); });
    return result;
}

// Hands out a pointer into the form's own field, a char pointer for text and a 32-bit integer
// pointer for a switch. It ends with destroy, and a text pointer may also end when the text is
// next set.
void *getValue(FormId handle, std::uint32_t id) {
    FormRecord *form = enterForm(handle, "form get");
    if (!form) return nullptr;
    ToolkitState *state = form->toolkit;
    std::string what = "form get " + formText(*form) + " " + hexId(id);
    FormField *field = findField(*form, id);
    if (!field) return state->violation(what + ": no such control"), nullptr;
    if (field->isButton()) return state->violation(what + ": a button holds no value"), nullptr;
    // The script picks these controls by label, not by id, and the answer is none even if the
    // field holds a value.
    if (state->user.script.formGetNone.count(field->label)) {
        state->line(LineKind::Form, [&] { return "get " + formText(*form) + " " + hexId(id) + " -> none"; });
        return nullptr;
    }
    if (field->isText()) {
        const char *text = field->hasText ? field->text.c_str() : nullptr;
        state->line(LineKind::Form, [&] {
            return "get " + formText(*form) + " " + hexId(id) + " -> " + quoteText(text);
        });
        // A field without text gives null, while one set to an empty text gives a pointer to its
        // terminating zero.
        return field->hasText ? &field->text[0] : nullptr;
    }
    state->line(LineKind::Form, [&] {
        return "get " + formText(*form) + " " + hexId(id) + " -> " + std::to_string(field->number);
    });
    return &field->number;
}

// Ends the form without deleting its record, which stays in the state's list. A button callback
// may call this during post, so runFormUser and post test alive before they go on with the form.
void destroy(FormId handle) {
    FormRecord *form = enterForm(handle, "form destroy");
    if (!form) return;
    ToolkitState *state = form->toolkit;
    state->line(LineKind::Form, [&] { return "destroy " + formText(*form); });
    form->alive = false;
    // Whatever get handed out dies with the form, as a host's would.
    std::vector<FormField>().swap(form->fields);
}

}  // namespace

void installFormTable(ToolkitTables &tables) {
    // Comes first so that the assignments below replace what it put in their slots.
    installTrapSlots(tables.formTable);
    tables.formTable.version = 3;
    tables.formTable.drawFuncs = &tables.drawTable;
    tables.formTable.create = guarded<create>;
    tables.formTable.describe = guarded<describe>;
    tables.formTable.hint = guarded<hint>;
    tables.formTable.setValue = guarded<setValue>;
    tables.formTable.post = guarded<post>;
    tables.formTable.getValue = guarded<getValue>;
    tables.formTable.destroy = guarded<destroy>;
}
