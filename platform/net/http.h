#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBytes = 16 * 1024 * 1024;  // a longer body fails the request
    // A transfer slower than this many bytes a second for lowSpeedTimeMs fails (0: no limit),
    // so a server that stalls after its headers does not hold the request until the total
    // time-out.
    long lowSpeedBytesPerSecond = 0;
    long lowSpeedTimeMs = 0;
};

struct HttpResponse {
    long status = 0;
    std::string url;  // the address finally answered, after redirects
    std::vector<std::uint8_t> body;
    std::string text() const { return std::string(body.begin(), body.end()); }
};

using HttpDone = std::function<void(const HttpResponse&)>;
using HttpFailed = std::function<void(const std::string& error)>;

// True for an absolute http or https address.
bool isHttpUrl(std::string_view url);

// HTTP GET downloads on libcurl's multi interface, driven from the event loop (the input
// phase of every frame while a request is under way); no threads of its own. Only http
// and https are spoken, also across redirects (at most 3); certificates are checked.
// Exactly one of the two callbacks runs for each request, on the event thread, unless the
// request is cancelled first. A status other than 2xx is a failure ("HTTP 404").
class Http {
  public:
    using RequestId = int;

    static Http& instance();
    ~Http();

    RequestId get(std::string url, HttpDone done, HttpFailed failed, HttpOptions options = {});
    // Stops a request; neither callback runs. Unknown ids are ignored.
    void cancel(RequestId id);
    void cancelAll();
    // Cancels everything and leaves the frame loop (a restart of the program in one process).
    void reset();
    std::size_t active() const { return requests_.size(); }

    // Moves every transfer on and delivers the callbacks of those that ended.
    void poll();
    // Blocks until some transfer has something to do or `ms` have passed (tests, idle waits).
    void waitForActivity(int ms);

  private:
    struct Request;
    Http();
    void ensurePolled();
    void fail(RequestId id, std::string error);

    void* multi_ = nullptr;
    std::map<RequestId, std::unique_ptr<Request>> requests_;
    RequestId nextId_ = 1;
    int frameWork_ = 0;
};

}  // namespace net
