/*
 * Turns the bots' JSON settings into a BotSettings value, checking numbers as it reads them.
 * LoadBotSettings reads the file, then builds the skills one by one through ReadSkill, and last
 * the chat and the nickname prefix. Chance and Positive hold the range checks that several members
 * share. The defaults in the structs serve as fallbacks, so the checks between two members also
 * run against a default.
 */
#include "client/bot/bot_skill.h"

#include "base/json_reader.h"

namespace {

float Chance(const base::JsonNode& node, std::string_view key, float fallback) {
    float value = node.Float(key, fallback);
    if (value < 0 || value > 1) node[key].Fail("expected a chance from 0 to 1");
    return value;
}

float Positive(const base::JsonNode& node, std::string_view key, float fallback) {
    float value = node.Float(key, fallback);
    if (value <= 0) node[key].Fail("expected a number above 0");
    return value;
}

BotSkill ReadSkill(const base::JsonNode& node) {
    BotSkill skill;
    skill.name = node["name"].String();
    skill.reactionSeconds = Positive(node, "reactionSeconds", skill.reactionSeconds);
    skill.aimError = node.Float("aimError", skill.aimError);
    if (skill.aimError < 0) node["aimError"].Fail("expected 0 or more");
    skill.blockChance = Chance(node, "blockChance", skill.blockChance);
    skill.techniqueChance = Chance(node, "techniqueChance", skill.techniqueChance);
    skill.techniqueIntervalSeconds =
        Positive(node, "techniqueIntervalSeconds", skill.techniqueIntervalSeconds);
    skill.techniqueMinRange = Positive(node, "techniqueMinRange", skill.techniqueMinRange);
    skill.techniqueMaxRange = Positive(node, "techniqueMaxRange", skill.techniqueMaxRange);
    // With only techniqueMinRange given, as 6, this fails against the default maximum of 5: no
    // distance could satisfy both bounds when the bot lines up a shot.
    if (skill.techniqueMaxRange < skill.techniqueMinRange) {
        node["techniqueMaxRange"].Fail("is below techniqueMinRange");
    }
    skill.meleeReach = Positive(node, "meleeReach", skill.meleeReach);
    skill.comboIntervalSeconds = Positive(node, "comboIntervalSeconds", skill.comboIntervalSeconds);
    // Zero or less is accepted here: energy then has to fall below that before this threshold
    // starts a charge.
    skill.chargeBelow = node.Float("chargeBelow", skill.chargeBelow);
    skill.chargeUntil = Positive(node, "chargeUntil", skill.chargeUntil);
    // The bot starts below chargeBelow and, once charging, goes on to chargeUntil; with 2 and 8 it
    // starts at 1.9 and stops at 8.
    if (skill.chargeUntil < skill.chargeBelow) node["chargeUntil"].Fail("is below chargeBelow");
    skill.safeDistance = node.Float("safeDistance", skill.safeDistance);
    skill.transformChance = Chance(node, "transformChance", skill.transformChance);
    return skill;
}

}  // namespace

// The match is exact, and the pointer points into `skills`, so adding a skill may invalidate it.
const BotSkill* BotSettings::FindSkill(std::string_view name) const {
    for (const BotSkill& skill : skills) {
        if (skill.name == name) return &skill;
    }
    return nullptr;
}

base::Result<BotSettings> LoadBotSettings(const std::filesystem::path& file) {
    auto doc = base::ReadJsonFile(file);
    if (!doc) return base::Error{doc.Reason()};
    return base::ReadJson([&] {
        base::JsonNode root(doc.Value(), file.filename().string());
        BotSettings settings;
        for (const base::JsonNode& node : root["skills"].Items()) {
            BotSkill skill = ReadSkill(node);
            // Looked up before the push, or each skill would find itself.
            if (settings.FindSkill(skill.name)) node["name"].Fail("used twice");
            settings.skills.push_back(std::move(skill));
        }
        if (settings.skills.empty()) root["skills"].Fail("needs at least one skill");
        base::JsonNode chat = root["chat"];
        settings.chat.minSeconds = Positive(chat, "minSeconds", settings.chat.minSeconds);
        settings.chat.maxSeconds = Positive(chat, "maxSeconds", settings.chat.maxSeconds);
        // Equal bounds pass and give a fixed interval.
        if (settings.chat.maxSeconds < settings.chat.minSeconds) {
            chat["maxSeconds"].Fail("is below minSeconds");
        }
        settings.chat.lines = chat["lines"].StringList();
        settings.nicknamePrefix = root.String("nicknamePrefix", settings.nicknamePrefix);
        if (settings.nicknamePrefix.empty()) root["nicknamePrefix"].Fail("must not be empty");
        return settings;
    });
}
