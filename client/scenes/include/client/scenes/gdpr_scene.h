// Builds the consent scene "GDPR"; its privacy-policy button opens the given address.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace scenes {

void BuildGdprScene(engine::World& world, const std::string& privacyPolicyUrl);

}  // namespace scenes
