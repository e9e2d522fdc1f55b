#pragma once
// A small HTTP server on 127.0.0.1 for the download tests. Routes answer with fixed replies;
// "/silent" reads the request and never answers. It only lives as long as the test.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        [[maybe_unused]] int rc = ::pipe2(stop_, O_CLOEXEC);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        [[maybe_unused]] auto n = ::write(stop_[1], "x", 1);
        thread_.join();
        for (int fd : parked_) ::close(fd);
        ::close(listen_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int requests() const { return requests_.load(); }

    // A raw reply for a path (status line, headers, body).
    void route(const std::string& path, std::string reply) { routes_[path] = std::move(reply); }
    // A reply whose connection is then held open without another byte: a server that stalls
    // after what it sent (headers promising more, for example).
    void stall(const std::string& path, std::string reply) {
        routes_[path] = std::move(reply);
        stalls_.insert(path);
    }
    // How many requests asked for a path.
    int requestsFor(const std::string& path) const {
        std::lock_guard<std::mutex> lock(countsMutex_);
        auto it = counts_.find(path);
        return it != counts_.end() ? it->second : 0;
    }

    static std::string ok(const std::string& body, const std::string& type = "text/plain") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static std::string redirect(const std::string& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

  private:
    void serve() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            // Bounded: a stuck test ends the server. Long enough for a whole program to start
            // under the sanitizers on a busy machine before its first request.
            if (::poll(fds, 2, 120000) <= 0) return;
            if (fds[1].revents) return;
            int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            handle(client);
        }
    }
    void handle(int client) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::read(client, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        ++requests_;
        std::string path;
        std::size_t sp = request.find(' ');
        if (sp != std::string::npos)
            path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        {
            std::lock_guard<std::mutex> lock(countsMutex_);
            ++counts_[path];
        }
        if (path == "/silent") {
            parked_.push_back(client);
            return;
        }
        auto it = routes_.find(path);
        std::string reply = it != routes_.end() ? it->second
                                                : "HTTP/1.1 404 Not Found\r\nContent-Length: "
                                                  "9\r\nConnection: close\r\n\r\nnot found";
        std::size_t done = 0;
        while (done < reply.size()) {
            ssize_t n = ::send(client, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (stalls_.count(path)) {
            parked_.push_back(client);
            return;
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }

    int listen_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};
    std::map<std::string, std::string> routes_;
    std::vector<int> parked_;
    std::set<std::string> stalls_;
    mutable std::mutex countsMutex_;
    std::map<std::string, int> counts_;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace testsupport
