/*
 * Forwards questions to the custom settings and answers without them too: a zero offset, a zero
 * time, and null for the MP and the effect, which callers must check.
 */
#include "client/techniques/technique_custom_object.h"

engine::Vec2 TechniqueCustomObject::Offset() const {
    return customSettings ? customSettings->Offset() : engine::Vec2{};
}

float TechniqueCustomObject::Time() const {
    return customSettings ? customSettings->Time() : 0.0f;
}

const engine::Protected<float>* TechniqueCustomObject::MP() const {
    return customSettings ? &customSettings->MP() : nullptr;
}

const EffectProperty* TechniqueCustomObject::Effect() const {
    return customSettings ? customSettings->Effect() : nullptr;
}
