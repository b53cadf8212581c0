#pragma once
// The workload of the crash test, shared by the child that runs it and the parent that checks
// what survived: Save number i sets "last" to i, sets one of 64 int slots and one of 64 text
// slots, and moves a short-lived key along a ring of 8 (set one, delete the next).

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Vantrel::Testing::CrashWorkload {

using Value = std::variant<long long, std::string>;
using Model = std::map<std::string, Value>;

inline std::string Text(std::int64_t i) {
    return "value-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 13) * 50, 'x');
}

// Calls set(key, int), setText(key, text) and erase(key) for Save number i.
template <class SetInt, class SetText, class Erase>
void Step(std::int64_t i, SetInt&& setInt, SetText&& setText, Erase&& erase) {
    setInt("last", i);
    setInt("slot." + std::to_string(i % 64), i);
    setText("text." + std::to_string(i % 64), Text(i));
    setInt("ring." + std::to_string(i % 8), i);
    erase("ring." + std::to_string((i + 1) % 8));
}

inline void Apply(Model& model, std::int64_t i) {
    Step(
        i, [&](const std::string& k, std::int64_t v) { model[k] = static_cast<long long>(v); },
        [&](const std::string& k, const std::string& v) { model[k] = v; },
        [&](const std::string& k) { model.erase(k); });
}

}  // namespace Vantrel::Testing::CrashWorkload
