/*
 * Runs downloads through one curl multi handle, moved on by poll() from the frame loop. get()
 * builds a Request, files it in requests_ under a fresh id and makes sure polling is registered.
 * poll() lets curl work, takes ended requests out of the map, turns curl's result into a message
 * or a success, and only then calls back. The id stored in each easy handle leads from curl's
 * completion message back to the map entry. Polling stays registered until a poll finds the map
 * empty.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/host/version.h"

namespace net {
namespace {

constexpr int kPollRank = 50;  // in the input phase, before the loaders that wait on downloads

// Only text is folded, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isHttpUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Curl holds raw pointers to this object (write target) and to its error buffer, so it must stay
// at one address while the transfer lives. The unique_ptr in the map allows ownership to move
// without moving the object.
struct Http::Request {
    CURL* easy = nullptr;
    HttpDone done;
    HttpFailed failed;
    std::size_t maxBytes = 0;
    bool tooBig = false;
    HttpResponse response;
    char error[CURL_ERROR_SIZE] = {};

    // A handle that was added to the multi handle must be removed from it before this runs.
    ~Request() { curl_easy_cleanup(easy); }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* r = static_cast<Request*>(self);
        std::size_t n = size * count;
        // Counts the bytes actually received, after decompression, so the limit also holds when
        // the server declares no length or a smaller one. A body of exactly maxBytes passes.
        if (r->response.body.size() + n > r->maxBytes) {
            // Curl reports the abort as a mere write error; this flag lets poll() name the real
            // cause.
            r->tooBig = true;
            return 0;  // aborts the transfer
        }
        r->response.body.insert(r->response.body.end(), data, data + n);
        return n;
    }
};

Http& Http::instance() {
    static Http http;
    static const int resetId = core::ResetRegistry::add("net http", [] { http.reset(); });
    (void)resetId;
    return http;
}

// nextId_ is left alone, so an id handed out before the reset does not come to mean a later
// request.
void Http::reset() {
    cancelAll();
    if (frameWork_) core::FrameLoop::instance().remove(frameWork_);
    frameWork_ = 0;
}

Http::Http() {
    static std::once_flag once;
    // Curl's global set-up must precede its other calls and is done once per process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

Http::~Http() {
    if (frameWork_) core::FrameLoop::instance().remove(frameWork_);
    // Detach the easy handles first, free them with their requests next, and free the multi handle
    // last.
    for (auto& [id, r] : requests_) curl_multi_remove_handle(multi_, r->easy);
    requests_.clear();
    curl_multi_cleanup(multi_);
}

void Http::ensurePolled() {
    // Zero means not registered; this check keeps poll() from being added twice.
    if (frameWork_) return;
    frameWork_ = core::FrameLoop::instance().add(
        core::FramePhase::Input, [this] { poll(); }, kPollRank);
}

Http::RequestId Http::get(std::string url, HttpDone done, HttpFailed failed, HttpOptions options) {
    RequestId id = nextId_++;
    auto r = std::make_unique<Request>();
    r->done = std::move(done);
    r->failed = std::move(failed);
    r->maxBytes = options.maxBytes;
    r->response.url = url;
    r->easy = curl_easy_init();
    CURL* e = r->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (options.lowSpeedBytesPerSecond > 0 && options.lowSpeedTimeMs > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
        // Curl takes this span in whole seconds: 2500 ms becomes 2, and 400 ms would become 0,
        // which switches the check off, hence the minimum of 1.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.lowSpeedTimeMs / 1000));
    }
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, as those act on the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, std::string("Vardel2/").append(host::kVersion).c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
    bool addressOk = isHttpUrl(url);
    // Must come before fail(), which looks the request up by id. The raw handle e stays valid,
    // because only the owning pointer moves.
    requests_.emplace(id, std::move(r));
    ensurePolled();
    if (!addressOk) {
        fail(id, "refused the address '" + url + "': only http and https are fetched");
    } else if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        fail(id, "cannot start the download of '" + url + "'");
    }
    return id;
}

// Marks the request with status -1, which poll() looks for, and borrows curl's error buffer for
// the message; snprintf cuts a message that does not fit.
void Http::fail(RequestId id, std::string error) {
    // Delivered from the next poll, so that no callback ever runs inside get().
    auto& r = requests_.at(id);
    curl_easy_setopt(r->easy, CURLOPT_PRIVATE, nullptr);
    r->response.status = -1;
    std::snprintf(r->error, sizeof r->error, "%s", error.c_str());
}

// Leaves the poll registration in place even when the map becomes empty; the next poll() drops it.
void Http::cancel(RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    requests_.erase(it);
}

void Http::cancelAll() {
    for (auto& [id, r] : requests_) curl_multi_remove_handle(multi_, r->easy);
    requests_.clear();
}

// Works in two stages: ended requests are first moved from requests_ into outcomes, then the
// callbacks run. A callback may therefore call get() or cancel() without upsetting a loop over the
// map.
void Http::poll() {
    int running = 0;
    curl_multi_perform(multi_, &running);

    // Owns the request until its callback has returned, so the response passed by reference stays
    // alive that long.
    struct Outcome {
        std::unique_ptr<Request> request;
        std::string error;  // empty: success
    };
    std::vector<Outcome> outcomes;

    // Requests refused before they started.
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second->response.status == -1) {
            // Copied before the move, after which the map entry no longer points to the request.
            std::string error = it->second->error;
            outcomes.push_back({std::move(it->second), std::move(error)});
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto id = static_cast<RequestId>(reinterpret_cast<std::intptr_t>(priv));
        // Read before the handle is removed, since removal invalidates msg.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi_, msg->easy_handle);
        auto it = requests_.find(id);
        if (it == requests_.end()) continue;
        Outcome o{std::move(it->second), {}};
        requests_.erase(it);
        Request& r = *o.request;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &r.response.status);
        char* effective = nullptr;
        curl_easy_getinfo(r.easy, CURLINFO_EFFECTIVE_URL, &effective);
        // Curl owns this string and frees it with the easy handle, so it is copied.
        if (effective) r.response.url = effective;
        std::string detail = r.error[0] ? std::string(": ") + r.error : "";
        // Tested first, because a body cut off by write() also arrives with an error code. The
        // second condition covers a declared length over the limit.
        if (r.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
            o.error = "the body is larger than " + std::to_string(r.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            o.error = "timed out" + detail;
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            o.error = "refused a scheme other than http or https" + detail;
        } else if (code != CURLE_OK) {
            o.error = std::string(curl_easy_strerror(code)) + detail;
        } else if (r.response.status < 200 || r.response.status > 299) {
            o.error = "HTTP " + std::to_string(r.response.status);
        }
        outcomes.push_back(std::move(o));
    }

    // Settled before the callbacks: a get() made in one of them finds frameWork_ at 0 and
    // registers polling again.
    if (requests_.empty() && frameWork_) {
        core::FrameLoop::instance().remove(frameWork_);
        frameWork_ = 0;
    }
    for (auto& o : outcomes) {
        Request& r = *o.request;
        if (o.error.empty()) {
            if (r.done) r.done(r.response);
        } else {
            core::Log::debug("net: download of '" + r.response.url + "' failed: " + o.error);
            if (r.failed) r.failed(o.error);
        }
    }
}

// Only waits; poll() must follow to move the transfers on. Without any transfer it still sleeps
// for the given time.
void Http::waitForActivity(int ms) {
    curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
}

}  // namespace net
