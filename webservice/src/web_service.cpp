/*
 * Assembles the HTTP service: the constructor registers routes and handlers on an answerer, and
 * Bind opens the socket and builds a front that passes requests to that answerer. A request meets
 * the rate limiter first, then its route, whose handler writes an Answer into the response; error
 * and exception handlers supply the bodies of failed requests. Bind has to succeed before Run,
 * which otherwise returns false. A Stop that precedes Bind is remembered and applied to the new
 * front.
 */
#include "webservice/web_service.h"

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <atomic>
#include <chrono>
#include <utility>

#include "endpoints.h"
#include "http_answerer.h"
#include "http_front.h"
#include "listening_socket.h"
#include "online_account.h"
#include "webservice/rate_limiter.h"

namespace webservice {

namespace {

enum class Method { Get, Post };

}  // namespace

struct WebService::Impl {
    Impl(ServiceConfig configIn, Store& store)
        : config(std::move(configIn)),
          store(store),
          endpoints(config, store),
          limiter(config.rateLimitPerSecond, config.rateLimitBurst) {}

    void Route(const char* path, Method method,
               Answer (Endpoints::*operation)(const Endpoints::Fields&));
    void Configure();
    FrontLimits Limits() const;

    // Members are initialised in this order: the endpoints and the limiter are built from this
    // config, so it has to stay ahead of them.
    ServiceConfig config;
    Store& store;
    Endpoints endpoints;
    RateLimiter limiter;
    HttpAnswerer server;
    // Empty until Bind succeeds. Declared after the server, the endpoints and the limiter, so it
    // is destroyed before the objects its requests use.
    std::unique_ptr<HttpFront> front;
    std::atomic<bool> stopRequested = false;
};

namespace {

void Write(httplib::Response& response, const Answer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
}

}  // namespace

void WebService::Impl::Route(const char* path, Method method,
                             Answer (Endpoints::*operation)(const Endpoints::Fields&)) {
    // The handler keeps a pointer to this Impl and calls the operation through it, so the Impl
    // must outlive the server's routes and stay at one address.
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
    // Connections, their timeouts and the workers are the front's; these two only fill the
    // Keep-Alive header of the answers.
    server.set_keep_alive_timeout(config.keepAliveSeconds);
    server.set_keep_alive_max_count(static_cast<size_t>(config.keepAliveMaxRequests));
    server.set_payload_max_length(config.maxBodyBytes);

    // Runs before routing, so a refused request reaches no endpoint. The path is compared first,
    // so health checks never consult the limiter.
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
            // The front closes the connection after every refused request; the answer says so.
            if (response.status < 500) {
                response.set_header("Connection", "close");
            }
            // The size error is rewritten whatever its body; otherwise only an empty body is
            // filled in. A 429 from the limiter thus keeps its own text, while an unknown path, a
            // 404 with no body, gets "not found".
            if (response.status == 413) {
                Write(response, {400, "body too large"});
            } else if (response.body.empty()) {
                Write(response,
                      {response.status, response.status == 404 ? "not found" : "bad request"});
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The exception's text goes to the log only; the client gets a fixed body. The second catch
    // covers thrown values that do not derive from std::exception.
    server.set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                    const std::exception_ptr& error) {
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
    // Registered directly because it needs the config and the store, and takes the parameters as
    // they arrived, without the WithAccountKeys step that Route applies.
    server.Post("/account", [this](const httplib::Request& request, httplib::Response& response) {
        Write(response, AuthenticateAccount(config, store, request.params));
    });
    server.Get("/health", [this](const httplib::Request&, httplib::Response& response) {
        Write(response, endpoints.Health());
    });
}

// Turns the config's plain second counts into durations. Bind calls it once for each front, which
// receives the result as a copy of the settings.
FrontLimits WebService::Impl::Limits() const {
    FrontLimits limits;
    limits.keepAlive = std::chrono::seconds(config.keepAliveSeconds);
    limits.headTimeout = std::chrono::seconds(config.headerTimeoutSeconds);
    limits.bodyTimeout = std::chrono::seconds(config.readTimeoutSeconds);
    limits.writeTimeout = std::chrono::seconds(config.writeTimeoutSeconds);
    limits.maxRequestsPerConnection = config.keepAliveMaxRequests;
    limits.maxBodyBytes = config.maxBodyBytes;
    limits.maxConnections = config.maxConnections;
    limits.connectionsPerAddress = config.connectionsPerAddress;
    limits.workers = config.WorkerCount();
    return limits;
}

WebService::WebService(ServiceConfig config, Store& store)
    : impl_(std::make_unique<Impl>(std::move(config), store)) {
    impl_->Configure();
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
WebService::~WebService() = default;

BindResult WebService::Bind(const std::string& host, int port) {
    const auto socket = OpenListeningSocket(host, port, impl_->config.listenBacklog);
    // On failure the caller gets back the port it asked for with the error, and no new front is
    // made.
    if (!socket) {
        return {port, socket.error};
    }
    // The callback captures this WebService, so the object must not move while the front can still
    // call it.
    impl_->front = std::make_unique<HttpFront>(
        socket.fd, impl_->Limits(),
        [this](const FrontRequest& request) { return impl_->server.Answer(request); });
    // A Stop made before the front existed had nothing to stop and left only the flag, which is
    // honoured here.
    if (impl_->stopRequested) {
        impl_->front->Stop();
    }
    return {socket.port, {}};
}

bool WebService::Run() {
    return impl_->front && impl_->front->Run();
}

void WebService::Stop() {
    // Set even when there is no front yet, so that Bind can see it.
    impl_->stopRequested = true;
    if (impl_->front) {
        impl_->front->Stop();
    }
}

}  // namespace webservice
