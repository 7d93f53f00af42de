// A caption whose text and colour show what is chosen.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Text;
}

class SelectionBlock : public engine::Component {
public:
    engine::Handle<engine::Text> descriptionTxt;

    void UpdateDescription(engine::Color color, std::string text);
};
