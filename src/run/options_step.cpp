// The activation's form step: build the options form, show the kept values,
// run it modally and read the accepted values back.
#include "options/options_form.h"
#include "panels/about_lines.h"
#include "panels/about_panel.h"
#include "run/run_context.h"
#include "shell/activation.h"
#include "abi/plugin_identity.h"
#include "shell/title_line.h"

bool RunContext::runOptionsForm() {
    char title[TITLE_LINE_SIZE];
    formatTitleLine(title, sizeof title);
    HintTitle hintTitle(title);

    formService = lookupService<FormServices>(globalLookup);
    if (!formService) {
        resultCode = ACTIVATION_MISSING_SERVICE;
        return false;
    }
    formPanel = formService->create(FORM_TYPE_FORM, optionControls);
    if (!formPanel) {
        messages->error("Vacuize Error: Unable to create XPanels interface", nullptr);
        formOk = 0;
        return false;
    }
    formService->describe(formPanel, optionData, nullptr, nullptr);
    formService->hint(formPanel, 0, optionHints);
    showOptionValues(*formService, formPanel);

    if (formService->post(formPanel) == FORM_POST_ACCEPTED) return true;
    cancelled = 1;
    return false;
}

bool RunContext::readFormValues() {
    if (!formPanel) return false;
    takeOptionValues(*formService, formPanel);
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
