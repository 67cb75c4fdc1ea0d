// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// One value of a scenario file together with its place in the file. Every
// fault a read finds is a ScenarioError that starts with that place, written
// as a path counting from 0: `activations[1].user.form[0]: unknown form
// action "acept"`. A JsonField refers to the document's value, which must
// outlive it.
#ifndef STANDIN_JSON_FIELD_H
#define STANDIN_JSON_FIELD_H

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Throws the ScenarioError "place: what".
[[noreturn]] void failAt(const std::string &place, const std::string &what);
// The place of element `index` of the list at `list`: "list[index]".
std::string elementPlace(const std::string &list, size_t index);

class JsonField {
public:
    using json = nlohmann::ordered_json;

    // A value at `place`: its members are at "place.key", its elements at "place[i]".
    JsonField(const json &value, std::string place);
    // A whole document: its own faults are named `name`, its members by their key alone.
    static JsonField document(const json &value, std::string name);

    const json &value() const { return *value_; }
    const std::string &place() const { return place_; }
    [[noreturn]] void fail(const std::string &what) const { failAt(place_, what); }

    void requireObject() const;
    // An object all of whose keys are allowed.
    void allowKeys(const std::set<std::string> &allowed) const;
    // Whether this is an object with the member `key`.
    bool has(const std::string &key) const;
    // The member `key` of this object; its absence is a fault.
    JsonField operator[](const std::string &key) const;

    std::string text() const;
    long long integer(long long lowest, long long highest) const;
    bool flag() const;
    std::vector<std::string> texts() const;

    // visit(JsonField) for each element of a list, in order; anything but a
    // list fails with "expected " + `expected`.
    template <typename Visit> void eachElement(const char *expected, Visit visit) const {
        if (!value_->is_array()) fail(std::string("expected ") + expected);
        for (size_t i = 0; i < value_->size(); ++i) visit(JsonField((*value_)[i], elementPlace(place_, i)));
    }
    // The elements of a list, each turned into a value by read(JsonField).
    template <typename Read>
    auto list(const char *expected, Read read) const -> std::vector<decltype(read(std::declval<JsonField>()))> {
        std::vector<decltype(read(std::declval<JsonField>()))> values;
        eachElement(expected, [&values, &read](const JsonField &element) { values.push_back(read(element)); });
        return values;
    }
    // visit(key, JsonField) for each member of this object, in order.
    template <typename Visit> void eachMember(Visit visit) const {
        requireObject();
        for (auto member = value_->begin(); member != value_->end(); ++member) {
            visit(member.key(), JsonField(member.value(), memberPrefix_ + member.key()));
        }
    }

private:
    JsonField(const json &value, std::string place, std::string memberPrefix);

    const json *value_;
    std::string place_;
    std::string memberPrefix_;  // what a member's place starts with: "place." or, in a document, nothing
};

#endif
