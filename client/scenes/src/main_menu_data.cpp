/*
 * Loads the menu's play options and frame-rate caps from JSON, returning either the data or an
 * error that gives the reason, so callers choose their own fallback.
 */
#include "main_menu_data.h"

#include "base/json_reader.h"
#include "client/ui/text_table.h"
#include "engine/resources.h"

namespace scenes {

base::Result<MainMenuData> LoadMainMenuData() {
    constexpr const char* kFile = "data/main_menu.json";
    auto path = engine::Resources::Find(kFile);
    if (!path) return base::Error{std::string(kFile) + " not found"};
    auto doc = base::ReadJsonFile(*path);
    if (!doc) return base::Error{doc.Reason()};
    return base::ReadJson([&] {
        base::JsonNode root(doc.Value(), kFile);
        MainMenuData data;
        for (const base::JsonNode& node : root.Items("playOptions")) {
            MainMenuData::Option& option = data.playOptions.emplace_back();
            option.icon = node["icon"].String();
            option.description = node["description"].StringList();
            // The menu picks a description by language index, so one text too few would be read
            // past the end and the count must match exactly.
            if (option.description.size() != TextTable::kLanguages) {
                node["description"].Fail("needs one text per language");
            }
        }
        for (const base::JsonNode& node : root.Items("frameRateCaps")) {
            data.frameRateCaps.push_back(node.Whole(0, 1000));
        }
        // The settings window takes this list as its choices.
        if (data.frameRateCaps.empty()) root.Fail("frameRateCaps needs at least one cap");
        return data;
    });
}

}  // namespace scenes
