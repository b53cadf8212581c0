/*
 * These tests pin down how record structs turn into JSON text and back. The VANTREL_RECORD lists
 * decide which fields are written and in what order, ToJson writes them, and FromJson and
 * NewFromJson read them over the defaults of a fresh object. Failures arrive as JsonRecordError,
 * which carries the path of the member, the problem and, once InFile adds it, the file. The types
 * at the top cover the cases in between: closed and open enumerations, nesting, inheritance and
 * private fields.
 */
#include "vantrel/engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vantrel::Engine {
namespace {

enum class Colour : std::int32_t { Red = 0, Green = 1, Blue = 2 };
// This bounds which numbers a Colour takes when it is read: 2 becomes Blue, while 9 and -1 are
// refused. An enumerator added after Blue needs the upper bound moved with it. Slot has no such
// function, so -7 is accepted there.
constexpr bool vantrelIsEnumMember(Colour c) {
    return c >= Colour::Red && c <= Colour::Blue;
}
// Any number of its type is a value of an open enumeration.
enum class Slot : std::int32_t {};

struct Slots {
    Slot slot{};
    VANTREL_RECORD(Slots, slot);
};

struct Point {
    int x = 1;
    int y = 2;
    bool operator==(const Point&) const = default;
    VANTREL_RECORD(Point, x, y);
};

struct Shape {
    std::string name = "unnamed";
    Colour colour = Colour::Green;
    bool visible = true;
    double scale = 1.5;
    // The narrow type matters: 255 is the highest value that reads back, and 256 and -1 are range
    // errors.
    std::uint8_t layer = 3;
    Point origin;
    std::vector<Point> points;
    std::vector<std::string> tags;
    bool operator==(const Shape&) const = default;
    VANTREL_RECORD(Shape, name, colour, visible, scale, layer, origin, points, tags);
};

// The fields of Shape are written before label, in one flat object and not in a nested one for the
// base. The defaulted comparison includes the base, so a lost Shape field fails the round trip
// too.
struct LabelledShape : Shape {
    std::string label;
    bool operator==(const LabelledShape&) const = default;
    VANTREL_RECORD_DERIVED(LabelledShape, Shape, label);
};

// Private fields and a private constructor, as a repository that only a factory makes.
class Ledger {
public:
    static Ledger WithEntries(std::vector<int> entries) {
        Ledger l;
        l._entries = std::move(entries);
        return l;
    }
    const std::vector<int>& Entries() const { return _entries; }
    int Unsaved() const { return _unsaved; }

private:
    Ledger() = default;
    std::vector<int> _entries;
    int _unsaved = 9;  // not serialised
    // Listing _entries here, inside the class, is what makes a private field part of the record.
    // _unsaved is left out of the list and so stays out of the text.
    VANTREL_RECORD(Ledger, _entries);
};

TEST(JsonRecordTest, WritesMembersInFieldOrderWithoutWhiteSpace) {
    LabelledShape shape;
    shape.points = {{3, 4}, {5, 6}};
    shape.tags = {"a b", "ü"};
    shape.label = "L";
    EXPECT_EQ(
        ToJson(shape),
        R"({"name":"unnamed","colour":1,"visible":true,"scale":1.5,"layer":3,"origin":{"x":1,"y":2},)"
        R"("points":[{"x":3,"y":4},{"x":5,"y":6}],"tags":["a b","ü"],"label":"L"})");
    // The key is the field's own name, underscore included, so renaming a listed field changes the
    // format.
    EXPECT_EQ(ToJson(Ledger::WithEntries({1, 2})), R"({"_entries":[1,2]})");
}

TEST(JsonRecordTest, ReadsBackWhatItWrote) {
    LabelledShape shape;
    // A quote, a backslash and a line feed each need an escape in a JSON string, so this fails if
    // either direction mishandles one.
    shape.name = "quote \" and \\ and \n";
    shape.colour = Colour::Blue;
    shape.visible = false;
    shape.scale = -0.25;
    shape.layer = 255;
    shape.origin = {-7, 8};
    // Both ends of int must survive, which also shows that the range check includes its limits.
    shape.points = {{0, 0}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    shape.label = "derived";
    EXPECT_EQ(FromJson<LabelledShape>(ToJson(shape)), shape);

    // Ledger's default constructor is private, so the test gets its object through NewFromJson.
    // The text also carries _unsaved, which counts as an unknown member: the 1 is ignored and the
    // initial 9 stays.
    const auto ledger = NewFromJson<Ledger>(R"({"_entries":[3,1,2],"_unsaved":1})");
    EXPECT_EQ(ledger->Entries(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ledger->Unsaved(), 9);
}

TEST(JsonRecordTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // Defaults apply at each level. The origin gives y alone and keeps x = 1, and the empty object
    // in points still adds one element, with x = 1 and y = 2.
    const auto shape = FromJson<Shape>(
        R"({"visible":false,"origin":{"y":20},"extra":{"deep":[1,2]},"points":[{}]})");
    Shape expected;
    expected.visible = false;
    expected.origin.y = 20;
    expected.points = {Point{}};
    EXPECT_EQ(shape, expected);
}

// The member is a path from the root: a dot enters an object and brackets hold an index from zero,
// so the y of the second point is points[1].y. An error in the root value has an empty path.
TEST(JsonRecordTest, AWrongMemberIsAnErrorThatNamesIt) {
    struct Case {
        const char* text;
        const char* member;
        const char* problem;
    };
    // An empty problem marks text that must be accepted. Those rows sit beside the refused ones to
    // show the limit: 1e300 fits a double and 1e400 does not, and colour 2 is a member and 9 is
    // not.
    const Case cases[] = {
        {R"({"visible":"yes"})", "visible", "expected a boolean, found a string"},
        {R"({"name":3})", "name", "expected a string, found an integer"},
        {R"({"colour":1.5})", "colour", "expected an integer, found a number with a fraction"},
        {R"({"layer":256})", "layer", "256 is out of range for a 8-bit unsigned integer"},
        {R"({"layer":-1})", "layer", "-1 is out of range"},
        {R"({"origin":{"x":3000000000}})", "origin.x",
         "3000000000 is out of range for a 32-bit signed integer"},
        {R"({"origin":[1,2]})", "origin", "expected an object, found an array"},
        {R"({"points":[{"x":1},{"y":null}]})", "points[1].y", "expected an integer, found null"},
        {R"({"tags":"one"})", "tags", "expected an array, found a string"},
        {R"({"scale":1e300})", "", ""},  // fits a double: accepted
        {R"({"scale":1e400})", "scale", "number overflow"},
        {R"({"points":[{"x":1},{"y":-1e400}]})", "points[1].y", "number overflow"},
        {R"({"tags":["a"],"points":[[],{},{"x":2e999}]})", "points[2].x", "number overflow"},
        {R"({"colour":9})", "colour", "9 is not a value of this enumeration"},
        {R"({"colour":-1})", "colour", "-1 is not a value of this enumeration"},
        {R"({"colour":2})", "", ""},
        {R"([])", "", "expected an object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (std::string(c.problem).empty()) {
            EXPECT_NO_THROW(FromJson<Shape>(c.text));
            continue;
        }
        try {
            FromJson<Shape>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonRecordError& e) {
            // The path must match exactly, but the problem need only contain the expected words,
            // so a row may give just the start of a message.
            EXPECT_EQ(e.Member(), c.member);
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
            // With an empty path there is no quoted name to look for in the message.
            if (*c.member) {
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.member + "\""),
                          std::string::npos);
            }
        }
    }
}

TEST(JsonRecordTest, AnOpenEnumerationTakesAnyNumber) {
    EXPECT_EQ(FromJson<Slots>(R"({"slot":-7})").slot, static_cast<Slot>(-7));
    // 4294967296 is 2 to the power 32. Cut down to 32 bits it would become 0, a plausible slot, so
    // an open enumeration still needs the range check.
    EXPECT_THROW(FromJson<Slots>(R"({"slot":4294967296})"), JsonRecordError);
}

// The s suffix keeps the full length of each literal. As plain C strings the texts with a NUL
// would end there, and the bytes behind it would not reach the parser.
TEST(JsonRecordTest, InvalidTextIsAnError) {
    using namespace std::string_literals;
    // The JSON library would stop at a NUL byte: what follows must not go unseen.
    for (const std::string& text :
         {""s, "{"s, R"({"name":"x",})"s, "nul"s, R"({"name":"x"} trailing)"s,
          "{\"name\":\"x\"}\0"s, "{\"name\":\"x\"}\0{\"name\":\"y\"}"s, "{\"name\":\0\"x\"}"s,
          "{\"name\":\"x\"} \0 "s}) {
        SCOPED_TRACE(text);
        try {
            FromJson<Shape>(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonRecordError& e) {
            // Text that does not parse has no member to blame, unlike a number overflow, which
            // does name one.
            EXPECT_TRUE(e.Member().empty());
            EXPECT_NE(std::string(e.what()).find("invalid JSON"), std::string::npos) << e.what();
        }
    }
}

// Values that JSON cannot carry would be written as something that never reads back.
TEST(JsonRecordTest, RefusesToWriteWhatCannotBeReadBack) {
    Shape notANumber;
    notANumber.scale = std::nan("");
    Shape infinite;
    infinite.scale = std::numeric_limits<double>::infinity();
    Shape badText;
    // These two bytes are not valid UTF-8, so the string has no JSON form.
    badText.tags = {"ok", "\xff\xfe"};
    for (const Shape* shape : {&notANumber, &infinite}) {
        try {
            ToJson(*shape);
            ADD_FAILURE() << "no error";
        } catch (const JsonRecordError& e) {
            EXPECT_EQ(e.Member(), "scale");
        }
    }
    EXPECT_THROW(ToJson(badText), JsonRecordError);
}

TEST(JsonRecordTest, AFileNameJoinsTheMessage) {
    // InFile puts the file in front of the message and leaves the quoted path and the problem as
    // they were.
    const JsonRecordError e =
        JsonRecordError("a.b", "expected a string, found null").InFile("/assets/App.json");
    EXPECT_STREQ(e.what(), "/assets/App.json: member \"a.b\": expected a string, found null");
    EXPECT_EQ(e.File(), "/assets/App.json");
}

}  // namespace
}  // namespace Vantrel::Engine
