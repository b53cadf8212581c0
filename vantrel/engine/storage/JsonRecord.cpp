/*
 * Supplies the parts of the JSON record code that need no template: parsing, dumping, and the
 * making of errors that say where a value sits. While the templates read or write, they chain
 * JsonPath objects on the stack, and Fail turns that chain into text just before it throws. Errors
 * from the JSON library are rethrown as JsonRecordError. When a parse fails on something other
 * than syntax there is no such chain yet, so the text is parsed a second time to find the member.
 */
#include "vantrel/engine/storage/JsonRecord.h"

#include <string>
#include <vector>

namespace Vantrel::Engine {
namespace {

// Empty parts are left out together with their punctuation. With all three present the result
// reads: AppConfig.json: member "a.b": expected a string, found null.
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
        // The parser stores 1.0 as a floating-point number, so an integer field given 1.0 fails
        // with this wording.
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            break;
    }
    return "an unusable value";
}

// The member the parser was reading when it gave up, as JsonPath writes it. Run only after a
// failure: the parse is made again, following the members as they open and close.
std::string memberWhereParsingStops(std::string_view text) {
    // One open object or array. For an array, index counts the finished elements, which makes it
    // the index of the one being read; for an object, key is the latest member name.
    struct Level {
        bool array = false;
        std::string key;
        std::size_t index = 0;
    };
    std::vector<Level> levels;
    // A finished value moves the index on only when it sits directly in an array; in an object the
    // next key replaces the old one.
    const auto elementDone = [&levels] {
        if (!levels.empty() && levels.back().array)
            ++levels.back().index;
    };
    const Json::parser_callback_t follow = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                levels.push_back({});
                break;
            case Json::parse_event_t::array_start:
                levels.push_back({true, {}, 0});
                break;
            case Json::parse_event_t::key:
                if (!levels.empty() && parsed.is_string())
                    levels.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels.empty())
                    levels.pop_back();
                // Runs after the pop, so that the closed container counts as one element of the
                // array around it.
                elementDone();
                break;
            case Json::parse_event_t::value:
                elementDone();
                break;
        }
        return true;  // a discarded container would hide its values from this callback
    };
    // The failure is expected to recur, and the caller already holds the first exception. What
    // matters is levels, left as it stood at the throw: for {"a":[1,2,1e400]} it holds key a and
    // index 2, giving a[2].
    try {
        const Json ignored = Json::parse(text.begin(), text.end(), follow);
    } catch (const Json::exception&) {
    }
    std::string member;
    for (const Level& level : levels) {
        if (level.array) {
            member += '[' + std::to_string(level.index) + ']';
        } else if (!level.key.empty()) {
            if (!member.empty())
                member += '.';
            member += level.key;
        }
    }
    return member;
}

}  // namespace

// The base class is initialised first, so the message is composed before the parameters are moved
// from.
JsonRecordError::JsonRecordError(std::string member_, std::string problem_, std::string file_)
    : std::runtime_error(composeMessage(member_, problem_, file_)),
      member(std::move(member_)),
      problem(std::move(problem_)),
      file(std::move(file_)) {}

std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> chain;
    // Collects the steps from the innermost outwards and stops before the root, which has no
    // parent and adds no text. The loop below therefore runs in reverse: members MAXAds and
    // AdUnitList, then element 2, give MAXAds.AdUnitList[2].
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
            text += '[' + std::to_string(step.index) + ']';
        }
    }
    return text;
}

void JsonPath::Fail(std::string problem) const {
    // The text must be built now, because the path objects point to one another on the stack and
    // are gone once the exception unwinds it. The file stays empty until InFile adds it.
    throw JsonRecordError(ToString(), std::move(problem));
}

void JsonPath::FailType(std::string_view expected, const Json& found) const {
    Fail("expected " + std::string(expected) + ", found " + describe(found));
}

Json ParseJson(std::string_view text) {
    // The JSON library reads a NUL byte as the end of the input, so a document followed by a
    // NUL and anything after it would load as the document alone. Nothing may follow it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string where = "a NUL byte at offset " + std::to_string(nul);
        // Tests whether the part before the NUL is a whole document, to choose the wording. {}
        // followed by a NUL reports text after the document at offset 2; a NUL inside an
        // unfinished string reports only the byte.
        throw JsonRecordError({}, Json::accept(text.substr(0, nul))
                                      ? "invalid JSON: text after the document (" + where + ")"
                                      : "invalid JSON: " + where);
    }
    // parse_error derives from exception, so its handler has to come first. It names no member, as
    // the library's message already tells the position.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonRecordError({}, std::string("invalid JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // Valid syntax the library still cannot hold (a number beyond a double's range).
        throw JsonRecordError(memberWhereParsingStops(text),
                              std::string("invalid JSON: ") + e.what());
    }
}

std::string DumpJson(const Json& json) {
    try {
        // The library meets the bad string in the finished tree, where no JsonPath exists, so this
        // error carries no member.
        return json.dump();
    } catch (const Json::type_error& e) {
        throw JsonRecordError({}, std::string("cannot write the record: ") + e.what());
    }
}

}  // namespace Vantrel::Engine
