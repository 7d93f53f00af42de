// Sends a screen's form (or nothing) to a web service address and hands the answer text to
// a callback. Requests are routines of this component: each callback runs on the main
// thread in a later frame, never inside Execute, and never after this component is gone.
#pragma once

#include <functional>
#include <string>

#include "client/web/php_form.h"
#include "engine/component.h"

class PHPInterpreter : public engine::Component {
public:
    // Takes the answer body; a failed transfer gives the empty text, an error page its body.
    using FinishCallback = std::function<void(const std::string&)>;

    // POST of the form's fields in list order, their values taken now.
    void Execute(const std::string& url, const PHPForm& form, FinishCallback onFinish = {});
    // GET of the address.
    void Execute(const std::string& url, FinishCallback onFinish = {});
    // Hands an http or https address to the desktop's browser (engine::OpenUrl); any other
    // is refused and logged.
    void OpenURL(const std::string& url);
};
