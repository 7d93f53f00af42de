/*
 * Sends web requests and hands the answer to a callback as plain text. Both Execute overloads wrap
 * the callback with AnswerText and pass the request to engine::SendWithRoutine; one posts form
 * fields, the other keeps the request's initial method.
 */
#include "client/web/php_interpreter.h"

#include "engine/http_routine.h"
#include "engine/open_url.h"

namespace {

engine::HttpCompletion AnswerText(PHPInterpreter::FinishCallback onFinish) {
    return [onFinish = std::move(onFinish)](const engine::HttpResponse& response) {
        // Calling an empty std::function would throw, so a missing callback is skipped. Outcomes
        // other than Answered arrive as an empty string, which the receiver cannot tell from an
        // empty body.
        if (onFinish) {
            onFinish(response.outcome == engine::HttpOutcome::Answered ? response.body
                                                                       : std::string());
        }
    };
}

}  // namespace

void PHPInterpreter::Execute(const std::string& url, const PHPForm& form, FinishCallback onFinish) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.form.reserve(form.Data.size());
    for (const auto& field : form.Data) {
        request.form.push_back({field.Param, field.Value});
    }
    engine::SendWithRoutine(*this, std::move(request), AnswerText(std::move(onFinish)));
}

void PHPInterpreter::Execute(const std::string& url, FinishCallback onFinish) {
    engine::HttpRequest request;
    request.url = url;
    engine::SendWithRoutine(*this, std::move(request), AnswerText(std::move(onFinish)));
}

void PHPInterpreter::OpenURL(const std::string& url) {
    engine::OpenUrl(url);
}
