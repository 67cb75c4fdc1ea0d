// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/form_hints.h"

#include <cstdio>

namespace {

// Turns a flat list of words into a title, groups and buttons. readFormHints takes a tag and
// leaves the rest of the entry to the matching reader; they share one bounded HintReader, so each
// must consume its whole entry for the next tag to be found. A fault ends the loop, and whatever
// was read before it stays in the result.
std::string hex(std::uintptr_t word) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(word));
    return buffer;
}

class HintReader {
public:
    HintReader(const FormHint *words, std::size_t maxWords) : words_(words), max_(maxWords) {}

    bool next(FormHint *word) {
        if (at_ >= max_) return false;
        *word = words_[at_++];
        return true;
    }

private:
    const FormHint *words_;
    std::size_t max_;
    std::size_t at_ = 0;
};

const char *const ranOut = "hint list has no end";

bool readTitle(HintReader &reader, FormHints &hints) {
    FormHint id = 0, text = 0, end = 0;
    if (!reader.next(&id) || !reader.next(&text) || !reader.next(&end)) return hints.fault = ranOut, false;
    if (id != 0 || end != 0) return hints.fault = "title hint is not \"tag 0 text 0\"", false;
    hints.hasTitle = true;
    hints.titleMissing = text == 0;
    hints.title = text ? reinterpret_cast<const char *>(text) : "";
    return true;
}

// After the tag come an id, the members and a closing 0: the words 5, 7, 9, 0 give group 5 holding
// 7 and 9. The group is added only once that 0 is read, so a list cut short leaves no partial
// group.
bool readGroup(HintReader &reader, FormHints &hints) {
    FormHintGroup group;
    FormHint word = 0;
    if (!reader.next(&word)) return hints.fault = ranOut, false;
    if (word == 0) return hints.fault = "group hint without an id", false;
    group.id = static_cast<std::uint32_t>(word);
    for (;;) {
        if (!reader.next(&word)) return hints.fault = ranOut, false;
        if (word == 0) break;
        group.members.push_back(static_cast<std::uint32_t>(word));
    }
    hints.groups.push_back(group);
    return true;
}

// This entry has a fixed length and no closing 0. A 0 in second place is a null callback, which a
// press then skips.
bool readButton(HintReader &reader, FormHints &hints) {
    FormHint id = 0, callback = 0;
    if (!reader.next(&id) || !reader.next(&callback)) return hints.fault = ranOut, false;
    hints.buttons.push_back({static_cast<std::uint32_t>(id), reinterpret_cast<FormButtonCallback>(callback)});
    return true;
}

}  // namespace

FormHints readFormHints(const FormHint *words, std::size_t maxWords) {
    FormHints hints;
    if (!words) {
        hints.fault = "hint list is none";
        return hints;
    }
    HintReader reader(words, maxWords);
    for (;;) {
        FormHint tag = 0;
        if (!reader.next(&tag)) {
            hints.fault = ranOut;
            break;
        }
        if (tag == 0) break;
        // Stays false for an unknown tag, so that case leaves the loop with its fault too.
        bool fine = false;
        if (tag == FORM_HINT_TITLE) fine = readTitle(reader, hints);
        else if (tag == FORM_HINT_GROUP) fine = readGroup(reader, hints);
        else if (tag == FORM_HINT_BUTTON) fine = readButton(reader, hints);
        else hints.fault = "unknown hint tag " + hex(tag);
        if (!fine) break;
    }
    return hints;
}
