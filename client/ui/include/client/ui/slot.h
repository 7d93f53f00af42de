// What a choice list shows of an entry: an icon and a description. Domain records that offer
// Icon() and Description() (a character, a map, a server region) become entries through
// SlotOf without being copied; the three small records make entries of their own.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class ISlot {
public:
    virtual ~ISlot() = default;
    // A sprite name of the loaded atlases; empty for none.
    virtual const std::string& Icon() const = 0;
    virtual const std::string& Description() const = 0;
};

using SlotList = std::vector<std::shared_ptr<const ISlot>>;

// An authored entry: a menu's options.
class BaseChoiceObject : public ISlot {
public:
    const std::string& Icon() const override { return icon; }
    const std::string& Description() const override { return description; }

    std::string icon;
    std::string description;
};

class SlotObject : public ISlot {
public:
    SlotObject(std::string icon, std::string value)
        : icon_(std::move(icon)), value_(std::move(value)) {}
    const std::string& Icon() const override { return icon_; }
    const std::string& Description() const override { return value_; }

private:
    std::string icon_;
    std::string value_;
};

class SlotReference : public ISlot {
public:
    SlotReference(std::string description, std::string icon)
        : description_(std::move(description)), icon_(std::move(icon)) {}
    const std::string& Icon() const override { return icon_; }
    const std::string& Description() const override { return description_; }

private:
    std::string description_;
    std::string icon_;
};

// A record shown as it is; the record must outlive the entry (authored content does).
template <class Record>
class SlotOf : public ISlot {
public:
    explicit SlotOf(const Record& record) : record_(&record) {}
    const std::string& Icon() const override { return record_->Icon(); }
    const std::string& Description() const override { return record_->Description(); }

private:
    const Record* record_;
};

// Entries for every record of a list (of records or of pointers to them), in order.
template <class Records>
SlotList SlotsOf(const Records& records) {
    SlotList slots;
    for (const auto& item : records) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_pointer_v<Item>) {
            slots.push_back(
                std::make_shared<SlotOf<std::remove_cv_t<std::remove_pointer_t<Item>>>>(*item));
        } else {
            slots.push_back(std::make_shared<SlotOf<Item>>(item));
        }
    }
    return slots;
}
