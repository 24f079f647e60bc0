#pragma once
// The API over plain HTTP/1.1 (cpp-httplib, threaded): each request becomes an ApiRequest for the Api,
// each answer a response. TLS is a reverse proxy's job in front of it (server/README.md).

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace zv::server {

class Api;
class ServerLog;

class HttpServer {
public:
    // trustProxy: the client's address is the X-Real-IP header a reverse proxy sets (only behind one:
    // anyone else could send it).
    HttpServer(Api& api, ServerLog* log, bool trustProxy);
    ~HttpServer();

    // Binds host:port (port 0: a free one, see port()); false when it cannot.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    // Serves until stop(); blocks the calling thread.
    bool serve();
    // Ends serve() (from any thread, a signal handler's thread included).
    void stop();
    // True once serve() is accepting connections.
    bool running() const;
    // The threads that serve connections, before serve(). httplib gives a connection one thread for as
    // long as it stays open, so fewer threads than open connections makes the others wait their turn.
    void setWorkerThreads(int threads);

private:
    Api& api_;
    ServerLog* log_;
    bool trustProxy_;
    int port_ = 0;
    int listenSocket_ = -1;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace zv::server
