// One entry widget of a choice list: background, icon, description and the button that
// selects it.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

class ISlot;

namespace engine {
class Button;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

class ChoiceSlot : public engine::Component {
public:
    bool ignoreBackground = false;
    engine::Handle<engine::UiImage> background;
    engine::Handle<engine::UiImage> icon;
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Button> button;
    bool initialized = false;  // shows an entry

    void Init(const ISlot& data);
    // A slot without a picture hides its icon image.
    void UpdateIcon(std::shared_ptr<engine::Sprite> sprite);
    void UpdateDescription(std::string text);
    // Shows an entry, unless it shows one already: opaque icon, usable button.
    void Enable(std::shared_ptr<engine::Sprite> backgroundSprite);
    // Empty: transparent icon, no description, button not usable.
    void Disable(std::shared_ptr<engine::Sprite> backgroundSprite);
    // Usable only with true and while the slot shows an entry.
    void Enable(bool arg);
    void Clear() { initialized = false; }

private:
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void SetIconAlpha(float alpha);
};
