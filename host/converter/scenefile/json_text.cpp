// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/json_text.h"

namespace {

// The length of the UTF-8 sequence that starts at `at`; 0 when none does.
size_t sequenceLength(std::string_view text, size_t at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || text.size() - at < length) return 0;
    // The second byte's range rules out overlong forms, surrogates and
    // code points above U+10FFFF.
    unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

void appendHex(std::string &out, unsigned char byte) {
    out += "0123456789abcdef"[byte >> 4];
    out += "0123456789abcdef"[byte & 15];
}

bool appendJsonString(std::string &out, std::string_view text) {
    size_t mark = out.size();
    out += '"';
    size_t plain = 0;  // the start of the run not yet written
    for (size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            size_t length = sequenceLength(text, at);
            if (length == 0) {
                out.resize(mark);
                return false;
            }
            at += length;
            continue;
        }
        ++at;
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text.substr(plain, at - 1 - plain));
        plain = at;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            appendHex(out, byte);
        }
    }
    out.append(text.substr(plain));
    out += '"';
    return true;
}

void appendTextField(std::string &out, const char *indent, const char *key, std::string_view text) {
    out += indent;
    out += '"';
    out += key;
    out += "\": ";
    if (!appendJsonString(out, text)) {
        out.resize(out.size() - 3);
        out += "Bytes\": \"";
        for (char character : text) appendHex(out, static_cast<unsigned char>(character));
        out += '"';
    }
    out += ",\n";
}

