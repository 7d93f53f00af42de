#include "client/web/php_interpreter.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "engine/http_routine.h"

extern char** environ;

namespace {

engine::HttpCompletion AnswerText(PHPInterpreter::FinishCallback onFinish) {
    return [onFinish = std::move(onFinish)](const engine::HttpResponse& response) {
        if (onFinish) {
            onFinish(response.outcome == engine::HttpOutcome::Answered ? response.body
                                                                       : std::string());
        }
    };
}

// "scheme://..." with a plain scheme, so the address can never read as an option.
bool HasScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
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
    if (!HasScheme(url)) {
        spdlog::error("not an address to open: {}", url);
        return;
    }
    // No shell: the address is one argument of the desktop's opener.
    pid_t pid = 0;
    char opener[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        spdlog::error("cannot open {}", url);
        return;
    }
    // Openers that have ended are reaped at the next call, without waiting for any.
    static std::vector<pid_t> opened;
    opened.push_back(pid);
    std::erase_if(opened, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}
