// The form window: a title, apply and close buttons, and rows built at run time from three
// kinds of reusable controls. A form is known by its id: configuring the form shown last again
// clears its rows for reuse instead of building them anew.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/css_rows.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"

class WindowAnimation;

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class CSSMotor : public engine::Component {
public:
    struct UI {
        engine::Handle<engine::Text> tittle_text;
        engine::Handle<engine::Button> apply_Button;
        engine::Handle<engine::Button> close_Button;
    };
    // Makes a new row of one kind under the rows' parent.
    template <class Row>
    using RowTemplate = std::function<Row&(engine::GameObject& parent)>;

    UI _ui;
    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> animationParam = std::make_shared<WindowParam>();
    // Where rows go, stacked from the top in the order they were created.
    engine::Handle<engine::GameObject> parent;
    float rowHeight = 120;
    std::vector<engine::Handle<CSSInput>> inputData;
    std::vector<engine::Handle<CSSToggle>> toggleData;
    std::vector<engine::Handle<CSSNumerical>> numericalData;
    RowTemplate<CSSInput> inputReference;
    RowTemplate<CSSToggle> toggleReference;
    RowTemplate<CSSNumerical> numericalReference;
    int lastId = -1;
    std::function<void()> onClose;
    std::function<void()> onApply;

    // False for the form shown last: its rows are cleared and its actions kept, and the caller
    // reuses them. True otherwise: the actions are stored, every row is disabled, and the
    // caller builds the rows.
    bool Configure(int formId, std::function<void()> close, std::function<void()> apply);
    void ConfigureTittle(const std::string& title);
    CSSInput& CreateInput(std::function<void(const std::string&)> action,
                          const InputSettings& settings);
    CSSToggle& CreateToggle(std::function<void(bool)> action, const std::string& title, bool value);
    CSSNumerical& CreateNumerical(CSSNumerical::Step action, const std::string& title, int value);
    void Clear();
    void Disable();
    void Open(std::function<void()> onOpened = {});
    void Close(std::function<void()> onClosed = {});
    void EnableApplyButton(bool usable);
    int ActiveRows() const { return static_cast<int>(activeData.size()); }

protected:
    void Awake() override;

private:
    template <class Row>
    Row& TakeRow(std::vector<engine::Handle<Row>>& rows, const RowTemplate<Row>& reference);

    std::vector<ICSSProperty*> activeData;
};
