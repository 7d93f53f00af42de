#include "client/scenes/gdpr_scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "client/scenes/gdpr_consent.h"
#include "client/ui/idioma_config.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace scenes {
namespace {

constexpr const char* kTextsFile = "data/consent.json";
constexpr const char* kTextKeys[] = {"title",   "message",  "accept",       "refuse",
                                     "privacy", "accepted", "refused",      "close",
                                     "back",    "copy",     "privacyFailed"};
constexpr int kLanguages = 3;

const engine::Color kBackdrop{0.07f, 0.08f, 0.13f, 1};
const engine::Color kPanel{0.13f, 0.15f, 0.23f, 1};
const engine::Color kConsent{0.16f, 0.55f, 0.32f, 1};
const engine::Color kRefuse{0.36f, 0.38f, 0.45f, 1};
const engine::Color kLink{0.45f, 0.7f, 1, 1};
const engine::Color kShade{0, 0, 0, 0.6f};
const engine::Color kField{0.05f, 0.06f, 0.1f, 1};

using Texts = std::map<std::string, std::vector<std::string>>;

// The scene's texts in every language; a missing or broken file leaves the keys showing.
Texts LoadTexts() {
    Texts texts;
    for (const char* key : kTextKeys)
        texts[key] = std::vector<std::string>(kLanguages, key);
    auto file = engine::Resources::Find(kTextsFile);
    if (!file) {
        spdlog::error("consent texts not found: {}", kTextsFile);
        return texts;
    }
    std::ifstream in(*file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        spdlog::error("consent texts: {} is not a JSON object", file->string());
        return texts;
    }
    for (const char* key : kTextKeys) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array() || it->size() != kLanguages ||
            !std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_string(); })) {
            spdlog::error("consent texts: \"{}\" needs one text per language", key);
            continue;
        }
        texts[key] = it->get<std::vector<std::string>>();
    }
    return texts;
}

class Builder {
public:
    Builder(engine::World& world, Texts texts) : world_(world), texts_(std::move(texts)) {}

    // A rectangle placed by the centre's offset from the parent's centre, in canvas units.
    engine::GameObject& Box(const char* name, engine::GameObject& parent, engine::Vec2 centre,
                            engine::Vec2 size) {
        engine::GameObject& o = world_.CreateObject(name, &parent.GetTransform());
        auto& r = engine::RectOf(o);
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return o;
    }

    // A box filled with one colour.
    engine::GameObject& Panel(const char* name, engine::GameObject& parent, engine::Vec2 centre,
                              engine::Vec2 size, engine::Color color) {
        engine::GameObject& o = Box(name, parent, centre, size);
        o.AddComponent<engine::UiImage>().color = color;
        return o;
    }

    engine::Text& Label(engine::GameObject& parent, const char* key, int size,
                        engine::TextAnchor alignment,
                        engine::Color color = engine::Color::White()) {
        engine::GameObject& o = world_.CreateObject(key, &parent.GetTransform());
        engine::RectOf(o).Fill();
        auto& text = o.AddComponent<engine::Text>();
        text.SetText(texts_[key][0]);
        text.fontSize = size;
        text.alignment = alignment;
        text.color = color;
        translations_.push_back({key, {engine::HandleOf(text)}, texts_[key]});
        return text;
    }

    // A box holding one label.
    engine::Text& TextBox(const char* name, engine::GameObject& parent, engine::Vec2 centre,
                          engine::Vec2 size, const char* key, int fontSize,
                          engine::TextAnchor alignment) {
        return Label(Box(name, parent, centre, size), key, fontSize, alignment);
    }

    engine::Button& ButtonBox(const char* name, engine::GameObject& parent, engine::Vec2 centre,
                              engine::Vec2 size, engine::Color color, const char* key,
                              int fontSize) {
        engine::GameObject& o = Panel(name, parent, centre, size, color);
        Label(o, key, fontSize, engine::TextAnchor::MiddleCenter);
        return o.AddComponent<engine::Button>();
    }

    // A read-only field that shows a text the player can select and copy.
    engine::InputField& CopyableText(engine::GameObject& parent, engine::Vec2 centre,
                                     engine::Vec2 size, const std::string& text) {
        engine::GameObject& o = Panel("Address", parent, centre, size, kField);
        engine::GameObject& shown = world_.CreateObject("Text", &o.GetTransform());
        engine::RectOf(shown).Fill();
        auto& label = shown.AddComponent<engine::Text>();
        label.fontSize = 32;
        label.alignment = engine::TextAnchor::MiddleCenter;
        label.color = kLink;
        auto& field = o.AddComponent<engine::InputField>();
        field.textComponent = engine::HandleOf(label);
        field.readOnly = true;
        field.SetText(text);
        return field;
    }

