/*
 * Shows a menu's texts in a numbered language and keeps that number in the plain store under one
 * key. Start reads the saved number and passes it to Traduzir, which writes each entry's text into
 * its labels and saves the number again. While enabled, the component is registered with
 * LanguageChange, which calls Traduzir on it when the language changes. The lookups by index go
 * through Translated and use the number held in idioma.
 */
#include "client/ui/idioma_config.h"

#include <spdlog/spdlog.h>

#include "client/ui/language_change.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

constexpr const char* kIdiomaKey = "Idioma";

// None, logged under the translation's name or number, when the language has no text.
template <class Ref>
const std::string* TextIn(const std::vector<std::string>& texts, int language, const Ref& ref) {
    // Languages count from 0: with two texts, 0 and 1 are found and 2 is logged and gives null.
    if (language < 0 || static_cast<size_t>(language) >= texts.size()) {
        spdlog::warn("translation {} has no text in language {}", ref, language);
        return nullptr;
    }
    return &texts[static_cast<size_t>(language)];
}

// The text of the entry at `index`; empty, logged, when there is none.
template <class Entry>
std::string Translated(const std::vector<Entry>& entries, const char* kind, int index,
                       int language) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
        spdlog::warn("param not found: {} {}", kind, index);
        return {};
    }
    const std::string* text =
        TextIn(entries[static_cast<size_t>(index)].traducoes, language, index);
    return text ? *text : std::string();
}

}  // namespace

void IdiomaConfig::Start() {
    engine::Storage* storage = GetWorld().FindService<engine::Storage>();
    if (!storage) return;
    auto& plain = storage->Plain();
    // With nothing saved, idioma and the labels stay as they were built, and nothing is written.
    if (!plain.HasKey(kIdiomaKey)) return;
    idioma = plain.GetInt(kIdiomaKey);
    Traduzir(idioma);
}

void IdiomaConfig::OnEnable() {
    LanguageChange::Of(GetWorld()).Register(*this);
}

void IdiomaConfig::OnDisable() {
    LanguageChange::Of(GetWorld()).Unregister(*this);
}

int IdiomaConfig::StoredLanguage(engine::World& world) {
    engine::Storage* storage = world.FindService<engine::Storage>();
    // Falls back to language 0 both without a storage service and without a saved value.
    return storage ? storage->Plain().GetInt(kIdiomaKey, 0) : 0;
}

void IdiomaConfig::Traduzir(int idiomaID) {
    for (const Traducao& t : traducao) {
        const std::string* translated = TextIn(t.traducoes, idiomaID, t.traducaoRef);
        // An entry lacking this language keeps the text it shows, and the other entries are still
        // translated.
        if (!translated) continue;
        for (const auto& label : t.traducaoText) {
            if (engine::Text* text = label.Get()) text->SetText(*translated);
        }
    }
    SaveLanguage(GetWorld(), idiomaID);
}

void IdiomaConfig::SaveLanguage(engine::World& world, int languageID) {
    if (engine::Storage* storage = world.FindService<engine::Storage>()) {
        storage->Plain().SetInt(kIdiomaKey, languageID);
    }
}

std::string IdiomaConfig::GetTranslate(int index) const {
    return Translated(traducao, "translation", index, idioma);
}

std::string IdiomaConfig::GetTranslateFeedback(int index) const {
    return Translated(traducaoFeedback, "message", index, idioma);
}
