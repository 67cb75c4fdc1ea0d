#include "panels/about_lines.h"

#include "abi/plugin_identity.h"

#ifndef VACUIZE_BUILD_DATE
#error "VACUIZE_BUILD_DATE comes from the build (cmake/build_date.cmake)"
#endif

// Worked out by the compiler, so the list is constant data.
static constexpr BuildDate buildDate = normaliseBuildDate(VACUIZE_BUILD_DATE);

// Eleven entries plus the null that stops AboutPanel's loops; adding a line means raising
// ABOUT_LINE_COUNT.
const char *const AboutLines[ABOUT_LINE_COUNT + 1] = {
    "<YELLOW>",
    VACUIZE_PROGRAM_NAME,
    "<VTAB>",
    "<BLACK>",
    "Null Object Replacement Tool for Lightwave 3D",
    "<HDIV>",
    buildDate.text,
    "Copyright \xA9 " VACUIZE_COPYRIGHT_YEARS " " VACUIZE_MAKER_NAME,
    "<HDIV>",
    VACUIZE_WEB_ADDRESS,
    VACUIZE_EMAIL_ADDRESS,
    nullptr,
};
