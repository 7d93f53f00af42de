// A screen that owns one web request: its interpreter, its form and its address.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/web/php_form.h"
#include "client/web/php_interpreter.h"
#include "engine/component.h"
#include "engine/handle.h"

class BaseGlobalPHP : public engine::Component {
public:
    virtual void Configure(std::function<void()> callback,
                           const std::vector<std::string>& arguments) = 0;
    virtual void Request() = 0;
    virtual void OnRequestSucess(const std::string& answer) = 0;

    engine::Handle<PHPInterpreter> _interpreter;
    PHPForm Form;
    std::string Url;
};
