// The device keyboard of a touch screen, played on the desktop by SDL text input: opened
// with a text, it collects typing until Return (done) or Escape (cancelled) closes it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class World;

class TouchKeyboard {
public:
    explicit TouchKeyboard(World& world);
    TouchKeyboard(const TouchKeyboard&) = delete;
    ~TouchKeyboard();
    static TouchKeyboard& Of(World& world);

    void Open(std::string text);
    bool Visible() const { return visible_; }
    // Closed with Return (not with Escape) since the last Open.
    bool Done() const { return done_; }
    const std::string& GetText() const { return text_; }
    // Whether this frame's Return and Escape are the keyboard's: it is open, or they closed it.
    bool TakesKeys() const;

private:
    void Poll();
    World& world_;
    std::string text_;
    bool visible_ = false;
    bool done_ = false;
    int64_t closedFrame_ = -1;
    int hook_ = 0;
};

}  // namespace engine
