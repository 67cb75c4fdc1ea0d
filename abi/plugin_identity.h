// Who the plug-in is, as the host and its users see it: one place for the
// names the module, the stand-in host and the test modules all use. The
// maker's years, web and e-mail addresses are build settings (the CMake
// cache variables VACUIZE_COPYRIGHT_YEARS, VACUIZE_WEB_ADDRESS and
// VACUIZE_EMAIL_ADDRESS). Macros, so that they join other literals.
#ifndef VACUIZE_SHELL_PLUGIN_IDENTITY_H
#define VACUIZE_SHELL_PLUGIN_IDENTITY_H

#define VACUIZE_PROGRAM_NAME "Vacuize"
#define VACUIZE_SERVER_CLASS "LayoutGeneric"
#define VACUIZE_SERVER_NAME "KX-R_Vacuize"
#define VACUIZE_USER_NAME "KX-R  Vacuize"
#define VACUIZE_BUTTON_NAME "Vacuize"
#define VACUIZE_MAKER_NAME "KX-R"

#if !defined(VACUIZE_COPYRIGHT_YEARS) || !defined(VACUIZE_WEB_ADDRESS) || !defined(VACUIZE_EMAIL_ADDRESS)
#error "the build sets VACUIZE_COPYRIGHT_YEARS, VACUIZE_WEB_ADDRESS and VACUIZE_EMAIL_ADDRESS"
#endif

#endif
