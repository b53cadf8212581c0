#pragma once
/// @file
/// Plain records as JSON. A record names its serialisable fields once, in field order, with
/// VANTREL_RECORD (or VANTREL_RECORD_DERIVED); that one declaration writes it as one JSON
/// object without white space and reads it back. Reading fills a record that starts from its
/// own defaults: members the text lacks keep them, members the record lacks are ignored, and a
/// member of the wrong type is a JsonRecordError that names the member.
///
///     struct Stage {
///         int _world = 0;
///         std::vector<Entry> _entries;
///         VANTREL_RECORD(Stage, _world, _entries);
///     };
///
/// The macro may sit in any access section; it declares RecordAccess a friend, so private
/// fields and a private default constructor work. Other value types join by specialising
/// JsonValue<T> with Write(Json&, const T&, const JsonPath&) and Read(const Json&, T&, const
/// JsonPath&).

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantrel::Engine {

/// Members keep the order in which they were written.
using Json = nlohmann::ordered_json;

/// A record could not be read or written. Member() is the member's path inside the document
/// ("MAXAds.Android.AdUnitList[2].AutoLoad"; empty for the document itself), File() the file
/// it came from (empty for text).
class JsonRecordError : public std::runtime_error {
public:
    /// The error of `member` (its path), saying what was wrong, in `file` when known.
    JsonRecordError(std::string member, std::string problem, std::string file = {});

    /// The member's path inside the document.
    const std::string& Member() const { return member; }
    /// What was wrong, without the path.
    const std::string& Problem() const { return problem; }
    /// The file the document came from, or empty.
    const std::string& File() const { return file; }

    /// The same error, said of `fileName`.
    JsonRecordError InFile(std::string fileName) const {
        return {member, problem, std::move(fileName)};
    }

private:
    std::string member;
    std::string problem;
    std::string file;
};

/// Where a value sits in the document. Built on the stack while reading and writing; turned
/// into text only when something goes wrong.
class JsonPath {
public:
    JsonPath() = default;
    /// The path of `member` inside `parent`.
    JsonPath(const JsonPath& parent, const char* member) : parent(&parent), member(member) {}
    /// The path of element `index` inside `parent`.
    JsonPath(const JsonPath& parent, std::size_t index) : parent(&parent), index(index) {}

    /// The path as text ("MAXAds.Android.AdUnitList[2]"; empty for the root).
    std::string ToString() const;
    /// Throws the JsonRecordError of this path.
    [[noreturn]] void Fail(std::string problem) const;
    /// "expected <expected>, found <what the value is>".
    [[noreturn]] void FailType(std::string_view expected, const Json& found) const;

private:
    const JsonPath* parent = nullptr;
    const char* member = nullptr;  // nullptr: an array element (or the root)
    std::size_t index = 0;
};

/// Records carry a hidden friend vantrelIsRecord(RecordTag<Self>): found by argument-dependent
/// look-up, it marks the type as a record without being called.
template <class T>
struct RecordTag {};

/// The one door into a record's private parts.
struct RecordAccess {
    /// A record made by its (possibly private) default constructor.
    template <class T>
    static T Make() {
        return T();
    }
    /// The same on the heap.
    template <class T>
    static std::unique_ptr<T> MakeUnique() {
        return std::unique_ptr<T>(new T());
    }
    /// Visits the declared fields of `self` in field order: visit(name, field).
    template <class T, class Self, class Visit>
    static void Fields(Self& self, Visit& visit) {
        T::vantrelFields(self, visit);
    }
};

template <class T>
concept JsonRecordType = requires {
    vantrelIsRecord(RecordTag<T>{});
};

/// @cond
template <class T>
inline constexpr bool kAlwaysFalse = false;
/// @endcond

/// How values of type T are written as JSON and read back: a specialisation has
/// `static void Write(Json&, const T&, const JsonPath&)` and
/// `static void Read(const Json&, T&, const JsonPath&)`, and reports a bad value through the
/// path. Built in: bool, the integer types (range-checked), float and double, std::string,
/// enumerations (as their numbers), std::vector of any of these, records, and the glm vectors
/// (JsonMath.h).
template <class T>
struct JsonValue {
    static_assert(kAlwaysFalse<T>,
                  "this type cannot be written as JSON: declare its fields with VANTREL_RECORD or "
                  "specialise Vantrel::Engine::JsonValue for it");
};

/// @cond
template <>
struct JsonValue<bool> {
    static void Write(Json& out, bool value, const JsonPath&) { out = value; }
    static void Read(const Json& in, bool& value, const JsonPath& path) {
        if (!in.is_boolean())
            path.FailType("a boolean", in);
        value = in.get<bool>();
    }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct JsonValue<T> {
    static void Write(Json& out, T value, const JsonPath&) { out = value; }
    static void Read(const Json& in, T& value, const JsonPath& path) {
        if (in.is_number_unsigned()) {
            const auto v = in.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                outOfRange(path, std::to_string(v));
            value = static_cast<T>(v);
        } else if (in.is_number_integer()) {
            const auto v = in.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    outOfRange(path, std::to_string(v));
                }
            } else {
                if (v < 0)
                    outOfRange(path, std::to_string(v));
            }
            value = static_cast<T>(v);
        } else {
            path.FailType("an integer", in);
        }
    }

private:
    [[noreturn]] static void outOfRange(const JsonPath& path, const std::string& text) {
        path.Fail(text + " is out of range for a " + std::to_string(sizeof(T) * 8) + "-bit " +
                  (std::is_signed_v<T> ? "signed" : "unsigned") + " integer");
    }
};

