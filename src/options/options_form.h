// The modal options form: its three descriptions for the host's form
// service, and how the kept option values go into the form and come back.
#ifndef VACUIZE_OPTIONS_OPTIONS_FORM_H
#define VACUIZE_OPTIONS_OPTIONS_FORM_H

#include "abi/panel_api.h"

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

// Puts the form's title into the hint list for as long as the title buffer
// lives, so the list never points at a dead buffer.
class HintTitle {
public:
    explicit HintTitle(const char *title);
    ~HintTitle();
    HintTitle(const HintTitle &) = delete;
    HintTitle &operator=(const HintTitle &) = delete;
};

// Sets every control of the form to the kept option value.
void showOptionValues(const FormServices &forms, FormId form);
// Keeps what the form's controls hold now as the option values.
void takeOptionValues(const FormServices &forms, FormId form);

// The About button's callback in the hint list, called by the host during
// the form's modal run. The activation defines it: it shows the About panel
// through the running activation's panel services.
void onAboutButton(FormId form, int controlId);

#endif
