// Caches the hub for components that read it often.
#pragma once

#include "client/frame/static_components.h"

class AwakeClass : public engine::Component {
public:
    engine::Handle<StaticComponents> staticComponents;

protected:
    void Awake() override { staticComponents = StaticComponents::instance; }
};
