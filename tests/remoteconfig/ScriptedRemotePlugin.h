#pragma once
// A remote-variable plugin for tests: values the test sets, a record of what it was asked,
// and updates delivered when (and on whatever thread) the test says.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/remoteconfig/MAXRemoteConfigPlugin.h"

namespace Vantrel::Testing {

class ScriptedRemotePlugin final : public MAXRemoteConfigPlugin {
public:
    void LoadVariables() override { ++loads; }
    bool GetBoolVariable(const std::string& key, bool defaultValue) override {
        const std::optional<std::string> value = find(key);
        return value ? *value == "true" : defaultValue;
    }
    std::string GetStringVariable(const std::string& key,
                                  const std::string& defaultValue) override {
        return find(key).value_or(defaultValue);
    }

    void Set(const std::string& key, const std::string& value) {
        std::lock_guard lock(mutex);
        values[key] = value;
    }
    void Deliver(const VariableNames& names) { RaiseVariableUpdate(names); }

    std::atomic<int> loads{0};
    std::atomic<int> reads{0};

private:
    std::optional<std::string> find(const std::string& key) {
        ++reads;
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }

    std::mutex mutex;
    std::map<std::string, std::string> values;
};

}  // namespace Vantrel::Testing
