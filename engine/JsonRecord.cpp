/*
 * Builds readable errors for JSON records. A JsonPath is a chain of steps linked by parent
 * pointers; FailType describes the value found, Fail renders the chain as text, and the
 * JsonRecordError it throws carries both. ParseJson and DumpJson turn the JSON library's
 * exceptions into the same error type, with no member named.
 */
#include "engine/JsonRecord.h"

#include <vector>

namespace Vantrel::Engine {
namespace {

// Empty parts are left out: file "s.json", member "a.b" and problem "bad" give: s.json: member
// "a.b": bad.
std::string composeMessage(const std::string& member, const std::string& problem,
                           const std::string& file) {
    std::string message;
    if (!file.empty())
        message += file + ": ";
    if (!member.empty())
        message += "member \"" + member + "\": ";
    message += problem;
    return message;
}

std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            break;
    }
    return "an unusable value";
}

}  // namespace

// The base class is initialised first, so composeMessage reads the strings before the members move
// them away.
JsonRecordError::JsonRecordError(std::string member_, std::string problem_, std::string file_)
    : std::runtime_error(composeMessage(member_, problem_, file_)),
      member(std::move(member_)),
      problem(std::move(problem_)),
      file(std::move(file_)) {}

std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> chain;
    // The walk goes from leaf to root and stops before the root, which has no parent and adds no
    // text; the output loop then runs backwards.
    for (const JsonPath* p = this; p && p->parent; p = p->parent)
        chain.push_back(p);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath& step = **it;
        if (step.member) {
            if (!text.empty())
                text += '.';
            text += step.member;
        } else {
            // An index joins without a dot: member items, index 2, member id give items[2].id.
            text += '[' + std::to_string(step.index) + ']';
        }
    }
    return text;
}

void JsonPath::Fail(std::string problem) const {
    throw JsonRecordError(ToString(), std::move(problem));
}

void JsonPath::FailType(std::string_view expected, const Json& found) const {
    Fail("expected " + std::string(expected) + ", found " + describe(found));
}

Json ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonRecordError({}, std::string("invalid JSON: ") + e.what());
    }
}

std::string DumpJson(const Json& json) {
    try {
        // dump throws type_error when a string is not valid UTF-8.
        return json.dump();
    } catch (const Json::type_error& e) {
        throw JsonRecordError({}, std::string("cannot write the record: ") + e.what());
    }
}

}  // namespace Vantrel::Engine
