// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Where the values of a JSON text lie, so that one value can be replaced and
// every other byte kept as written. The text must already have parsed.
#ifndef STANDIN_JSON_SPANS_H
#define STANDIN_JSON_SPANS_H

#include <cstddef>
#include <string>
#include <vector>

struct JsonSpan {
    size_t begin = 0;
    size_t end = 0;  // one past the value's last character
};

struct JsonMember {
    std::string key;
    size_t keyBegin = 0;
    JsonSpan value;
};

// The value that starts at `at`, or after the white space there.
JsonSpan jsonValueSpan(const std::string &text, size_t at);
// The members of the object, or the elements of the array, in order.
std::vector<JsonMember> jsonMembers(const std::string &text, JsonSpan object);
std::vector<JsonSpan> jsonElements(const std::string &text, JsonSpan array);

#endif
