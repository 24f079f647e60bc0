#pragma once
// Captures every log line, with its level, from construction until the object goes.

#include "platform/core/Log.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    LogCapture() {
        Log::setCaptureSink([](Log::Level level, std::string_view line, void* self) {
            static_cast<LogCapture*>(self)->lines_.push_back({level, std::string(line)});
        }, this);
    }
    ~LogCapture() { Log::setCaptureSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    const Line& operator[](std::size_t i) const { return lines_[i]; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }

    // The text of every line, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines_) out.push_back(l.text);
        return out;
    }
    // The text of every line of this level, in order.
    std::vector<std::string> texts(Log::Level level) const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    // How many lines contain part.
    int count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines_) n += l.text.find(part) != std::string::npos;
        return n;
    }
    // True when some line contains part.
    bool has(std::string_view part) const { return count(part) > 0; }
    // True when a line of this level contains every part.
    bool has(Log::Level level, std::initializer_list<std::string_view> parts) const {
        for (const auto& l : lines_) {
            bool all = l.level == level;
            for (auto p : parts) all = all && l.text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

private:
    std::vector<Line> lines_;
};

}  // namespace zv::test
