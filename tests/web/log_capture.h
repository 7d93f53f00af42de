/*
 * Replaces spdlog's global default logger with one that writes to memory, and puts the earlier one
 * back on destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

// Collects what the default logger writes while it exists.
class LogCapture {
public:
    // The ring keeps the newest 64 entries; a 65th drops the oldest.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        previous_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::vector<std::string> Lines() const {
        auto lines = sink_->last_formatted();
        for (auto& line : lines) {
            // The formatter ends each entry with the platform's line break, which is two
            // characters on Windows.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
        }
        return lines;
    }
    bool Contains(const std::string& text) const {
        for (const auto& line : Lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};
