// One technique of one fighter: a catalogue entry with its launch settings and a colour.
#pragma once

#include "client/records/custom_technique_settings.h"
#include "client/records/technique_property.h"

// What a launch is tested and scheduled with.
class ITechniqueSettings {
public:
    virtual ~ITechniqueSettings() = default;
    virtual engine::Vec2 Offset() const = 0;
    virtual float Time() const = 0;
    virtual const engine::Protected<float>* MP() const = 0;
    virtual int Alternative() const = 0;
};

// Shares the catalogue entry and the settings; owns neither.
class TechniqueCustomObject : public ITechniqueSettings {
public:
    TechniqueCustomObject(const TechniqueCustomProperty* property,
                          const CustomTechniqueSettings* customSettings, int alternative)
        : property(property), customSettings(customSettings), alternative(alternative) {}

    // A missing settings record (data that names no Human settings) reads as zero.
    engine::Vec2 Offset() const override;
    float Time() const override;
    const engine::Protected<float>* MP() const override;
    int Alternative() const override { return alternative; }
    const EffectProperty* Effect() const;
    const TechniqueCustomProperty* Property() const { return property; }
    const CustomTechniqueSettings* Settings() const { return customSettings; }
    void OverrideColor(int colorIndex) { alternative = colorIndex; }

    const TechniqueCustomProperty* property;
    const CustomTechniqueSettings* customSettings;
    int alternative;
};
