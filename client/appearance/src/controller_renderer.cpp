/*
 * Shows a fighter's name over its head. Awake finds the global tables and creates the text object;
 * Configure then writes the layer's name and the coloured user name into it, or the bare user name
 * when there are no tables.
 */
#include "client/appearance/controller_renderer.h"

#include <spdlog/spdlog.h>

#include "client/frame/static_components.h"
#include "client/records/others.h"
#include "engine/game_object.h"
#include "engine/rich_text.h"
#include "engine/world.h"
#include "engine/world_text.h"

namespace {

// Over the head of a standing fighter, whose origin is the figure's centre.
constexpr engine::Vec3 kLabelOffset{0, 0.55f, 0};
// Over every fighter's layers (their orders stay below a few hundred) and their effects.
constexpr int kLabelSortingOrder = 1000;

}  // namespace

std::string NameLabelText(const Others& tables, const std::string& userName, int layer,
                          int nicknameColor) {
    // The user name is escaped so that markup typed into it shows as plain text and cannot restyle
    // the label. The layer name and the colour come from the tables and go in as they are.
    return tables.GetLayerName(layer) + "<color=" + tables.GetColorHex(nicknameColor) + ">" +
           engine::EscapeRichText(userName) + "</color>";
}

void ControllerRenderer::Awake() {
    if (!others) {
        if (StaticComponents* hub = StaticComponents::instance.Get()) others = hub->others;
    }
    // A label set beforehand is kept, with its own position and sorting order.
    if (characterName) return;
    engine::GameObject& label = GetWorld().CreateObject("Name", &GetTransform());
    label.GetTransform().SetLocalPosition(kLabelOffset);
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetSortingOrder(kLabelSortingOrder);
    characterName = engine::HandleOf(text);
}

void ControllerRenderer::Configure(const std::string& userName, int layer, int nicknameColor) {
    engine::WorldText* label = characterName.Get();
    if (!label) return;
    if (!others) {
        spdlog::warn("name label: no global tables");
        label->SetText(engine::EscapeRichText(userName));
        return;
    }
    label->SetText(NameLabelText(*others, userName, layer, nicknameColor));
}
