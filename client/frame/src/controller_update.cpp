#include "client/frame/controller_update.h"

#include <algorithm>

void ControllerUpdate::InsertUpdate(IEasyUpdate* data) {
    if (!data) return;
    Entry entry{.target = data, .component = {}, .isComponent = false};
    if (auto* component = dynamic_cast<engine::Component*>(data)) {
        entry.component = component->GetHandle();
        entry.isComponent = true;
    }
    updateData.push_back(std::move(entry));
}

void ControllerUpdate::RemoveUpdate(IEasyUpdate* data) {
    auto it = std::find_if(updateData.begin(), updateData.end(),
                           [&](const Entry& e) { return e.target == data; });
    if (it != updateData.end()) updateData.erase(it);
}

void ControllerUpdate::Update() {
    std::erase_if(updateData, [](const Entry& e) { return e.isComponent && !e.component; });
    // The live list: callees add and remove themselves and others during the walk, and
    // an object appended now is still reached in this walk.
    for (size_t i = 0; i < updateData.size(); ++i) {
        const Entry& e = updateData[i];
        if (e.isComponent && !e.component) continue;
        e.target->EasyUpdate();
    }
}
