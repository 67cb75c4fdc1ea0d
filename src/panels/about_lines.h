// What the About panel shows: texts mixed with the markup tags "<YELLOW>",
// "<BLACK>", "<VTAB>" and "<HDIV>", ended by a null entry.
#ifndef VACUIZE_PANELS_ABOUT_LINES_H
#define VACUIZE_PANELS_ABOUT_LINES_H

enum : int { ABOUT_LINE_COUNT = 11 };

extern const char *const AboutLines[ABOUT_LINE_COUNT + 1];

struct BuildDate {
    char text[12];
};

// The build date comes as the compiler's __DATE__ writes it, "Mmm dd yyyy"
// with a blank before a one-digit day; users read "Mmm d yyyy".
constexpr BuildDate normaliseBuildDate(const char *compilerDate) {
    BuildDate date = {};
    int out = 0;
    for (int in = 0; compilerDate[in] != '\0' && out < 11; ++in) {
        if (in == 4 && compilerDate[in] == ' ') continue;
        date.text[out++] = compilerDate[in];
    }
    return date;
}

#endif
