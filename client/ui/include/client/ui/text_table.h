// The texts of a group of screens in every language, read from a data file whose members are
// one text per language, in Idioma order ({"close": ["Close", "Fechar", "Cerrar"]}).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

class TextTable {
public:
    static constexpr int kLanguages = 3;

    // A missing or broken file, or a member that is not one text per language, is logged;
    // the keys it lacks show themselves in their place.
    static TextTable Load(const std::filesystem::path& relativeFile);
    static TextTable FromJson(std::string_view json, std::string_view source);

    // One text per language; the key itself in every language when the table lacks it.
    std::vector<std::string> All(std::string_view key) const;
    std::string In(std::string_view key, int language) const;
    // In the language the player chose last (the plain preference "Idioma").
    std::string Get(engine::World& world, std::string_view key) const;
    bool Has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

private:
    std::string source_;
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
};
