#include "client/ui/idioma_config.h"

#include <spdlog/spdlog.h>

#include "engine/storage.h"

namespace {

constexpr const char* kIdiomaKey = "Idioma";

std::string TextIn(const std::vector<std::string>& texts, int language, int index) {
    if (language < 0 || static_cast<size_t>(language) >= texts.size()) {
        spdlog::warn("translation {} has no text in language {}", index, language);
        return {};
    }
    return texts[static_cast<size_t>(language)];
}

}  // namespace

void IdiomaConfig::Start() {
    if (!engine::Storage::HasCurrent()) return;
    auto& plain = engine::Storage::Current().Plain();
    if (!plain.HasKey(kIdiomaKey)) return;
    idioma = plain.GetInt(kIdiomaKey);
    Traduzir(idioma);
}

void IdiomaConfig::Traduzir(int idiomaID) {
    for (size_t i = 0; i < traducao.size(); ++i) {
        const Traducao& t = traducao[i];
        if (idiomaID < 0 || static_cast<size_t>(idiomaID) >= t.traducoes.size()) {
            spdlog::warn("translation {} has no text in language {}", t.traducaoRef, idiomaID);
            continue;
        }
        for (const auto& label : t.traducaoText) {
            if (engine::Text* text = label.Get()) text->SetText(t.traducoes[idiomaID]);
        }
    }
    SaveLanguage(idiomaID);
}

void IdiomaConfig::SaveLanguage(int languageID) {
    if (engine::Storage::HasCurrent())
        engine::Storage::Current().Plain().SetInt(kIdiomaKey, languageID);
}

std::string IdiomaConfig::GetTranslate(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= traducao.size()) {
        spdlog::warn("param not found: translation {}", index);
        return {};
    }
    return TextIn(traducao[static_cast<size_t>(index)].traducoes, idioma, index);
}

std::string IdiomaConfig::GetTranslateFeedback(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= traducaoFeedback.size()) {
        spdlog::warn("param not found: message {}", index);
        return {};
    }
    return TextIn(traducaoFeedback[static_cast<size_t>(index)].traducoes, idioma, index);
}
