/*
 * Describes the options form in static tables and moves values between its controls and the global
 * optionValues. The tables and both transfer functions share the OPTION_ID_ constants, which tie a
 * control to its setting. showOptionValues fills a form from the kept values, and takeOptionValues
 * overwrites them with what the form holds. HintTitle lends the hint list a title for the object's
 * lifetime.
 */
#include "options/options_form.h"

#include "options/option_values.h"

const FormControlRow optionControls[] = {
    {OPTION_ID_ABOUT, "About", "vButton"},
    {OPTION_ID_PREFIX, "Prefix With", "string"},
    {OPTION_ID_SUFFIX, "Suffix With", "string"},
    {OPTION_ID_DESCENDANTS, "Vacuize Decendants", "iBoolean"},
    {OPTION_ID_REMOVE_BONES, "Remove Bones", "iBoolean"},
    {OPTION_ID_DISABLE_SHADOWS, "Disable Shadow Options", "iBoolean"},
    {OPTION_ID_STORE_NAMES, "Store Original Names", "iBoolean"},
    {OPTION_ID_REMOVE_MORPH_MIXER, "Remove Morph Mixer", "iBoolean"},
    {0, nullptr, nullptr},
};

// Repeats the ids and labels of optionControls. An "iBoolean" control is "integer" data here,
// which is why the switches travel as int32_t.
const FormDataRow optionData[] = {
    {OPTION_ID_ABOUT, "About", ""},
    {OPTION_ID_PREFIX, "Prefix With", "string"},
    {OPTION_ID_SUFFIX, "Suffix With", "string"},
    {OPTION_ID_DESCENDANTS, "Vacuize Decendants", "integer"},
    {OPTION_ID_REMOVE_BONES, "Remove Bones", "integer"},
    {OPTION_ID_DISABLE_SHADOWS, "Disable Shadow Options", "integer"},
    {OPTION_ID_STORE_NAMES, "Store Original Names", "integer"},
    {OPTION_ID_REMOVE_MORPH_MIXER, "Remove Morph Mixer", "integer"},
    {0, nullptr, nullptr},
};

// Index into optionHints of the second word after FORM_HINT_TITLE; inserting anything ahead of it
// would make HintTitle overwrite another hint.
enum : int { TITLE_TEXT_WORD = 2 };

FormHint optionHints[] = {
    FORM_HINT_TITLE, 0, 0, 0,
    FORM_HINT_GROUP, OPTION_GROUP_TEXTS, OPTION_ID_PREFIX, OPTION_ID_SUFFIX, 0,
    FORM_HINT_GROUP, OPTION_GROUP_SWITCHES, OPTION_ID_DESCENDANTS, OPTION_ID_REMOVE_BONES,
    OPTION_ID_DISABLE_SHADOWS, OPTION_ID_REMOVE_MORPH_MIXER, 0,
    FORM_HINT_BUTTON, OPTION_ID_ABOUT, reinterpret_cast<FormHint>(&onAboutButton),
    0,
};

// Stores the pointer without copying the text. The slot is shared, so with two overlapping objects
// the later title wins and the first destructor clears it.
HintTitle::HintTitle(const char *title) { optionHints[TITLE_TEXT_WORD] = reinterpret_cast<FormHint>(title); }

HintTitle::~HintTitle() { optionHints[TITLE_TEXT_WORD] = 0; }

namespace {

// Paired with switchFlags by index: a new switch needs its id and its flag at the same position in
// both.
const uint32_t switchIds[] = {
    OPTION_ID_DESCENDANTS, OPTION_ID_REMOVE_BONES, OPTION_ID_DISABLE_SHADOWS,
    OPTION_ID_STORE_NAMES, OPTION_ID_REMOVE_MORPH_MIXER,
};
enum : int { SWITCH_COUNT = sizeof switchIds / sizeof switchIds[0] };

// The switches in the order of switchIds.
uint8_t *switchFlags[SWITCH_COUNT] = {
    &optionValues.includeDescendants, &optionValues.removeBones,
    &optionValues.disableShadows, &optionValues.storeOriginalNames,
    &optionValues.removeMorphMixer,
};

}  // namespace

void showOptionValues(const FormServices &forms, FormId form) {
    forms.setValue(form, OPTION_ID_PREFIX, optionValues.prefix);
    forms.setValue(form, OPTION_ID_SUFFIX, optionValues.suffix);
    // The form copies each value at the call, so one integer serves them all.
    int32_t switchValue = 0;
    for (int index = 0; index < SWITCH_COUNT; ++index) {
        // Any nonzero flag is shown as 1.
        switchValue = *switchFlags[index] ? 1 : 0;
        forms.setValue(form, switchIds[index], &switchValue);
    }
}

void takeOptionValues(const FormServices &forms, FormId form) {
    for (int index = 0; index < SWITCH_COUNT; ++index) {
        // A switch that comes back without a value reads as off.
        const int32_t *value = static_cast<const int32_t *>(forms.getValue(form, switchIds[index]));
        *switchFlags[index] = value && *value > 0 ? 1 : 0;
    }
    // A null value empties the prefix, and a 300-character one keeps its first 255.
    setOptionText(optionValues.prefix, static_cast<const char *>(forms.getValue(form, OPTION_ID_PREFIX)));
    setOptionText(optionValues.suffix, static_cast<const char *>(forms.getValue(form, OPTION_ID_SUFFIX)));
}
