// Anything the game can grant: currency, experience, an inventory item, a character, a
// transformation level or a transformation licence. Rewards double as display entries.
#pragma once

#include <functional>
#include <string>

#include "client/frame/easy_int.h"
#include "client/records/coin_type.h"
#include "client/records/race_enums.h"

class BaseInventoryItem;

// Menu refreshes that paying a reward asks for. The menus install them while they are
// shown; a reward paid where no such menu exists refreshes nothing. Per thread, as the
// hub is: each thread runs its own client world.
struct RewardRefresh {
    static inline thread_local std::function<void()> balances;  // every balance label
    static inline thread_local std::function<void()>
        experience;  // the main menu's experience display
    static inline thread_local std::function<void()>
        characterStore;  // the store scene after a mission
};

class BaseReward {
public:
    virtual ~BaseReward() = default;
    const std::string& Icon() const { return icon; }
    const std::string& Description() const { return description; }
    // Pays the reward out at once, without asking or checking ownership; the callback,
    // when given, runs afterwards.
    void Reward(const std::function<void()>& callback = {}) const;

    std::string name;  // how missions and other records name this reward
    std::string icon;
    std::string description;

protected:
    virtual void Grant() const = 0;
};

class DiamondReward : public BaseReward {
public:
    CoinType coinType = CoinType::Yellow;
    EasyTool::EasyInt value;

protected:
    void Grant() const override;
};

class ExperienceReward : public BaseReward {
public:
    EasyTool::EasyInt value;

protected:
    void Grant() const override;
};

class BeanReward : public BaseReward {
public:
    int itemId = 0;
    const BaseInventoryItem* data = nullptr;

protected:
    void Grant() const override;
};

class CharacterReward : public BaseReward {
public:
    static std::string UnlockKey(const std::string& characterId) {
        return "PersonagemLiberado" + characterId;
    }

    std::string id;

protected:
    void Grant() const override;
};

class TransformationReward : public BaseReward {
public:
    static std::string LevelKey(const std::string& characterId) {
        return "Transformacao" + characterId;
    }

    std::string id;
    int transformation = 0;

protected:
    void Grant() const override;
};

class LicenseReward : public BaseReward {
public:
    ::Race type = ::Race::None;
    int id = 0;

protected:
    void Grant() const override;
};
