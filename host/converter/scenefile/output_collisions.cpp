// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_collisions.h"

#include <map>

#include "platform/file_facts.h"
#include "platform/folders.h"
#include "platform/path_parts.h"
#include "scenefile/output_names.h"

namespace {

// U+00C0 to U+00FF: the base letter and its accent, or a blank where the
// character has no decomposition. Accents: 1 grave, 2 acute, 3 circumflex,
// 4 tilde, 5 diaeresis, 6 ring, 7 cedilla.
const char latinBases[] = "AAAAAA CEEEEIIII NOOOOO  UUUUY  aaaaaa ceeeeiiii nooooo  uuuuy y";
// Each digit is an index into accentMarks and belongs to the letter at the same place in
// latinBases.
const char latinAccents[] = "1234560712351235041234500123520012345607123512350412345001235205";
const char32_t accentMarks[] = {0, 0x300, 0x301, 0x302, 0x303, 0x308, 0x30a, 0x327};

char32_t lowerCase(char32_t c) {
    // 0xD7 is the multiplication sign, which has no lower case although it stands among the
    // capitals.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7)) return c + 0x20;
    if ((c >= 0x391 && c <= 0x3a9 && c != 0x3a2) || (c >= 0x410 && c <= 0x42f)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40f) return c + 0x50;
    // Here capital and small letter are neighbours, but which of them is even changes by range:
    // U+0100 goes to U+0101, while U+0139 goes to U+013A.
    bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177);
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return c + 1;
    return c;
}

// The first byte tells the length and each later one carries 6 bits: U+0301 becomes CC 81.
void appendUtf8(std::string &text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xc0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xe0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The next code point of valid UTF-8 at *at, or -1 (then one byte is taken
// as it is).
long nextCodePoint(const std::string &text, size_t *at) {
    unsigned char first = static_cast<unsigned char>(text[*at]);
    // The leading bits give the length; 0 marks a byte that cannot start a character, such as a
    // continuation byte.
    size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    if (length == 0 || *at + length > text.size()) return -1;
    // The mask keeps the bits of the first byte that belong to the character: C3 A9 gives 3, then
    // 3 * 64 + 0x29 = 0xE9. On a bad byte *at has not moved yet, so the caller can copy the first
    // one.
    long c = length == 1 ? first : first & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[*at + k]);
        if ((next & 0xc0) != 0x80) return -1;
        c = (c << 6) | (next & 0x3f);
    }
    *at += length;
    return c;
}

std::string folderKey(const std::string &output) {
    std::string folder = folderOfFile(output);
    // Two paths to one folder, one of them through a link, share an identity. The absolute path
    // serves only when the folder gives none.
    std::string identity = fileFacts(folder, Links::Followed).identity;
    if (!identity.empty()) return identity;
    return absolutePath(folder);
}

}  // namespace

std::string foldedName(const std::string &name) {
    std::string folded;
    for (size_t at = 0; at < name.size();) {
        long c = nextCodePoint(name, &at);
        if (c < 0) {
            folded += name[at++];
            continue;
        }
        char32_t point = static_cast<char32_t>(c);
        // "É" and "é" both become "e" and U+0301, the same bytes as a name already written with a
        // separate accent, whose mark lowerCase leaves alone.
        if (point >= 0xc0 && point <= 0xff && latinBases[point - 0xc0] != ' ') {
            appendUtf8(folded, lowerCase(static_cast<unsigned char>(latinBases[point - 0xc0])));
            appendUtf8(folded, accentMarks[latinAccents[point - 0xc0] - '0']);
        } else {
            appendUtf8(folded, lowerCase(point));
        }
    }
    return folded;
}

std::string outputCollisionProblem(const std::vector<PlannedOutput> &outputs) {
    std::map<std::string, const PlannedOutput *> seen;
    for (const PlannedOutput &planned : outputs) {
        if (planned.output.empty()) continue;
        std::string key = folderKey(planned.output) + "/" + foldedName(nameOf(planned.output));
        // The map points into outputs and keeps the first scene for each key, so the message can
        // name both. Only the first clash is reported.
        auto found = seen.emplace(key, &planned);
        if (found.second) continue;
        const PlannedOutput &first = *found.first->second;
        return "the scenes " + first.scene + " and " + planned.scene + " would be written to " + first.output +
               " and " + planned.output + ", which are one file where names are compared without case or "
               "accents' form, or through a link to one folder; give them names that differ in more than that";
    }
    return "";
}
