#pragma once
/// @file
/// JSON forms of the engine's maths values, as authored data writes them: vectors as
/// {"x":…,"y":…,"z":…}. A member the text lacks keeps its value.

#include <glm/glm.hpp>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::Engine {

/// @cond
template <glm::length_t N>
struct JsonValue<glm::vec<N, float, glm::defaultp>> {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* kNames[4] = {"x", "y", "z", "w"};

    static void Write(Json& out, const Vec& v, const JsonPath& path) {
        out = Json::object();
        for (glm::length_t i = 0; i < N; ++i) {
            JsonValue<float>::Write(out[kNames[i]], v[i], JsonPath(path, kNames[i]));
        }
    }
    static void Read(const Json& in, Vec& v, const JsonPath& path) {
        if (!in.is_object())
            path.FailType("an object", in);
        for (glm::length_t i = 0; i < N; ++i) {
            const auto it = in.find(kNames[i]);
            if (it != in.end())
                JsonValue<float>::Read(*it, v[i], JsonPath(path, kNames[i]));
        }
    }
};
/// @endcond

}  // namespace Vantrel::Engine
