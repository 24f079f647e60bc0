#include "HttpServer.h"

#include "Api.h"
#include "ApiRequest.h"
#include "ApiResponse.h"
#include "RequestLimits.h"
#include "ServerLog.h"

#include <httplib.h>

#include <sys/socket.h>

namespace zv::server {
namespace {

constexpr size_t KEEP_ALIVE_REQUESTS = 10000;

void write(const ApiResponse& answer, httplib::Response& res) {
    res.status = answer.status;
    if (answer.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
    if (answer.status != 204) res.set_content(answer.body, answer.contentType.c_str());
}

}  // namespace

HttpServer::HttpServer(Api& api, ServerLog* log, bool trustProxy)
    : api_(api), log_(log), trustProxy_(trustProxy), http_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [key, value] : req.params) r.query.emplace_back(key, value);
        r.authorization = req.get_header_value("Authorization");
        r.contentType = req.get_header_value("Content-Type");
        r.body = req.body;
        r.remoteAddress = req.remote_addr;
        if (trustProxy_ && req.has_header("X-Real-IP")) r.remoteAddress = req.get_header_value("X-Real-IP");
        write(api_.handle(r), res);
    };
    http_->Get(".*", handler);
    http_->Post(".*", handler);
    http_->Put(".*", handler);
    http_->Patch(".*", handler);
    http_->Delete(".*", handler);
    http_->set_payload_max_length(RequestLimits::MAX_BODY_BYTES);
    // An answer goes out whole at once: Nagle's wait would hold its last segment for the client's ACK.
    http_->set_tcp_nodelay(true);
    // httplib closes a kept-alive connection after 5 requests by default, and its listen backlog is 5:
    // under load every client then reconnects often, and the connects past the backlog wait a second for
    // their SYN to be sent again. A connection is kept for many requests instead.
    http_->set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    // The listening socket, to lengthen httplib's backlog of 5 (a build-time setting of the library)
    // once it is bound: 64 clients connecting at once overflowed it, and the dropped connects came a
    // second late.
    http_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    // What httplib answers by itself (a body past the limit, a method it does not route) is JSON too.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        bool tooLarge = res.status == 413;
        write(ApiResponse::error(res.status, tooLarge ? "too_large" : "bad_request",
                                 tooLarge ? "the body is too large" : "the request is not one the server reads"),
              res);
    });
    http_->set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        if (log_) log_->warn("http: a handler threw");
        write(ApiResponse::error(500, "internal", "the server failed; this is its fault"), res);
    });
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
    } else if (http_->bind_to_port(host, port)) {
        port_ = port;
    }
    if (port_ <= 0) return false;
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return true;
}

void HttpServer::setWorkerThreads(int threads) {
    size_t n = static_cast<size_t>(threads < 1 ? 1 : threads);
    http_->new_task_queue = [n] { return new httplib::ThreadPool(n); };
}

bool HttpServer::serve() { return http_->listen_after_bind(); }

void HttpServer::stop() { http_->stop(); }

bool HttpServer::running() const { return http_->is_running(); }

}  // namespace zv::server
