/*
 * Scans a markdown text line by line and gathers the art names, triggers, styles and layers it
 * mentions into one DocumentedArt. The latest "### " heading decides how a table row is read: two
 * sections have their own parsing, and other rows go cell by cell through CollectNames, as does
 * text outside tables. CollectNames picks the art names out of the backticked tokens and passes
 * them to ExpandName, which turns placeholders and number ranges into concrete names. Results keep
 * document order and may hold duplicates, so a caller that needs distinct values must build a set.
 */
#include "docs_names.h"

#include <regex>
#include <sstream>

namespace artgen {

namespace {

// The first getline drops whatever stands before the first pipe. "| a | b |" gives " a " and " b
// ", with no empty cell after the last pipe. The spaces stay in, and the trigger pattern in
// ReadDocumentedArt relies on the leading one.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row);
    std::getline(in, cell, '|');
    while (std::getline(in, cell, '|')) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<std::string> Backticked(const std::string& text) {
    std::vector<std::string> tokens;
    // The iterator keeps a pointer to the regex, so the regex has to outlive the loop.
    static const std::regex tick("`([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tick);
         it != std::sregex_iterator(); ++it) {
        tokens.push_back((*it)[1]);
    }
    return tokens;
}

std::vector<std::string> ExpandSegment(
    const std::string& segment, const std::map<std::string, std::vector<std::string>>& expansions) {
    static const std::regex range("(\\d+)\\.\\.(\\d+)");
    std::smatch match;
    if (std::regex_match(segment, match, range)) {
        std::vector<std::string> out;
        // Both ends are included: "1..3" gives 1, 2 and 3. A range that counts down gives an empty
        // list, which makes ExpandName return nothing for the whole name.
        for (int i = std::stoi(match[1]); i <= std::stoi(match[2]); ++i) {
            out.push_back(std::to_string(i));
        }
        return out;
    }
    for (const auto& [letter, values] : expansions) {
        const std::string suffix = "_" + letter;
        // A placeholder counts as a whole segment or after an underscore at its end. With C
        // standing for red and blue, "ball_C" becomes "ball_red" and "ball_blue", while "ABC"
        // stays as it is. The stem is cut by one character, so keys must be single letters.
        if (segment == letter || (segment.size() > suffix.size() && segment.ends_with(suffix))) {
            const std::string stem = segment == letter ? "" : segment.substr(0, segment.size() - 1);
            std::vector<std::string> out;
            for (const std::string& value : values) {
                out.push_back(stem + value);
            }
            return out;
        }
    }
    return {segment};
}

std::vector<std::string> ExpandName(
    const std::string& name, const std::map<std::string, std::vector<std::string>>& expansions) {
    // Starts from one empty head so that the first segment has something to extend. Each segment
    // then multiplies the list: "map/M/1..2" with two values for M gives four names.
    std::vector<std::string> out = {""};
    std::istringstream in(name);
    for (std::string segment; std::getline(in, segment, '/');) {
        std::vector<std::string> next;
        for (const std::string& head : out) {
            for (const std::string& value : ExpandSegment(segment, expansions)) {
                next.push_back(head.empty() ? value : head + "/" + value);
            }
        }
        out = std::move(next);
    }
    return out;
}

bool IsArtName(const std::string& token) {
    // Dots are allowed so that number ranges such as "1..3" pass. The fixed first folder keeps
    // file paths and code words in backticks from being taken for art.
    static const std::regex art("^(outfit|icon|hud|ui|technique|effect|map)/[A-Za-z0-9_./]+$");
    return std::regex_match(token, art);
}

enum class Siblings { Allowed, Ignored };

void CollectNames(const std::string& cell, Siblings siblings,
                  const std::map<std::string, std::vector<std::string>>& expansions,
                  std::vector<std::string>& names) {
    // Local to one call, so a sibling never takes its folder from another cell or line. The folder
    // keeps its final slash, ready for the sibling to be appended.
    std::string parent;
    for (const std::string& token : Backticked(cell)) {
        std::string name;
        if (IsArtName(token)) {
            name = token;
            parent = token.substr(0, token.rfind('/') + 1);
        } else if (siblings == Siblings::Allowed && !parent.empty() &&
                   std::regex_match(token, std::regex("[a-z_0-9]+"))) {
            name =
                parent + token;  // a sibling listed after a full name: `ui/control/left`, `right`
        } else {
            continue;
        }
        if (name.find('<') == std::string::npos) {
            for (const std::string& expanded : ExpandName(name, expansions)) {
                names.push_back(expanded);
            }
        }
    }
}

}  // namespace

DocumentedArt ReadDocumentedArt(const std::string& markdown,
                                const std::map<std::string, std::vector<std::string>>& expansions) {
    DocumentedArt doc;
    std::istringstream in(markdown);
    std::string section;
    // Needs at least one underscore between lowercase words, so ordinary single words in a cell
    // are not taken for styles or layers.
    static const std::regex layerName("[a-z]+(_[a-z]+)+");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("### ")) {
            section = line.substr(4);
            continue;
        }
        if (!line.starts_with("| ")) {
            // In running text a plain backticked word may mean anything, so just full art names
            // count there.
            CollectNames(line, Siblings::Ignored, expansions, doc.names);
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (section == "Fighter triggers") {
            static const std::regex quoted("^ \"([^\"]+)\"");
            std::smatch match;
            // Header and separator rows have no quoted text at the start of their first cell and
            // drop out here.
            if (!cells.empty() && std::regex_search(cells[0], match, quoted)) {
                doc.triggers.push_back(match[1]);
            }
            continue;
        }
        if (section == "Outfit drawn layers" && cells.size() >= 3 &&
            cells[0].find("Layer") != std::string::npos) {
            std::vector<std::string> styles;
            const std::string& styleCell = cells[1];
            for (auto it = std::sregex_iterator(styleCell.begin(), styleCell.end(), layerName);
                 it != std::sregex_iterator(); ++it) {
                styles.push_back(it->str());
            }
            // Remarks in parentheses go first, so that names mentioned in them are not counted as
            // layers.
            std::string layerCell = std::regex_replace(cells[2], std::regex("\\([^)]*\\)"), "");
            for (const std::string& style : styles) {
                doc.styles.push_back(style);
                // The pattern takes the opening backtick too. For the style long_coat,
                // "`<style>_back`" turns into "long_coat_back`", from which layerName then picks
                // long_coat_back.
                std::string own = std::regex_replace(layerCell, std::regex("`<style>"), style);
                own = std::regex_replace(own, std::regex("the style name"), style);
                for (auto it = std::sregex_iterator(own.begin(), own.end(), layerName);
                     it != std::sregex_iterator(); ++it) {
                    const std::string layer = it->str();
                    // A cell listing several styles names each style's own layers only.
                    if (styles.size() == 1 || layer.starts_with(style)) {
                        doc.layers.push_back(layer);
                    }
                }
            }
            continue;
        }
        for (const std::string& cell : cells) {
            CollectNames(cell, Siblings::Allowed, expansions, doc.names);
        }
    }
    return doc;
}

}  // namespace artgen