template <std::floating_point T>
struct JsonValue<T> {
    static void Write(Json& out, T value, const JsonPath& path) {
        // JSON has no spelling for these; written as null they could never be read back.
        if (!std::isfinite(value))
            path.Fail("a number that is infinite or not a number cannot be written");
        out = static_cast<double>(value);
    }
    static void Read(const Json& in, T& value, const JsonPath& path) {
        if (!in.is_number())
            path.FailType("a number", in);
        const double v = in.get<double>();
        if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            path.Fail(in.dump() + " is out of range for this number");
        }
        value = static_cast<T>(v);
    }
};

template <>
struct JsonValue<std::string> {
    static void Write(Json& out, const std::string& value, const JsonPath&) { out = value; }
    static void Read(const Json& in, std::string& value, const JsonPath& path) {
        if (!in.is_string())
            path.FailType("a string", in);
        value = in.get_ref<const std::string&>();
    }
};

/// An enumeration whose members are a closed set says so with a function found by
/// argument-dependent look-up beside it:
///     constexpr bool vantrelIsEnumMember(AdType value) { ... }
/// Reading such an enumeration refuses a number that is none of its members; an enumeration
/// without one (a placement category, an audio clip number) takes any number of its type.
template <class T>
concept ClosedEnum = std::is_enum_v<T> && requires(T value) {
    { vantrelIsEnumMember(value) } -> std::same_as<bool>;
};

/// Enumerations are stored as their numbers.
template <class T>
requires std::is_enum_v<T>
struct JsonValue<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(Json& out, T value, const JsonPath& path) {
        JsonValue<Underlying>::Write(out, static_cast<Underlying>(value), path);
    }
    static void Read(const Json& in, T& value, const JsonPath& path) {
        Underlying number{};
        JsonValue<Underlying>::Read(in, number, path);
        if constexpr (ClosedEnum<T>) {
            if (!vantrelIsEnumMember(static_cast<T>(number)))
                path.Fail(std::to_string(number) + " is not a value of this enumeration");
        }
        value = static_cast<T>(number);
    }
};

template <class E, class A>
struct JsonValue<std::vector<E, A>> {
    static void Write(Json& out, const std::vector<E, A>& list, const JsonPath& path) {
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            items.emplace_back();
            JsonValue<E>::Write(items.back(), list[i], JsonPath(path, i));
        }
    }
    static void Read(const Json& in, std::vector<E, A>& list, const JsonPath& path) {
        if (!in.is_array())
            path.FailType("an array", in);
        const auto& items = in.get_ref<const Json::array_t&>();
        list.clear();
        list.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            list.push_back(RecordAccess::Make<E>());
            JsonValue<E>::Read(items[i], list.back(), JsonPath(path, i));
        }
    }
};

template <JsonRecordType T>
struct JsonValue<T> {
    static void Write(Json& out, const T& record, const JsonPath& path) {
        out = Json::object();
        auto visit = [&out, &path](const char* name, const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            JsonValue<Field>::Write(out[name], field, JsonPath(path, name));
        };
        RecordAccess::Fields<T>(record, visit);
    }
    static void Read(const Json& in, T& record, const JsonPath& path) {
        if (!in.is_object())
            path.FailType("an object", in);
        auto visit = [&in, &path](const char* name, auto& field) {
            const auto it = in.find(name);
            if (it == in.end())
                return;
            using Field = std::remove_cvref_t<decltype(field)>;
            const JsonPath member(path, name);
            try {
                JsonValue<Field>::Read(*it, field, member);
            } catch (const Json::exception& e) {
                // Whatever the JSON library itself refuses is still an error of this member.
                member.Fail(e.what());
            }
        };
        RecordAccess::Fields<T>(record, visit);
    }
};
/// @endcond

