// A `skyfray --trace` file read back by an end-to-end test: one JSON object a frame
// (docs/trace.md), with the questions the match road asks of it.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class FrameTraceFile {
public:
    explicit FrameTraceFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            auto line = nlohmann::json::parse(text, nullptr, false);
            // The last line of a run that was stopped may be cut short.
            if (!line.is_discarded()) lines_.push_back(std::move(line));
        }
    }

    const std::vector<nlohmann::json>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }

    // The frame of the first line that matches, or none.
    std::optional<long> FirstFrame(const std::function<bool(const nlohmann::json&)>& match,
                                   long after = 0) const {
        for (const auto& line : lines_) {
            if (line["frame"].get<long>() > after && match(line)) return line["frame"].get<long>();
        }
        return std::nullopt;
    }

    // How far each remote fighter (by owner id) travelled, summed frame to frame.
    std::map<int, double> RemoteTravel() const {
        std::map<int, double> travel;
        std::map<int, std::pair<double, double>> last;
        for (const auto& line : lines_) {
            for (const auto& fighter : line["fighters"]) {
                if (fighter["local"].get<bool>()) continue;
                const int id = fighter["id"].get<int>();
                const double x = fighter["pos"][0].get<double>();
                const double y = fighter["pos"][1].get<double>();
                if (auto it = last.find(id); it != last.end()) {
                    travel[id] += std::hypot(x - it->second.first, y - it->second.second);
                }
                last[id] = {x, y};
            }
        }
        return travel;
    }

    // Every event-log line with the frame it arrived in.
    std::vector<std::pair<long, std::string>> LogLines() const {
        std::vector<std::pair<long, std::string>> found;
        for (const auto& line : lines_) {
            if (!line.contains("log")) continue;
            for (const auto& text : line["log"]) {
                found.emplace_back(line["frame"].get<long>(), text.get<std::string>());
            }
        }
        return found;
    }

    // The balance of a currency frame by frame, as (frame, balance) at each change and first.
    std::vector<std::pair<long, long>> BalanceChanges(const std::string& currency) const {
        std::vector<std::pair<long, long>> changes;
        for (const auto& line : lines_) {
            if (!line.contains("coins") || !line["coins"].contains(currency)) continue;
            const long balance = line["coins"][currency].get<long>();
            if (changes.empty() || changes.back().second != balance) {
                changes.emplace_back(line["frame"].get<long>(), balance);
            }
        }
        return changes;
    }

    // The local fighter of a line, or null.
    static const nlohmann::json* LocalFighter(const nlohmann::json& line) {
        for (const auto& fighter : line["fighters"]) {
            if (fighter["local"].get<bool>()) return &fighter;
        }
        return nullptr;
    }

private:
    std::vector<nlohmann::json> lines_;
};

}  // namespace e2e
