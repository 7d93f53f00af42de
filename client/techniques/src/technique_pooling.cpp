/*
 * Launches technique objects and takes them back, keeping one reusable list per type. A request
 * takes an idle object, configures and shows it, then registers its flight with the dispatcher and
 * starts its destroy timer if the record asks for them. A contact and an expired timer both end in
 * the short DisableTechnique, which undoes those steps and makes the object idle again.
 */
#include "client/techniques/technique_pooling.h"

#include <spdlog/spdlog.h>

#include "art_assets.h"
#include "base/check.h"
#include "client/frame/controller_update.h"
#include "client/techniques/base_special_art.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_movement.h"
#include "client/techniques/technique_templates.h"
#include "engine/game_object.h"

thread_local engine::Handle<TechniquePooling> TechniquePooling::instance;

namespace {

constexpr size_t kTypeCount = EnumNames<TechniqueType>::entries.size();

size_t TypeIndex(TechniqueType type) {
    return static_cast<size_t>(type);
}

}  // namespace

void TechniquePooling::Awake() {
    instance = engine::HandleOf(*this);
    if (specialObjectData.empty()) specialObjectData = TechniqueTemplates();
    // Templates and lists are indexed by the type's value, so a type added without a template
    // stops here. Only the count is checked, not the order.
    CHECK(specialObjectData.size() == kTypeCount);
    instantiatedList.resize(kTypeCount);
    for (size_t i = 0; i < kTypeCount; ++i) {
        instantiatedList[i].type = static_cast<TechniqueType>(i);
    }
    if (!dispatcher) {
        dispatcher = engine::HandleOf(GetGameObject().AddComponent<ControllerUpdate>());
    }
}

TechniqueComponent* TechniquePooling::RequestTechnique(const TechniqueRequest& request) {
    const TechniqueProperty* property = request.property;
    if (!property) {
        spdlog::warn("technique null");
        return nullptr;
    }
    // Valid positions run from 0 to size - 1. The art code later reads the record with at(), which
    // throws outside that range.
    if (request.colorIndex < 0 ||
        static_cast<size_t>(request.colorIndex) >= property->artConfig.size()) {
        spdlog::warn("technique {} has no colour {}", property->name, request.colorIndex);
        return nullptr;
    }
    TechniqueComponent& handle = FreeHandle(property->type);
    TechniqueConfiguration& configuration = handle.Configuration();
    configuration.Configure(request);
    handle.art->Configure(*property, property->layer, request.colorIndex);
    configuration.ConfigureLayer(TechniqueLayer(request.ownerLayer, request.owner));
    // Set before the object is activated: the contact handler ignores a handle that is not
    // enabled, and FreeHandle would hand it out again.
    handle.enable = true;
    // Counts up on each use, so two launches of the same object have different numbers.
    ++handle.launch;

    // With position x 5, offset x 1.5 and facing -1 the object starts at x 3.5; the y offset is
    // not mirrored.
    configuration.SetPosition({request.position.x + request.offset.x * request.facing,
                               request.position.y + request.offset.y});
    configuration.specialObject->SetActive(true);
    if (property->settings.move) {
        if (ControllerUpdate* flights = dispatcher.Get()) flights->InsertUpdate(handle.movement);
    }
    if (property->destroySettings.Enable) {
        handle.destroyTimer.Start(GetWorld().Time(), property->destroySettings.TimeToDestroy);
    }
    ArtAssets::Of(GetWorld()).PlayOnce(property->soundEffect);
    return &handle;
}

void TechniquePooling::DisableTechnique(TechniqueComponent& handle) {
    TechniqueConfiguration& configuration = handle.Configuration();
    // Configure does not touch the trigger, so one switched off during this flight would stay off
    // in the next launch.
    if (!configuration.ColliderStatus()) configuration.EnableTrigger(TriggerState::On);
    if (ControllerUpdate* flights = dispatcher.Get()) flights->RemoveUpdate(handle.movement);
    handle.enable = false;
    // An object ended by a contact may still have its timer running.
    handle.destroyTimer.Cancel();
    configuration.specialObject->SetActive(false);
}

void TechniquePooling::DisableTechnique(engine::Vec2 position, const TechniqueProperty& property,
                                        TechniqueHit hit, TechniqueComponent& handle) {
    TechniqueConfiguration& configuration = handle.Configuration();
    // For a held technique this returns every held object and frees the owner.
    configuration.OnFinishTechnique()();
    const SpecialExplosionSettings& explosion = property.explosionSettings;
    engine::Vec2 offset =
        hit == TechniqueHit::Fighter ? explosion.playerOffset : explosion.position;
    // ObjectScale holds the launch's facing: an x offset of 0.5 becomes -0.5 for a technique sent
    // left.
    offset.x *= configuration.ObjectScale();
    // Without an effect pool there is no explosion, but the object is still returned below.
    if (EffectPooling* effects = EffectPooling::instance.Get()) {
        effects->RequestRandomEffect(EffectType::Explosion, position + offset,
                                     handle.movement->MoveDirection().x);
    }
    DisableTechnique(handle);
}

size_t TechniquePooling::LiveCount() const {
    size_t live = 0;
    for (const SpecialinstantiatedConfig& list : instantiatedList) {
        for (const auto& handle : list.data) {
            if (const TechniqueComponent* object = handle.Get(); object && object->enable) ++live;
        }
    }
    return live;
}

void TechniquePooling::Update() {
    const engine::FrameTime& time = GetWorld().Time();
    for (SpecialinstantiatedConfig& list : instantiatedList) {
        // By index: a finish notification returns other objects, and may launch new ones.
        for (size_t i = 0; i < list.data.size(); ++i) {
            TechniqueComponent* object = list.data[i].Get();
            if (!object || !object->destroyTimer.Expire(time)) continue;
            // The hook is copied out and called last, when the object is already idle. The owner
            // may launch again from inside it and receive this same object, whose stored hook
            // would then be overwritten. An end by timer shows no explosion.
            TechniqueFinishHook finish = object->Configuration().OnFinishTechnique();
            DisableTechnique(*object);
            finish();
        }
    }
}

// Reuses the first idle object of the type and creates one only when none is idle. The caller must
// enable it before the next request, or the same object is given out twice.
TechniqueComponent& TechniquePooling::FreeHandle(TechniqueType type) {
    SpecialinstantiatedConfig& list = instantiatedList[TypeIndex(type)];
    for (const auto& handle : list.data) {
        TechniqueComponent* object = handle.Get();
        if (object && !object->enable) return *object;
    }
    engine::GameObject& created =
        GetWorld().Instantiate(specialObjectData[TypeIndex(type)].specialObject);
    auto* object = created.GetComponent<TechniqueComponent>();
    // The template's wiring is checked once, at creation; later code follows these pointers
    // unchecked.
    CHECK(object && object->art && object->movement && object->configuration);
    // A contact finds its way back to this pool through the link.
    object->pool = engine::HandleOf(*this);
    list.data.push_back(engine::HandleOf(*object));
    return *object;
}
