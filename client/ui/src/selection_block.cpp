/*
 * Sets the description label's colour and text together, and does nothing when no label is
 * assigned.
 */
#include "client/ui/selection_block.h"

#include "engine/text.h"

void SelectionBlock::UpdateDescription(engine::Color color, std::string text) {
    if (engine::Text* label = descriptionTxt.Get()) {
        label->color = color;
        label->SetText(std::move(text));
    }
}