    std::vector<Traducao> TakeTranslations() { return std::move(translations_); }

private:
    engine::World& world_;
    Texts texts_;
    std::vector<Traducao> translations_;
};

}  // namespace

void BuildGdprScene(engine::World& world, const std::string& privacyPolicyUrl) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.background = kBackdrop;

    engine::GameObject& root = world.CreateObject("GDPR Canvas");
    root.AddComponent<engine::Canvas>();
    auto& consent = root.AddComponent<GdprConsent>();
    consent.privacyPolicyUrl = privacyPolicyUrl;
    Builder b(world, LoadTexts());
    // A click reaches the consent component for as long as it exists.
    const auto onClick = [c = engine::HandleOf(consent)](engine::Button& button,
                                                         std::function<void(GdprConsent&)> action) {
        button.onClick.AddListener([c, action = std::move(action)] {
            if (c) action(*c);
        });
    };

    engine::GameObject& main = b.Panel("Main Panel", root, {0, 0}, {1400, 860}, kPanel);
    b.TextBox("Title", main, {0, 340}, {1240, 90}, "title", 60, engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    b.TextBox("Message", main, {0, 60}, {1240, 400}, "message", 36, engine::TextAnchor::UpperLeft);
    engine::Button& privacy =
        b.ButtonBox("Privacy Button", main, {0, -200}, {560, 70}, kPanel, "privacy", 34);
    privacy.GetGameObject().GetComponentInChildren<engine::Text>()->color = kLink;
    engine::Button& accept =
        b.ButtonBox("Consent Button", main, {300, -330}, {500, 120}, kConsent, "accept", 44);
    engine::Button& refuse =
        b.ButtonBox("Refuse Button", main, {-300, -330}, {500, 120}, kRefuse, "refuse", 44);

    auto confirmation = [&](const char* name, const char* key) -> engine::GameObject& {
        engine::GameObject& panel = b.Panel(name, root, {0, 0}, {1200, 520}, kPanel);
        b.TextBox("Text", panel, {0, 90}, {1060, 240}, key, 42, engine::TextAnchor::MiddleCenter);
        engine::Button& close =
            b.ButtonBox("Close Button", panel, {0, -160}, {460, 120}, kConsent, "close", 44);
        onClick(close, &GdprConsent::Close);
        panel.SetActive(false);
        return panel;
    };
    engine::GameObject& consentPanel = confirmation("Consent Panel", "accepted");
    engine::GameObject& refusePanel = confirmation("Refuse Panel", "refused");

    // Shown over everything, and taking every pointer, when no browser opens the policy.
    engine::GameObject& notice = b.Panel("Privacy Notice", root, {0, 0}, {4000, 4000}, kShade);
    engine::GameObject& noticePanel = b.Panel("Panel", notice, {0, 0}, {1300, 600}, kPanel);
    b.TextBox("Title", noticePanel, {0, 220}, {1200, 80}, "privacy", 50,
              engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    b.TextBox("Text", noticePanel, {0, 100}, {1200, 120}, "privacyFailed", 36,
              engine::TextAnchor::MiddleCenter);
    b.CopyableText(noticePanel, {0, -20}, {1200, 80}, privacyPolicyUrl);
    engine::Button& copy =
        b.ButtonBox("Copy Button", noticePanel, {-260, -190}, {460, 110}, kRefuse, "copy", 40);
    engine::Button& back =
        b.ButtonBox("Back Button", noticePanel, {260, -190}, {460, 110}, kConsent, "back", 40);
    onClick(copy, &GdprConsent::CopyPrivacyPolicyAddress);
    onClick(back, &GdprConsent::ClosePrivacyNotice);
    notice.SetActive(false);

    consent.mainPanel = main.GetHandle();
    consent.consentPanel = consentPanel.GetHandle();
    consent.refusePanel = refusePanel.GetHandle();
    consent.privacyNotice = notice.GetHandle();
    onClick(accept, [](GdprConsent& g) { g.Answer(ConsentAnswer::Consent); });
    onClick(refuse, [](GdprConsent& g) { g.Answer(ConsentAnswer::Refuse); });
    onClick(privacy, &GdprConsent::OpenPrivacyPolicy);

    // Escape and the pad's B: out of the game from the question (it is asked again next
    // time), on from an answer, back to the question from the notice.
    const auto onBack = [c = engine::HandleOf(consent)](engine::GameObject& o,
                                                        void (GdprConsent::*action)()) {
        o.AddComponent<engine::BackAction>().onBack.AddListener([c, action] {
            if (c) (c.Get()->*action)();
        });
    };
    onBack(root, &GdprConsent::Leave);
    onBack(consentPanel, &GdprConsent::Close);
    onBack(refusePanel, &GdprConsent::Close);
    onBack(notice, &GdprConsent::ClosePrivacyNotice);

    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

}  // namespace scenes
