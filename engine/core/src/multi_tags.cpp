/*
 * Keeps a list of distinct tags and recycles the strings of removed ones, so that adding a tag can
 * reuse their buffers.
 */
#include "engine/multi_tags.h"

#include <algorithm>

namespace engine {

void MultiTags::Add(std::string_view tag) {
    if (Has(tag)) return;
    if (spare_.empty()) {
        tags_.emplace_back(tag);
        return;
    }
    tags_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    tags_.back().assign(tag);
}

void MultiTags::Remove(std::string_view tag) {
    auto it = std::find(tags_.begin(), tags_.end(), tag);
    if (it == tags_.end()) return;
    spare_.push_back(std::move(*it));
    // The remaining tags keep the order in which they were added.
    tags_.erase(it);
}

bool MultiTags::Has(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace engine
