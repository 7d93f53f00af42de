// An authored palette: the player's colour indexes and the transformation colours point
// into one of these.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

struct ColorDatabase {
    std::string name;  // how other records name this palette
    std::vector<engine::Color> data;

    // The colour at a position; white outside the palette (the content check rejects
    // such indexes, so this only guards against data loaded without it).
    engine::Color Get(int index) const {
        return Contains(index) ? data[index] : engine::Color::White();
    }
    bool Contains(int index) const {
        return index >= 0 && static_cast<size_t>(index) < data.size();
    }
};
