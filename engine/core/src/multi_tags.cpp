#include "engine/multi_tags.h"

#include <algorithm>

namespace engine {

void MultiTags::Add(std::string_view tag) {
    if (!Has(tag)) tags_.emplace_back(tag);
}

void MultiTags::Remove(std::string_view tag) {
    std::erase_if(tags_, [&](const std::string& t) { return t == tag; });
}

bool MultiTags::Has(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace engine
