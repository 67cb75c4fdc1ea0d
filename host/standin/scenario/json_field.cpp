// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/json_field.h"

#include <algorithm>
#include <cstdint>

#include "scenario/scenario_error.h"

// Reads typed values out of a scenario's JSON and throws a ScenarioError at the first one that
// does not fit. Reading starts at a document field and steps down through members and list
// elements, each step making a new JsonField with its own place, until text, integer or flag takes
// the value.
void failAt(const std::string &place, const std::string &what) { throw ScenarioError(place + ": " + what); }

std::string elementPlace(const std::string &list, size_t index) { return list + "[" + std::to_string(index) + "]"; }

// memberPrefix_ is built from place_, which works because place_ is declared first and so
// initialised first.
JsonField::JsonField(const json &value, std::string place)
    : value_(&value), place_(std::move(place)), memberPrefix_(place_ + ".") {}

JsonField::JsonField(const json &value, std::string place, std::string memberPrefix)
    : value_(&value), place_(std::move(place)), memberPrefix_(std::move(memberPrefix)) {}

// The empty prefix puts a top-level key at "activations", not "name.activations".
JsonField JsonField::document(const json &value, std::string name) { return JsonField(value, std::move(name), ""); }

void JsonField::requireObject() const {
    if (!value_->is_object()) fail("expected an object");
}

void JsonField::allowKeys(const std::set<std::string> &allowed) const {
    requireObject();
    for (auto member = value_->begin(); member != value_->end(); ++member) {
        if (!allowed.count(member.key())) fail("unknown key \"" + member.key() + "\"");
    }
}

// False for anything but an object, so operator[] on a list or number reports the key as missing.
bool JsonField::has(const std::string &key) const { return value_->is_object() && value_->contains(key); }

JsonField JsonField::operator[](const std::string &key) const {
    if (!has(key)) fail("missing \"" + key + "\"");
    return JsonField(value_->at(key), memberPrefix_ + key);
}

std::string JsonField::text() const {
    if (!value_->is_string()) fail("expected a text");
    return value_->get<std::string>();
}

long long JsonField::integer(long long lowest, long long highest) const {
    if (!value_->is_number_integer()) fail("expected an integer");
    // Unsigned values are capped before the cast, which could otherwise turn them negative:
    // 18446744073709551615 becomes 9223372036854775807 and then meets the range check.
    long long number = value_->is_number_unsigned()
                           ? static_cast<long long>(std::min<uint64_t>(value_->get<uint64_t>(), INT64_MAX))
                           : value_->get<long long>();
    if (number < lowest || number > highest) {
        fail("expected " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return number;
}

bool JsonField::flag() const {
    if (!value_->is_boolean()) fail("expected true or false");
    return value_->get<bool>();
}

std::vector<std::string> JsonField::texts() const {
    return list("a list of texts", [](const JsonField &element) { return element.text(); });
}
