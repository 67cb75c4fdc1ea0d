// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// Reads a form's hint words: entries that each begin with a tag word, ended
// by a single 0 word.
#ifndef STANDIN_FORM_HINTS_H
#define STANDIN_FORM_HINTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "abi/panel_api.h"

struct FormHintGroup {
    std::uint32_t id = 0;
    std::vector<std::uint32_t> members;
};

struct FormHintButton {
    std::uint32_t id = 0;
    FormButtonCallback callback = nullptr;
};

struct FormHints {
    bool hasTitle = false;
    bool titleMissing = false;  // a title entry whose text was none
    std::string title;
    std::vector<FormHintGroup> groups;
    std::vector<FormHintButton> buttons;
    // What was wrong with the words; reading stops at the first fault, since
    // the length of an entry it cannot read is unknown.
    std::string fault;
};

// Reads at most maxWords words, so that a list without its end stops there.
FormHints readFormHints(const FormHint *words, std::size_t maxWords);

#endif
