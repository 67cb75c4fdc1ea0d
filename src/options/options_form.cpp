#include "options/options_form.h"

#include "options/option_values.h"
#include "panels/about_lines.h"
#include "panels/about_panel.h"
#include "shell/activation.h"
#include "shell/plugin_identity.h"
#include "shell/run_context.h"
#include "shell/title_line.h"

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

enum : int { TITLE_TEXT_WORD = 2 };

FormHint optionHints[] = {
    FORM_HINT_TITLE, 0, 0, 0,
    FORM_HINT_GROUP, OPTION_GROUP_TEXTS, OPTION_ID_PREFIX, OPTION_ID_SUFFIX, 0,
    FORM_HINT_GROUP, OPTION_GROUP_SWITCHES, OPTION_ID_DESCENDANTS, OPTION_ID_REMOVE_BONES,
    OPTION_ID_DISABLE_SHADOWS, OPTION_ID_REMOVE_MORPH_MIXER, 0,
    FORM_HINT_BUTTON, OPTION_ID_ABOUT, reinterpret_cast<FormHint>(&onAboutButton),
    0,
};

namespace {

// Puts the form's title into the hint list for as long as the title buffer
// lives, so the list never points at a dead buffer.
class HintTitle {
public:
    explicit HintTitle(const char *title) {
        optionHints[TITLE_TEXT_WORD] = reinterpret_cast<FormHint>(title);
    }
    ~HintTitle() { optionHints[TITLE_TEXT_WORD] = 0; }
    HintTitle(const HintTitle &) = delete;
    HintTitle &operator=(const HintTitle &) = delete;
};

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

bool RunContext::runOptionsForm() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    HintTitle hintTitle(title);

    formService = lookupService<FormServices>(globalLookup);
    if (!formService) {
        resultCode = ACTIVATION_MISSING_SERVICE;
        return false;
    }
    formPanel = formService->create(FORM_TYPE_VIEW, optionControls);
    if (!formPanel) {
        messages->error("Vacuize Error: Unable to create XPanels interface", nullptr);
        formOk = 0;
        return false;
    }
    formService->describe(formPanel, optionData, nullptr, nullptr);
    formService->hint(formPanel, 0, optionHints);

    formService->setValue(formPanel, OPTION_ID_PREFIX, optionValues.prefix);
    formService->setValue(formPanel, OPTION_ID_SUFFIX, optionValues.suffix);
    // The form copies each value at the call, so one integer serves them all.
    int32_t switchValue = 0;
    for (int index = 0; index < SWITCH_COUNT; ++index) {
        switchValue = *switchFlags[index] ? 1 : 0;
        formService->setValue(formPanel, switchIds[index], &switchValue);
    }

    if (formService->post(formPanel) == FORM_POST_ACCEPTED) return true;
    cancelled = 1;
    return false;
}

bool RunContext::readFormValues() {
    if (!formPanel) return false;
    for (int index = 0; index < SWITCH_COUNT; ++index) {
        // A switch that comes back without a value reads as off.
        const int32_t *value =
            static_cast<const int32_t *>(formService->getValue(formPanel, switchIds[index]));
        *switchFlags[index] = value && *value > 0 ? 1 : 0;
    }
    setOptionText(optionValues.prefix,
                  static_cast<const char *>(formService->getValue(formPanel, OPTION_ID_PREFIX)));
    setOptionText(optionValues.suffix,
                  static_cast<const char *>(formService->getValue(formPanel, OPTION_ID_SUFFIX)));
    return true;
}

void onAboutButton(FormId, int) {
    // The host calls it only while the form runs, but must not crash us if not.
    if (!activeRunContext) return;
    AboutPanel about(activeRunContext->panelServices, VACUIZE_PROGRAM_NAME, AboutLines, nullptr, true);
}

void releaseOptionsForm(RunContext &context) {
    if (!context.formPanel) return;
    context.formService->destroy(context.formPanel);
    context.formPanel = nullptr;
}
