// A set of text tags carried by one object, beside its single engine tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MultiTags {
public:
    void Add(std::string_view tag);
    void Remove(std::string_view tag);
    bool Has(std::string_view tag) const;
    const std::vector<std::string>& All() const { return tags_; }

private:
    std::vector<std::string> tags_;  // few per object, so a vector beats a set
    // Texts of removed tags, reused by the next ones added: pooled objects that switch
    // their tags at every use allocate nothing.
    std::vector<std::string> spare_;
};

}  // namespace engine
