/*
 * Turns a load address into bytes and runs the caller's decoder on them in the worker pool.
 * resolveAddress sorts an address into URL or file path; Fetch::start then reads a file on a
 * worker, or downloads first and submits only the decode. Both routes write error before raising
 * ready, the flag that readyOnThisFrame polls.
 */
#include "platform/assets/fetch.h"

#include <cctype>
#include <chrono>

#include "platform/assets/worker_pool.h"
#include "platform/core/log.h"
#include "platform/files/folder.h"
#include "platform/files/names.h"
#include "platform/host/runtime.h"

namespace assets {

std::optional<Address> resolveAddress(std::string_view address) {
    Address a;
    a.text = std::string(address);
    if (net::isHttpUrl(address)) {
        a.kind = Address::Kind::Http;
        a.url = a.text;
        return a;
    }
    std::string_view name = address;
    files::Folder folder = files::Folder::app();
    if (address.substr(0, kStoragePrefix.size()) == kStoragePrefix) {
        name = address.substr(kStoragePrefix.size());
        a.kind = Address::Kind::StorageFile;
        folder = files::Folder::storage();
    }
    // Checked with the storage prefix already stripped and before the join below, because an
    // absolute right-hand side would make the path operator drop the root.
    std::string why = files::refusalReason(name);
    if (!why.empty()) {
        core::Log::error("assets: refused the address '" + a.text + "': " + why);
        return std::nullopt;
    }
    a.path = folder.root() / std::string(name);
    return a;
}

namespace {

// The address's file name: its last path segment, without an HTTP query or fragment.
std::string_view fileNameOfAddress(std::string_view address) {
    std::string_view s = address;
    // The query goes before the slash search, as it may hold slashes itself: "a/b.png?v=c/d" gives
    // "b.png", not "d". File names keep their '?' and '#'.
    if (net::isHttpUrl(s)) s = s.substr(0, s.find_first_of("?#"));
    std::size_t slash = s.find_last_of('/');
    if (slash != std::string_view::npos) s = s.substr(slash + 1);
    return s;
}

}  // namespace

std::string nameOfAddress(std::string_view address) {
    std::string_view s = fileNameOfAddress(address);
    std::size_t dot = s.find_last_of('.');
    // Only the last dot counts, so "a.b.png" gives "a.b"; a leading dot is part of the name, so
    // ".png" stays whole and has no extension.
    if (dot != std::string_view::npos && dot > 0) s = s.substr(0, dot);
    return std::string(s);
}

std::string extensionOfAddress(std::string_view address) {
    std::string_view s = fileNameOfAddress(address);
    std::size_t dot = s.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return "";
    std::string ext(s.substr(dot));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::shared_ptr<Fetch> Fetch::start(const Address& address, Decode decode,
                                    const net::HttpOptions& options) {
    auto fetch = std::make_shared<Fetch>();
    auto runDecode = [fetch,
                      decode = std::move(decode)](std::vector<std::uint8_t>&& bytes) mutable {
        // A cancelled fetch skips the decode yet still becomes ready, so a waiting reader is
        // released. The release store pairs with the acquire load in readyOnThisFrame, which makes
        // error and the decoder's writes visible there.
        if (!fetch->cancelled) fetch->error = decode(std::move(bytes));
        fetch->ready.store(true, std::memory_order_release);
    };
    if (address.kind == Address::Kind::Http) {
        std::weak_ptr<Fetch> weak = fetch;
        fetch->request = net::Http::instance().get(
            address.url,
            [weak, runDecode](const net::HttpResponse& response) mutable {
                auto f = weak.lock();
                if (!f) return;
                // Zero means no download is in transit: cancel() then has nothing to stop, and a
                // headless readyOnThisFrame treats the remaining decode like local work.
                f->request = 0;
                WorkerPool::instance().submit(
                    [runDecode, body = response.body]() mutable { runDecode(std::move(body)); });
            },
            [weak](const std::string& error) {
                auto f = weak.lock();
                if (!f) return;
                f->request = 0;
                f->error = error;
                f->ready.store(true, std::memory_order_release);
            },
            options);
        return fetch;
    }
    WorkerPool::instance().submit([path = address.path, runDecode, fetch]() mutable {
        std::string why;
        auto bytes = files::readFileBytes(path, &why);
        if (!bytes) {
            fetch->error = why;
            fetch->ready.store(true, std::memory_order_release);
            return;
        }
        runDecode(std::move(*bytes));
    });
    return fetch;
}

// The flag is tested just before decoding, so a queued file is still read but not decoded.
void Fetch::cancel() {
    cancelled = true;
    if (request) net::Http::instance().cancel(request);
    request = 0;
}

bool loadsFollowVirtualTime() {
    return host::Runtime::instance().headless();
}

bool Fetch::readyOnThisFrame() {
    if (ready.load(std::memory_order_acquire)) return true;
    if (request != 0 || !loadsFollowVirtualTime()) return false;
    // A local file's decode is short; the deadline only guards against a stuck worker. A job
    // marks its fetch ready before it ends, so an idle pool means nothing more will come.
    WorkerPool& pool = WorkerPool::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        pool.waitForProgress(10);
        if (ready.load(std::memory_order_acquire)) return true;
        // Read again because the job may have finished between the check above and idle().
        if (pool.idle()) return ready.load(std::memory_order_acquire);
    }
    core::Log::error("assets: a local file took over a minute to decode; no longer waiting");
    return false;
}

}  // namespace assets
