// Reads the art names that docs/content.md promises, so the tests can hold the output to them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

struct DocumentedArt {
    std::vector<std::string> triggers;  // the fighter trigger table, in order
    std::vector<std::string> names;     // every sprite or controller name, placeholders expanded
    std::vector<std::string> styles;    // outfit styles of the drawn-layer table
    std::vector<std::string> layers;    // drawn layers of that table
};

// `expansions` gives the values of the one-letter placeholders (C colour variant, M map, S style,
// L drawn layer).
DocumentedArt ReadDocumentedArt(const std::string& markdown,
                                const std::map<std::string, std::vector<std::string>>& expansions);

}  // namespace artgen
