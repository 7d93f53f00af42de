// Names, descriptions and icons shown in menus: transformation levels and badges.
#pragma once

#include <string>
#include <vector>

class IItemInfo {
public:
    virtual ~IItemInfo() = default;
    virtual const std::string& Icon() const = 0;
    virtual const std::string& ItemDescription() const = 0;
    virtual const std::string& Name() const = 0;
};

class ItemInfo : public IItemInfo {
public:
    const std::string& Icon() const override { return icon; }
    const std::string& ItemDescription() const override { return description; }
    const std::string& Name() const override { return name; }

    std::string description;
    std::string name;
    std::string icon;
};

// Names one transformation level and keys its licence.
class TransformationData : public ItemInfo {
public:
    int transformationId = 0;
};

// One badge per elo rank.
struct BadgeDatabase {
    std::vector<ItemInfo> data;

    // The badge at an index, or the last one past the end; none when there are none.
    const ItemInfo* Get(int index) const {
        if (data.empty()) return nullptr;
        if (index < 0) return &data.front();
        return static_cast<size_t>(index) < data.size() ? &data[index] : &data.back();
    }
};
