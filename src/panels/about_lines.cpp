#include "panels/about_lines.h"

#ifndef VACUIZE_COPYRIGHT_YEARS
#define VACUIZE_COPYRIGHT_YEARS "2002-2026"
#endif
#ifndef VACUIZE_WEB_ADDRESS
#define VACUIZE_WEB_ADDRESS "www.example.com"
#endif
#ifndef VACUIZE_EMAIL_ADDRESS
#define VACUIZE_EMAIL_ADDRESS "vacuize@example.org"
#endif
#ifndef VACUIZE_BUILD_DATE
#error "VACUIZE_BUILD_DATE comes from the build (cmake/build_date.cmake)"
#endif

// Worked out by the compiler, so the list is constant data.
static constexpr BuildDate buildDate = normaliseBuildDate(VACUIZE_BUILD_DATE);

const char *const AboutLines[ABOUT_LINE_COUNT + 1] = {
    "<YELLOW>",
    "Vacuize",
    "<VTAB>",
    "<BLACK>",
    "Null Object Replacement Tool for Lightwave 3D",
    "<HDIV>",
    buildDate.text,
    "Copyright \xA9 " VACUIZE_COPYRIGHT_YEARS " KX-R",
    "<HDIV>",
    VACUIZE_WEB_ADDRESS,
    VACUIZE_EMAIL_ADDRESS,
    nullptr,
};
