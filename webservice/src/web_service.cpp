#include "webservice/web_service.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "endpoints.h"
#include "online_account.h"
#include "webservice/rate_limiter.h"

namespace webservice {

namespace {
enum class Method { Get, Post };
}

struct WebService::Impl {
    Impl(ServiceConfig configIn, Store& store)
        : config(std::move(configIn)),
          store(store),
          endpoints(config, store),
          limiter(config.rateLimitPerSecond, config.rateLimitBurst) {}

    void Route(const char* path, Method method,
               Answer (Endpoints::*operation)(const Endpoints::Fields&));
    void Configure();

    ServiceConfig config;
    Store& store;
    Endpoints endpoints;
    RateLimiter limiter;
    httplib::Server server;
};

namespace {

void Write(httplib::Response& response, const Answer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
}

}  // namespace

void WebService::Impl::Route(const char* path, Method method,
                             Answer (Endpoints::*operation)(const Endpoints::Fields&)) {
    auto handler = [this, operation](const httplib::Request& request, httplib::Response& response) {
        Write(response,
              (endpoints.*operation)(WithAccountKeys(request.params, config.maxFieldBytes)));
    };
    if (method == Method::Post) {
        server.Post(path, handler);
    } else {
        server.Get(path, handler);
    }
}

void WebService::Impl::Configure() {
    const int workers = config.WorkerCount();
    server.new_task_queue = [workers] {
        return new httplib::ThreadPool(static_cast<size_t>(workers));
    };
    // Without it every small answer waits for the peer's delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(config.keepAliveSeconds);
    server.set_keep_alive_max_count(static_cast<size_t>(config.keepAliveMaxRequests));
    server.set_read_timeout(config.readTimeoutSeconds);
    server.set_write_timeout(config.writeTimeoutSeconds);
    server.set_payload_max_length(config.maxBodyBytes);

    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/health" || limiter.Allow(request.remote_addr)) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            Write(response, {429, "too many requests"});
            return httplib::Server::HandlerResponse::Handled;
        });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (response.status == 413) {
                Write(response, {400, "body too large"});
            } else if (response.body.empty()) {
                Write(response,
                      {response.status, response.status == 404 ? "not found" : "bad request"});
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                spdlog::error("{} {} failed: {}", request.method, request.path, exception.what());
            } catch (...) {
                spdlog::error("{} {} failed", request.method, request.path);
            }
            Write(response, {500, "internal error"});
        });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        spdlog::debug("{} {} {} {}", request.remote_addr, request.method, request.path,
                      response.status);
    });

    Route("/signin", Method::Post, &Endpoints::SignIn);
    Route("/register", Method::Post, &Endpoints::Register);
    Route("/daily", Method::Post, &Endpoints::DailyReward);
    Route("/code", Method::Post, &Endpoints::GiftCode);
    Route("/ranking", Method::Post, &Endpoints::RankingList);
    Route("/score", Method::Post, &Endpoints::RankingScore);
    Route("/version", Method::Get, &Endpoints::Version);
    Route("/info", Method::Get, &Endpoints::StartupInfo);
    Route("/privacy", Method::Get, &Endpoints::PrivacyPolicy);
    Route("/Others/abandonarCla.php", Method::Post, &Endpoints::LeaveClan);
    server.Post("/account", [this](const httplib::Request& request, httplib::Response& response) {
        Write(response, AuthenticateAccount(config, store, request.params));
    });
    server.Get("/health", [this](const httplib::Request&, httplib::Response& response) {
        Write(response, endpoints.Health());
    });
}

WebService::WebService(ServiceConfig config, Store& store)
    : impl_(std::make_unique<Impl>(std::move(config), store)) {
    impl_->Configure();
}

WebService::~WebService() = default;

std::optional<int> WebService::Bind(const std::string& host, int port) {
    if (port == 0) {
        const int bound = impl_->server.bind_to_any_port(host);
        return bound > 0 ? std::optional<int>(bound) : std::nullopt;
    }
    return impl_->server.bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

bool WebService::Run() {
    return impl_->server.listen_after_bind();
}

void WebService::Stop() {
    impl_->server.stop();
}

}  // namespace webservice
