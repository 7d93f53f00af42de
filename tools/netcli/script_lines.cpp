#include "script_lines.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <optional>
#include <sstream>

#include "json_values.h"

namespace netcli {
namespace {

std::optional<double> Seconds(const std::string& word) {
    try {
        std::size_t used = 0;
        const double s = std::stod(word, &used);
        if (used == word.size() && s >= 0 && s <= 3600) {
            return s;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool IsViewWord(const std::string& word) {
    if (word == "lobby" || word == "room" || word == "fighter") {
        return true;
    }
    try {
        std::size_t used = 0;
        const long id = std::stol(word, &used);
        return used == word.size() && id > 0 && id <= INT32_MAX;
    } catch (const std::exception&) {
        return false;
    }
}

// One line, or why it is wrong; none for a comment or a blank line.
base::Result<std::optional<ScriptLine>> ReadLine(const std::string& text, int number) {
    std::istringstream words(text);
    std::string command;
    if (!(words >> command) || command[0] == '#') {
        return std::optional<ScriptLine>();
    }
    ScriptLine line;
    line.number = number;
    if (command == "sleep") {
        std::string s;
        words >> s;
        auto seconds = Seconds(s);
        if (!seconds) {
            return base::Error{"sleep SECONDS (0 to 3600)"};
        }
        line.kind = ScriptLine::Kind::Sleep;
        line.seconds = *seconds;
    } else if (command == "wait") {
        std::string s = "5";
        words >> line.name >> s;
        auto seconds = Seconds(s);
        if (line.name.empty() || !seconds) {
            return base::Error{"wait NAME [SECONDS]"};
        }
        line.kind = ScriptLine::Kind::Wait;
        line.seconds = *seconds;
    } else if (command == "send" || command == "state") {
        line.kind = command == "send" ? ScriptLine::Kind::Send : ScriptLine::Kind::State;
        words >> line.view;
        if (line.kind == ScriptLine::Kind::Send) {
            words >> line.name;
        }
        if (!IsViewWord(line.view)) {
            return base::Error{"unknown view '" + line.view +
                               "' (lobby, room, fighter or a number)"};
        }
        if (line.kind == ScriptLine::Kind::Send && line.name.empty()) {
            return base::Error{"send VIEW PROCEDURE [JSON-ARGS]"};
        }
        std::string rest;
        std::getline(words, rest);
        const bool blank = rest.find_first_not_of(" \t\r") == std::string::npos;
        const auto args = nlohmann::json::parse(blank ? "[]" : rest, nullptr, false);
        if (args.is_discarded()) {
            return base::Error{"arguments are not JSON"};
        }
        auto values = ValuesFromJson(args);
        if (!values) {
            return base::Error{values.Reason()};
        }
        line.values = std::move(values).Value();
    } else {
        return base::Error{"unknown command '" + command + "'"};
    }
    return std::optional(std::move(line));
}

}  // namespace

base::Result<std::vector<ScriptLine>> ReadScript(std::istream& script) {
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        ++number;
        std::istringstream words(text);
        std::string command;
        if (words >> command && command == "quit") {
            break;
        }
        auto line = ReadLine(text, number);
        if (!line) {
            return base::Error{"line " + std::to_string(number) + ": " + line.Reason()};
        }
        if (line.Value()) {
            lines.push_back(std::move(*line.Value()));
        }
    }
    return lines;
}

}  // namespace netcli
