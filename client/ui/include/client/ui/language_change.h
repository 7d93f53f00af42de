// A change of language while a scene shows: every IdiomaConfig shown relabels its labels,
// the choice is kept, and the components that compose texts of their own hear of it.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/ui_event.h"

class IdiomaConfig;

namespace engine {
class World;
}

class LanguageChange {
public:
    explicit LanguageChange(engine::World& world) : world_(world) {}
    static LanguageChange& Of(engine::World& world);

    // By IdiomaConfig while it is enabled.
    void Register(IdiomaConfig& config);
    void Unregister(IdiomaConfig& config);

    void Change(int language);
    // Told the new language after the labels; a listener that outlives its component must be
    // removed by it.
    engine::UiEvent<int> onChanged;

private:
    engine::World& world_;
    std::vector<engine::Handle<IdiomaConfig>> configs_;
};
