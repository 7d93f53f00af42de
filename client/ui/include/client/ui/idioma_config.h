// A scene's texts in every language: relabels the scene in the chosen language and keeps
// the choice in the plain preference "Idioma".
#pragma once

#include <string>
#include <vector>

#include "client/ui/traducao.h"
#include "engine/component.h"

class IdiomaConfig : public engine::Component {
public:
    std::vector<Traducao> traducao;
    std::vector<TraducaoFeedback> traducaoFeedback;
    int idioma = 0;

    // Relabels every label in that language and saves the choice; `idioma` keeps the
    // language of the scene's start.
    void Traduzir(int idiomaID);
    // Into the plain store of that world's storage, when it has one.
    static void SaveLanguage(engine::World& world, int languageID);
    // The language kept in "Idioma"; 0 (English) when none is kept or there is no storage.
    static int StoredLanguage(engine::World& world);
    // Empty, logged, for an index or language that has no text.
    std::string GetTranslate(int index) const;
    std::string GetTranslateFeedback(int index) const;
    int GetIdioma() const { return idioma; }
    int GetLanguage() const { return idioma; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
