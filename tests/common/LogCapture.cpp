/*
 * Records engine log messages with their level through a sink registered for the object's
 * lifetime, while console output is off; one mutex guards the stored lines for the sink and the
 * readers alike.
 */
#include "tests/common/LogCapture.h"

namespace Vantrel::Testing {

LogCapture::LogCapture() {
    Engine::EngineLog::SetConsoleOutput(false);
    token = Engine::EngineLog::AddSink([this](Engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex);
        // The text arrives as a view, so it is copied into a string that outlives the call.
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Engine::EngineLog::RemoveSink(token);
    Engine::EngineLog::SetConsoleOutput(true);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    // Returns a copy, so callers can walk it unlocked while logging continues.
    return lines;
}

std::vector<std::string> LogCapture::Texts(Engine::LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.level == level)
            out.push_back(l.text);
    }
    return out;
}

bool LogCapture::Contains(Engine::LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex);
    for (const auto& l : lines) {
        if (l.level == level && l.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace Vantrel::Testing
