#pragma once
// Captures what reaches the engine log while it lives (and keeps standard error quiet).

#include <mutex>
#include <string>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel::Testing {

struct LogLine {
    Engine::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(Engine::LogLevel level) const;
    bool Contains(Engine::LogLevel level, const std::string& fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    Engine::EventToken token;
};

}  // namespace Vantrel::Testing
