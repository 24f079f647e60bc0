/*
 * Relays TCP connections over loopback with one background thread, which polls the listening
 * socket and both ends of every pair and copies what arrives at one end to the other. The pairs
 * are shared between that thread and cut(), under the mutex. While the thread runs, only it adds,
 * closes and removes pairs; cut() merely shuts sockets down, which wakes the poll and lets the
 * loop clear them away. The destructor closes what is left once the thread has been joined.
 */
#include "TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zv::server::test {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Writes all of n bytes; false when the peer has gone.
bool writeAll(int fd, const char* data, ssize_t n) {
    // send may take fewer bytes than offered: if 10000 of 16384 go out, the next round offers the
    // remaining 6384.
    while (n > 0) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which by
        // default ends the whole test process.
        ssize_t w = ::send(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= w;
    }
    return true;
}

}  // namespace

TcpProxy::TcpProxy(int targetPort) : target_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port; getsockname then writes the chosen one back into a.
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        // A constructor that throws gets no destructor call, so the socket has to be closed here.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("TcpProxy: cannot listen on loopback");
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { loop(); });
}

TcpProxy::~TcpProxy() {
    // Stop, join, then close: after the join nothing else uses the pairs, so they are closed
    // without the lock.
    stop_ = true;
    thread_.join();
    for (auto [a, b] : pairs_) {
        ::close(a);
        ::close(b);
    }
    ::close(listener_);
}

void TcpProxy::cut() {
    cut_ = true;
    std::lock_guard lock(mutex_);
    // shutdown, not close: the relay's thread still polls these and closes them itself.
    for (auto [a, b] : pairs_) {
        ::shutdown(a, SHUT_RDWR);
        ::shutdown(b, SHUT_RDWR);
    }
}

// Pairs already shut down stay dead; a client has to connect again.
void TcpProxy::mend() { cut_ = false; }

void TcpProxy::loop() {
    std::vector<pollfd> fds;
    char buffer[16384];
    while (!stop_) {
        fds.clear();
        fds.push_back({listener_, POLLIN, 0});
        {
            // Held only while copying the pairs, not during the poll, so cut() does not wait out
            // the timeout.
            std::lock_guard lock(mutex_);
            for (auto [a, b] : pairs_) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
        }
        // The timeout only bounds how long the destructor waits for this thread to notice stop_.
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                sockaddr_in t = loopback(target_);
                // While cut, -1 takes the failure branch below, which closes the client at once.
                int upstream = cut_ ? -1 : ::socket(AF_INET, SOCK_STREAM, 0);
                if (upstream >= 0 && ::connect(upstream, reinterpret_cast<sockaddr*>(&t), sizeof t) == 0) {
                    std::lock_guard lock(mutex_);
                    pairs_.emplace_back(client, upstream);
                } else {
                    if (upstream >= 0) ::close(upstream);
                    ::close(client);
                }
            }
        }
        std::vector<int> dead;
        for (size_t i = 1; i < fds.size(); i++) {
            // Hang-ups and errors are reported even though only POLLIN was asked for; recv then
            // returns 0 or less and the pair is dropped.
            if (!fds[i].revents) continue;
            int from = fds[i].fd;
            // Entry 0 is the listener, so pairs sit at 1 and 2, 3 and 4: odd entries have their
            // partner after them, even ones before.
            int to = (i % 2 == 1) ? fds[i + 1].fd : fds[i - 1].fd;
            ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
            if (n <= 0 || !writeAll(to, buffer, n)) dead.push_back(from);
        }
        if (dead.empty()) continue;
        // Closing under the lock keeps cut() from shutting down a descriptor number that has been
        // closed and reused.
        std::lock_guard lock(mutex_);
        // Both ends of a pair may be listed; the first removes the pair and the second finds
        // nothing, so each socket is closed once.
        for (int fd : dead) {
            for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
                if (it->first != fd && it->second != fd) continue;
                ::close(it->first);
                ::close(it->second);
                pairs_.erase(it);
                break;
            }
        }
    }
}

}  // namespace zv::server::test
