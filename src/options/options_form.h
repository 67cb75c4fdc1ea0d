// The modal options form: its three descriptions for the host's form service,
// the About button's callback and the release of the form.
#ifndef VACUIZE_OPTIONS_OPTIONS_FORM_H
#define VACUIZE_OPTIONS_OPTIONS_FORM_H

#include "panels/panel_api.h"

class RunContext;

enum : uint32_t {
    OPTION_ID_ABOUT = 0x8000,
    OPTION_ID_PREFIX = 0x8001,
    OPTION_ID_SUFFIX = 0x8002,
    OPTION_ID_DESCENDANTS = 0x8003,
    OPTION_ID_REMOVE_BONES = 0x8004,
    OPTION_ID_DISABLE_SHADOWS = 0x8005,
    OPTION_ID_STORE_NAMES = 0x8006,
    OPTION_ID_REMOVE_MORPH_MIXER = 0x8007,
    OPTION_GROUP_TEXTS = 0x8008,
    OPTION_GROUP_SWITCHES = 0x8009,
};

extern const FormControlRow optionControls[];
extern const FormDataRow optionData[];
// The title entry's text word is filled while a form is being run.
extern FormHint optionHints[];

// Called by the host during the form's modal run.
void onAboutButton(FormId form, int controlId);

// Destroys the form when one was created; the first step of the RunContext's
// destruction.
void releaseOptionsForm(RunContext &context);

#endif
