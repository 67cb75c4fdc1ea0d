// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/json_spans.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace {

size_t skipSpace(const std::string &text, size_t at) {
    while (at < text.size() && std::strchr(" \t\r\n", text[at])) ++at;
    return at;
}

// The position after the string that opens at `at`.
size_t stringEnd(const std::string &text, size_t at) {
    for (++at; at < text.size() && text[at] != '"'; ++at)
        if (text[at] == '\\') ++at;
    return at + 1;
}

// The position after the value that starts at `at`: strings and nested
// objects and lists whole, anything else up to the next delimiter.
size_t valueEnd(const std::string &text, size_t at) {
    if (text[at] == '"') return stringEnd(text, at);
    if (text[at] != '{' && text[at] != '[') {
        while (at < text.size() && !std::strchr(",]} \t\r\n", text[at])) ++at;
        return at;
    }
    size_t depth = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            at = stringEnd(text, at);
            continue;
        }
        ++at;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) break;
    }
    return at;
}

// Calls found(begin) at the start of each entry of the object or list.
template <typename Found> void eachEntry(const std::string &text, JsonSpan outer, Found found) {
    size_t at = skipSpace(text, outer.begin + 1);
    while (at < outer.end && text[at] != '}' && text[at] != ']') {
        at = skipSpace(text, found(at));
        if (at < outer.end && text[at] == ',') at = skipSpace(text, at + 1);
    }
}

}  // namespace

JsonSpan jsonValueSpan(const std::string &text, size_t at) {
    JsonSpan span;
    span.begin = skipSpace(text, at);
    span.end = span.begin < text.size() ? valueEnd(text, span.begin) : span.begin;
    return span;
}

std::vector<JsonMember> jsonMembers(const std::string &text, JsonSpan object) {
    std::vector<JsonMember> members;
    eachEntry(text, object, [&](size_t at) {
        JsonMember member;
        member.keyBegin = at;
        size_t keyEnd = stringEnd(text, at);
        member.key = nlohmann::json::parse(text.substr(at, keyEnd - at)).get<std::string>();
        member.value = jsonValueSpan(text, skipSpace(text, keyEnd) + 1);  // after the colon
        members.push_back(member);
        return member.value.end;
    });
    return members;
}

std::vector<JsonSpan> jsonElements(const std::string &text, JsonSpan array) {
    std::vector<JsonSpan> elements;
    eachEntry(text, array, [&](size_t at) {
        elements.push_back(jsonValueSpan(text, at));
        return elements.back().end;
    });
    return elements;
}
