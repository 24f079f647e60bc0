#include "HttpServer.h"

#include "Api.h"
#include "ApiRequest.h"
#include "ApiResponse.h"
#include "RequestLimits.h"
#include "ServerLog.h"

#include <httplib.h>

namespace zv::server {
namespace {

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
        return port_ > 0;
    }
    if (!http_->bind_to_port(host, port)) return false;
    port_ = port;
    return true;
}

bool HttpServer::serve() { return http_->listen_after_bind(); }

void HttpServer::stop() { http_->stop(); }

bool HttpServer::running() const { return http_->is_running(); }

}  // namespace zv::server
