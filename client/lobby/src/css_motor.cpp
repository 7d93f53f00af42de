/*
 * Runs a form whose rows are pooled. Configure starts a new form by hiding the rows in activeData;
 * each Create call then goes through TakeRow, which reuses a hidden row of that kind or makes one,
 * and configures it. activeData is the shared state: it decides where the next row goes and is
 * what Clear and Disable walk. Configure has to precede the Create calls, since rows are appended
 * to whatever is still active.
 */
#include "client/lobby/css_motor.h"

#include "base/check.h"
#include "client/ui/window_animation.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

void CSSMotor::Awake() {
    if (engine::Button* apply = _ui.apply_Button.Get()) {
        // The member is read at click time, so Configure can swap the action without subscribing
        // again.
        apply->onClick.AddListener([this] {
            if (onApply) onApply();
        });
    }
    if (engine::Button* close = _ui.close_Button.Get()) {
        close->onClick.AddListener([this] {
            if (onClose) onClose();
        });
    }
}

bool CSSMotor::Configure(int formId, std::function<void()> close, std::function<void()> apply) {
    // The same id keeps the current rows and actions and drops the two functions passed in. After
    // false, creating rows would append a second set.
    if (formId == lastId) {
        Clear();
        return false;
    }
    onClose = std::move(close);
    onApply = std::move(apply);
    lastId = formId;
    Disable();
    return true;
}

void CSSMotor::ConfigureTittle(const std::string& title) {
    if (engine::Text* t = _ui.tittle_text.Get()) t->SetText(title);
}

template <class Row>
Row& CSSMotor::TakeRow(std::vector<engine::Handle<Row>>& rows, const RowTemplate<Row>& reference) {
    Row* row = nullptr;
    for (const auto& handle : rows) {
        // The row's own Configure turns Enabled on, so it must run before the next TakeRow of that
        // kind, or the same row is handed out twice.
        if (Row* candidate = handle.Get(); candidate && !candidate->Enabled) {
            row = candidate;
            break;
        }
    }
    if (!row) {
        engine::GameObject* under = parent.Get();
        CHECK(under && reference);
        row = &reference(*under);
        rows.push_back(engine::HandleOf(*row));
    }
    auto& rect = engine::RectOf(row->GetGameObject());
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    // Measured before push_back: with rowHeight 124 and two active rows, the third sits at -248.
    rect.anchoredPosition = {0, -rowHeight * static_cast<float>(activeData.size())};
    activeData.push_back(row);
    return *row;
}

CSSInput& CSSMotor::CreateInput(std::function<void(const std::string&)> action,
                                const InputSettings& settings) {
    CSSInput& row = TakeRow(inputData, inputReference);
    row.Configure(std::move(action), settings);
    return row;
}

CSSToggle& CSSMotor::CreateToggle(std::function<void(bool)> action, const std::string& title,
                                  bool value) {
    CSSToggle& row = TakeRow(toggleData, toggleReference);
    row.Configure(std::move(action), title, value);
    return row;
}

CSSNumerical& CSSMotor::CreateNumerical(CSSNumerical::Step action, const std::string& title,
                                        int value) {
    CSSNumerical& row = TakeRow(numericalData, numericalReference);
    row.Configure(std::move(action), title, value);
    return row;
}

void CSSMotor::Clear() {
    for (ICSSProperty* row : activeData) {
        row->Clear();
    }
}

void CSSMotor::Disable() {
    for (ICSSProperty* row : activeData) {
        row->Disable();
    }
    activeData.clear();
}

void CSSMotor::Open(std::function<void()> onOpened) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalOpen(animationParam, std::move(onOpened));
    }
}

void CSSMotor::Close(std::function<void()> onClosed) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalClose(animationParam, std::move(onClosed));
    }
}

void CSSMotor::EnableApplyButton(bool usable) {
    if (engine::Button* apply = _ui.apply_Button.Get()) apply->interactable = usable;
}
