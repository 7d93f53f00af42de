// A component that writes every hook it receives into a shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine::test {

using CallLog = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
    std::string field;  // set by builders after construction; Awake must see it

protected:
    void Awake() override { Note("Awake" + (field.empty() ? "" : ":" + field)); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) { log_.push_back(label_ + "." + what); }
    CallLog& log_;
    std::string label_;
};

}  // namespace engine::test
