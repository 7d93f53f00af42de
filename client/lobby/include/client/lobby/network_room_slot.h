// One row of the room list: the room's name (red for a deathmatch, green otherwise), its game
// mode, how full it is, its map's picture, a lock for a private room and its option icons
// (opaque when the option is on, faint when off).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

class Others;

namespace protocol {
struct RoomProps;
}
namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

class NetworkRoomSlot : public engine::Component {
public:
    static constexpr float kOptionOff = 0.4f;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> name_text;
    engine::Handle<engine::Text> roomType_text;
    engine::Handle<engine::Text> count_text;
    engine::Handle<engine::UiImage> icon_image;
    engine::Handle<engine::UiImage> gadget_image;
    engine::Handle<engine::UiImage> ignoreAttribute_image;
    engine::Handle<engine::UiImage> fly_image;
    engine::Handle<engine::UiImage> lock_image;
    // The game modes' names.
    const Others* others = nullptr;

    // `picture` is a sprite name.
    void Configure(const protocol::RoomProps& room, const std::string& picture);
    void Reset(const std::string& picture);
    // White at that opacity.
    static void ConfigureIconFeedback(engine::UiImage* image, float opacity);
    static void ConfigureIconFeedback(engine::UiImage* image, bool on);
};
