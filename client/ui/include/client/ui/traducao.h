// Translatable texts: a label text in every language, and composed messages.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/text.h"

// One translatable text and the labels that show it.
struct Traducao {
    std::string traducaoRef;  // a name for authors
    std::vector<engine::Handle<engine::Text>> traducaoText;
    std::vector<std::string> traducoes;  // one per language, by Idioma
};

// A message the game composes, in every language.
struct TraducaoFeedback {
    std::string traducaoRef;
    std::vector<std::string> traducoes;
};
