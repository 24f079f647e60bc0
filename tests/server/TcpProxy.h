#pragma once
// A loopback TCP relay between the server and its database, which a test cuts and mends: cut() ends
// every relayed connection at once and refuses new ones (each is closed as soon as it is accepted);
// mend() relays again. The database itself keeps running for the other tests on it.

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zv::server::test {

class TcpProxy {
public:
    // Relays 127.0.0.1:port() to 127.0.0.1:targetPort; throws when it cannot listen.
    explicit TcpProxy(int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int port() const { return port_; }
    // Both return once the change holds: after cut(), every relayed socket is shut down.
    void cut();
    void mend();

private:
    void loop();

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::pair<int, int>> pairs_;  // (accepted, to the target)
    std::thread thread_;
};

}  // namespace zv::server::test
