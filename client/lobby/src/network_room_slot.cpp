/*
 * Fills one row of the room list from a room's properties, or blanks it. Configure and Reset write
 * the same labels, icons and button, so a row reused for another page keeps nothing visible of its
 * former room. Missing widgets are skipped one by one.
 */
#include "client/lobby/network_room_slot.h"

#include "client/records/others.h"
#include "client/ui/idioma_config.h"
#include "engine/button.h"
#include "engine/rich_text.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "protocol/names.h"
#include "protocol/room_props.h"

namespace {

constexpr engine::Color kDeathMatchName{1, 0.42f, 0.38f, 1};
constexpr engine::Color kOtherMatchName{0.45f, 0.9f, 0.5f, 1};

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

// An empty name and a picture the library does not find both leave the image transparent.
void SetPicture(engine::UiImage* image, const std::string& picture) {
    if (!image) return;
    image->sprite =
        picture.empty() ? nullptr : engine::SpriteLibrary::Of(image->GetWorld()).Find(picture);
    // No picture: nothing, rather than a white box.
    image->color = image->sprite ? engine::Color::White() : engine::Color::Clear();
}

}  // namespace

void NetworkRoomSlot::Configure(const protocol::RoomProps& room, const std::string& picture) {
    // Another player named the room: the name shows as typed, never as markup.
    SetText(name_text, engine::EscapeRichText(room.roomName));
    if (engine::Text* name = name_text.Get()) {
        name->color = room.roomMatch == protocol::kDeathMatch ? kDeathMatchName : kOtherMatchName;
    }
    SetText(count_text,
            std::to_string(room.roomCurrentPlayers) + "/" + std::to_string(room.roomMaxPlayers));
    // Without the records or a known mode the label is emptied, so the text of an earlier room
    // cannot remain.
    const GameMode* mode = others ? others->GetGameModeWithProperly(room.roomGameMode) : nullptr;
    SetText(roomType_text, mode ? NameIn(mode->gameMode, IdiomaConfig::StoredLanguage(GetWorld()))
                                : std::string());
    SetPicture(icon_image.Get(), picture);
    ConfigureIconFeedback(gadget_image.Get(), room.roomGadgets);
    ConfigureIconFeedback(fly_image.Get(), room.roomCanFly);
    ConfigureIconFeedback(ignoreAttribute_image.Get(), room.ignoreAttributes);
    // The float values choose the opacity overload: a room without a password shows no lock at
    // all, rather than one at kOptionOff.
    ConfigureIconFeedback(lock_image.Get(), room.roomPassword.empty() ? 0.0f : 1.0f);
    if (engine::Button* b = button.Get()) b->interactable = true;
}

// Opacity 0 hides the option icons entirely, unlike an option that is merely off. The name's
// colour is left alone, as Configure sets it again.
void NetworkRoomSlot::Reset(const std::string& picture) {
    SetText(name_text, {});
    SetText(roomType_text, {});
    SetText(count_text, {});
    SetPicture(icon_image.Get(), picture);
    for (const auto& image : {gadget_image, ignoreAttribute_image, fly_image, lock_image}) {
        ConfigureIconFeedback(image.Get(), 0.0f);
    }
    if (engine::Button* b = button.Get()) b->interactable = false;
}

void NetworkRoomSlot::ConfigureIconFeedback(engine::UiImage* image, float opacity) {
    // White leaves the picture's own colours unchanged; only the opacity varies.
    if (image) image->color = {1, 1, 1, opacity};
}

void NetworkRoomSlot::ConfigureIconFeedback(engine::UiImage* image, bool on) {
    ConfigureIconFeedback(image, on ? 1.0f : kOptionOff);
}
