// The frame dispatcher: one per-frame walk over the objects registered while active
// (charging, combos, flight, remote-fighter smoothing, flying techniques), instead of
// one engine callback per object.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class IEasyUpdate {
public:
    virtual ~IEasyUpdate() = default;
    virtual void EasyUpdate() = 0;
};

class ControllerUpdate : public engine::Component {
public:
    // Appends; the same object may be registered more than once and is then called
    // once per registration.
    void InsertUpdate(IEasyUpdate* data);
    // Removes the first registration; does nothing for an object not registered.
    void RemoveUpdate(IEasyUpdate* data);
    size_t Count() const { return updateData.size(); }

protected:
    void Update() override;

private:
    struct Entry {
        IEasyUpdate* target = nullptr;
        // Set when the target is a component: a destroyed one is dropped, never called.
        engine::Handle<engine::Component> component;
        bool isComponent = false;
    };
    std::vector<Entry> updateData;
};
