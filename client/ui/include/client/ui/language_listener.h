// Hears a change of language while its object is shown, for a screen whose code composes
// texts of its own (a level prefix, a list's entries).
#pragma once

#include <functional>

#include "engine/component.h"

class LanguageListener : public engine::Component {
public:
    std::function<void(int language)> onChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};
