// Plain preferences in a readable JSON object (prefs.json): settings a player may edit.
#pragma once

#include "engine/preference_store.h"

namespace engine {

class PlainPreferences : public PreferenceStore {
public:
    // Loads the file if it exists; an unreadable one is moved aside and logged.
    explicit PlainPreferences(std::filesystem::path path);

private:
    std::string Serialize() const override;
    bool WriteFile(const std::string& bytes) override;
};

}  // namespace engine
