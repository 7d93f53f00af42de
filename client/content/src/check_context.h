// Shared by the content checks: where issues go, and the checks that several records need.
#pragma once

#include <string>
#include <vector>

#include "client/content/content_loader.h"

namespace content {

struct Checker {
    const ContentSet& content;
    std::vector<ContentIssue> issues;

    void Issue(const std::string& file, const std::string& record, const std::string& message) {
        issues.push_back({file, record, message});
    }
    // A look drawn with colour indexes: the indexes lie in the palette and cover every
    // renderer (the look's own override colours replace the given ones when present).
    void Colors(const std::string& file, const std::string& record, const ItemProperty& look,
                const std::vector<int>& colors, const ColorDatabase& palette);
    // Technique and jump triggers contain neither "CO" nor "E", which the fighter reserves
    // for melee steps and charging.
    void TechniqueTrigger(const std::string& file, const std::string& record,
                          const std::string& trigger);
};

// The jump triggers the fighter sets: the prefix followed by 1 up to the most jumps a
// race's attribute sets give.
std::vector<std::string> JumpTriggers(const ContentSet& content);

void CheckCatalogue(Checker& check);
void CheckTables(Checker& check);

}  // namespace content
