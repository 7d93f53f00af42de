/*
 * Spreads a language change through one world: registered configs are translated first, then the
 * number is saved, then onChanged tells the listeners.
 */
#include "client/ui/language_change.h"

#include <algorithm>

#include "client/ui/idioma_config.h"
#include "engine/world.h"

LanguageChange& LanguageChange::Of(engine::World& world) {
    return world.Module<LanguageChange>();
}

void LanguageChange::Register(IdiomaConfig& config) {
    configs_.push_back(engine::HandleOf(config));
}

void LanguageChange::Unregister(IdiomaConfig& config) {
    // Also drops handles whose config is gone.
    std::erase_if(configs_,
                  [&](const engine::Handle<IdiomaConfig>& h) { return !h || h.Get() == &config; });
}

void LanguageChange::Change(int language) {
    // Works on a copy, since translating could register or unregister a config and upset the loop.
    auto shown = configs_;
    for (auto& config : shown) {
        if (IdiomaConfig* c = config.Get()) c->Traduzir(language);
    }
    // Saves the choice even when no config is registered.
    IdiomaConfig::SaveLanguage(world_, language);
    onChanged.Invoke(language);
}