/// Parses JSON text; invalid text (and a number no double can hold, such as 1e400) is a
/// JsonRecordError, naming the member where the reading stopped when it is not a syntax error.
/// The text is one document: anything after it but white space, a NUL byte included, is an
/// error.
Json ParseJson(std::string_view text);
/// Compact text; a string that is not valid UTF-8 is a JsonRecordError.
std::string DumpJson(const Json& json);

/// The record as a JSON value.
template <class T>
Json ToJsonValue(const T& record) {
    Json out;
    JsonValue<T>::Write(out, record, JsonPath());
    return out;
}

/// The record as JSON text without white space.
template <class T>
std::string ToJson(const T& record) {
    return DumpJson(ToJsonValue(record));
}

/// Overwrites the members of `record` that `json` has.
template <class T>
void FromJsonValue(const Json& json, T& record) {
    JsonValue<T>::Read(json, record, JsonPath());
}

/// A new record (its defaults, then what the text says).
template <class T>
T FromJson(std::string_view text) {
    T record = RecordAccess::Make<T>();
    FromJsonValue(ParseJson(text), record);
    return record;
}

/// The same on the heap, for records that are not moved around.
template <class T>
std::unique_ptr<T> NewFromJson(std::string_view text) {
    std::unique_ptr<T> record = RecordAccess::MakeUnique<T>();
    FromJsonValue(ParseJson(text), *record);
    return record;
}

}  // namespace Vantrel::Engine

/// @cond
// Applies `macro` to every further argument (up to 64 of them).
#define VANTREL_JSON_PARENS ()
#define VANTREL_JSON_EXPAND(...) \
    VANTREL_JSON_EXPAND4(        \
        VANTREL_JSON_EXPAND4(VANTREL_JSON_EXPAND4(VANTREL_JSON_EXPAND4(__VA_ARGS__))))
#define VANTREL_JSON_EXPAND4(...) \
    VANTREL_JSON_EXPAND3(         \
        VANTREL_JSON_EXPAND3(VANTREL_JSON_EXPAND3(VANTREL_JSON_EXPAND3(__VA_ARGS__))))
#define VANTREL_JSON_EXPAND3(...) \
    VANTREL_JSON_EXPAND2(         \
        VANTREL_JSON_EXPAND2(VANTREL_JSON_EXPAND2(VANTREL_JSON_EXPAND2(__VA_ARGS__))))
#define VANTREL_JSON_EXPAND2(...) __VA_ARGS__
#define VANTREL_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(VANTREL_JSON_EXPAND(VANTREL_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define VANTREL_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(VANTREL_JSON_FOR_EACH_AGAIN VANTREL_JSON_PARENS(macro, __VA_ARGS__))
#define VANTREL_JSON_FOR_EACH_AGAIN() VANTREL_JSON_FOR_EACH_STEP

#define VANTREL_JSON_VISIT_FIELD(field) vantrelVisit(#field, vantrelSelf.field);
/// @endcond

/// Declares the serialisable fields of record `Type`, in field order.
#define VANTREL_RECORD(Type, ...)                                                                \
    friend struct ::Vantrel::Engine::RecordAccess;                                               \
    [[maybe_unused]] friend constexpr bool vantrelIsRecord(::Vantrel::Engine::RecordTag<Type>) { \
        return true;                                                                             \
    }                                                                                            \
    template <class VantrelSelf, class VantrelVisit>                                             \
    static void vantrelFields([[maybe_unused]] VantrelSelf& vantrelSelf,                         \
                              [[maybe_unused]] VantrelVisit& vantrelVisit) {                     \
        VANTREL_JSON_FOR_EACH(VANTREL_JSON_VISIT_FIELD, __VA_ARGS__)                             \
    }                                                                                            \
    static_assert(true)

/// The same for a record that extends record `Base`: the base's fields come first.
#define VANTREL_RECORD_DERIVED(Type, Base, ...)                                                  \
    friend struct ::Vantrel::Engine::RecordAccess;                                               \
    [[maybe_unused]] friend constexpr bool vantrelIsRecord(::Vantrel::Engine::RecordTag<Type>) { \
        return true;                                                                             \
    }                                                                                            \
    template <class VantrelSelf, class VantrelVisit>                                             \
    static void vantrelFields([[maybe_unused]] VantrelSelf& vantrelSelf,                         \
                              [[maybe_unused]] VantrelVisit& vantrelVisit) {                     \
        using VantrelBase = std::conditional_t<std::is_const_v<VantrelSelf>, const Base, Base>;  \
        ::Vantrel::Engine::RecordAccess::Fields<Base>(static_cast<VantrelBase&>(vantrelSelf),    \
                                                      vantrelVisit);                             \
        VANTREL_JSON_FOR_EACH(VANTREL_JSON_VISIT_FIELD, __VA_ARGS__)                             \
    }                                                                                            \
    static_assert(true)
