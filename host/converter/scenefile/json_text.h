// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Texts of the scene written into the sidecar's strict JSON: as strings
// where they are UTF-8, byte for byte as hex digits where they are not.
#ifndef STANDIN_SCENEFILE_JSON_TEXT_H
#define STANDIN_SCENEFILE_JSON_TEXT_H

#include <string>
#include <string_view>

// Two lower-case hex digits.
void appendHex(std::string &out, unsigned char byte);

// As JSON writes a string: quotes, backslashes and control characters
// escaped, everything else (UTF-8 above ASCII included) as it is. False,
// with out as it was, for a text that is not strict UTF-8 (no overlong
// form, no surrogate, nothing above U+10FFFF), which JSON text must be.
bool appendJsonString(std::string &out, std::string_view text);

// `indent"key": "text",` and a line break, or `"keyBytes": "hex"` for a
// text that is not UTF-8.
void appendTextField(std::string &out, const char *indent, const char *key, std::string_view text);

#endif
