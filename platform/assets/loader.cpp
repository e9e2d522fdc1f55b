/*
 * Loads batches of files off the event thread and hands the results back in a fixed order. A batch
 * collects items, and start() registers step() with the LoadPump. On each frame step() first opens
 * fetches, whose worker callback decodes into a Pending record, then moves ended results from
 * Pending into the public LoadItem and fires the callbacks. items_ and pending_ share their
 * indices, and delivered_ splits both into what has ended and what has not. While it runs, a batch
 * holds itself through self_, so stopping it must clear pumpId_ before self_.
 */
#include "platform/assets/loader.h"

#include <algorithm>
#include <map>

#include "platform/assets/fetch.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/picture_codec.h"
#include "platform/assets/xml.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"

namespace assets {
namespace {

// Counted inside one step() for one batch, so two running batches can have twelve downloads open
// between them.
constexpr std::size_t kMaxDownloadsAtOnce = 6;

// Every batch alive, oldest first, for lookups by name.
std::vector<std::weak_ptr<LoadBatch>>& liveBatches() {
    // Allocated and not freed, so the list can still be used while other statics are destroyed at
    // exit.
    static auto* batches = new std::vector<std::weak_ptr<LoadBatch>>;
    static const int resetId = core::ResetRegistry::add("assets loader", [] {
        auto all = *batches;
        for (auto& weak : all) {
            if (auto batch = weak.lock()) batch->cancel();
        }
    });
    (void)resetId;
    return *batches;
}

}  // namespace

// The working side of an item. A worker fills in the results and step() moves them out, so a
// worker does not write to the public LoadItem.
struct LoadBatch::Pending {
    // Empty until step() resolves it, and still empty afterwards when the address was refused.
    std::optional<Address> address;
    PictureDelivery deliver;
    std::shared_ptr<Fetch> fetch;
    bool started = false;
    // Filled on a worker thread before the fetch is ready.
    std::shared_ptr<core::Image> picture;
    std::shared_ptr<pugi::xml_document> xml;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
};

// Appends at the end, which findXml() relies on to search newest first. Dropping expired entries
// here keeps the list from growing with each batch ever made.
std::shared_ptr<LoadBatch> LoadBatch::create(std::string name) {
    std::shared_ptr<LoadBatch> batch(new LoadBatch(std::move(name)));
    auto& live = liveBatches();
    std::erase_if(live, [](const auto& w) { return w.expired(); });
    live.push_back(batch);
    return batch;
}

LoadBatch::LoadBatch(std::string name) : name_(std::move(name)) {}

// A worker still decoding holds its own reference to the Pending record, so it does not write into
// freed memory once the batch is gone.
LoadBatch::~LoadBatch() {
    for (auto& p : pending_) {
        if (p->fetch) p->fetch->cancel();
    }
    if (pumpId_) LoadPump::instance().remove(pumpId_);
}

void LoadBatch::addPicture(std::string address, std::string name, PictureDelivery deliver) {
    add(LoadKind::Picture, std::move(address), std::move(name), std::move(deliver));
}
void LoadBatch::addXml(std::string address, std::string name) {
    add(LoadKind::Xml, std::move(address), std::move(name), {});
}
void LoadBatch::addBytes(std::string address, std::string name) {
    add(LoadKind::Bytes, std::move(address), std::move(name), {});
}

void LoadBatch::add(LoadKind kind, std::string address, std::string name, PictureDelivery deliver) {
    LoadItem item;
    item.kind = kind;
    // The name must be derived before address is moved from below.
    item.name = name.empty() ? nameOfAddress(address) : std::move(name);
    item.address = std::move(address);
    auto pending = std::make_shared<Pending>();
    pending->deliver = std::move(deliver);
    items_.push_back(std::move(item));
    pending_.push_back(std::move(pending));
}

// The pump gets a weak pointer, leaving self_ as the batch's one hold on itself. Starting again
// after completion with nothing new fires onComplete once more when the pump next runs.
void LoadBatch::start() {
    if (running()) return;
    self_ = shared_from_this();
    completionDue_ = true;
    std::weak_ptr<LoadBatch> weak = self_;
    pumpId_ = LoadPump::instance().add([weak] {
        auto batch = weak.lock();
        return batch && batch->step();
    });
}

bool LoadBatch::complete() const {
    return delivered_ == items_.size() && !running();
}

void LoadBatch::stopPump() {
    if (pumpId_) LoadPump::instance().remove(pumpId_);
    pumpId_ = 0;
}

void LoadBatch::cancel() {
    for (auto& p : pending_) {
        // A fetch that is ready keeps its record, so the next start() delivers it without loading
        // again.
        if (p->fetch && !p->fetch->ready) {
            p->fetch->cancel();
            // A worker may still be writing into the old record: a new start gets a fresh one.
            auto fresh = std::make_shared<Pending>();
            fresh->deliver = std::move(p->deliver);
            p = std::move(fresh);
        }
    }
    completionDue_ = false;
    stopPump();
    self_.reset();  // may destroy this batch: nothing may follow
}

void LoadBatch::dispose() {
    auto keep = shared_from_this();
    cancel();
    items_.clear();
    pending_.clear();
    delivered_ = 0;
}

bool LoadBatch::step() {
    auto keep = shared_from_this();  // a callback may drop the last handle
    // Start what has not started, downloads a few at a time.
    std::size_t downloading = 0;
    for (std::size_t i = delivered_; i < items_.size(); ++i) {
        auto& p = *pending_[i];
        if (p.started) {
            if (p.address && p.address->kind == Address::Kind::Http && p.fetch && !p.fetch->ready)
                ++downloading;
            continue;
        }
        LoadItem& item = items_[i];
        if (!p.address) p.address = resolveAddress(item.address);
        if (!p.address) {
            p.started = true;
            continue;  // refused: fails on delivery
        }
        bool http = p.address->kind == Address::Kind::Http;
        // This skips rather than breaks: with six downloads open, a seventh waits while a local
        // file behind it still starts.
        if (http && downloading >= kMaxDownloadsAtOnce) continue;
        downloading += http;
        p.started = true;
        Pending* raw = &p;
        // Shares ownership of the record that raw points to, so the record outlives a cancel() or
        // the batch itself while the worker uses it.
        auto holder = pending_[i];
        LoadKind kind = item.kind;
        p.fetch = Fetch::start(
            *p.address,
            [holder, raw, kind](std::vector<std::uint8_t>&& bytes) -> std::string {
                std::string error;
                switch (kind) {
                    case LoadKind::Picture: {
                        auto image = decodePicture(bytes, &error);
                        if (!image) return error.empty() ? "cannot decode the picture" : error;
                        raw->picture = std::make_shared<core::Image>(std::move(*image));
                        return {};
                    }
                    case LoadKind::Xml: {
                        std::string text(bytes.begin(), bytes.end());
                        raw->xml = parseXml(text, &error);
                        return raw->xml ? "" : "not well-formed XML: " + error;
                    }
                    case LoadKind::Bytes:
                        raw->bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
                        return {};
                }
                return "unknown load";
            },
            httpOptions);
    }

    // Deliver, in the order the items were added, what has ended.
    const bool budgeted = loadsFollowVirtualTime();
    std::size_t deliveredThisFrame = 0;
    while (delivered_ < items_.size()) {
        // The count rises after the comparison: with a limit of 2, two passes see 0 and 1 and
        // deliver, and the third sees 2 and stops. The rest waits for the next frame.
        if (budgeted && deliveredThisFrame++ == kHeadlessFilesPerFrame) break;
        auto pending = pending_[delivered_];
        if (pending->address && (!pending->fetch || !pending->fetch->readyOnThisFrame())) break;
        std::size_t index = delivered_++;
        LoadItem& item = items_[index];
        item.done = true;
        if (!pending->address) {
            item.failed = true;
            item.error = "refused address";
        } else if (!pending->fetch->error.empty()) {
            item.failed = true;
            item.error = pending->fetch->error;
        } else {
            item.picture = std::move(pending->picture);
            item.xml = std::move(pending->xml);
            item.bytes = std::move(pending->bytes);
        }
        pending->fetch.reset();
        LoadItem copy = item;  // callbacks may add items or dispose the batch
        if (copy.failed) {
            core::Log::error("assets: cannot load '" + copy.address + "': " + copy.error);
            if (onItemError) onItemError(copy);
        } else {
            if (copy.picture && pending->deliver) pending->deliver(copy.picture);
            if (onItemComplete) onItemComplete(copy);
        }
        if (!running()) return false;  // cancelled or disposed by a callback
    }
    if (delivered_ < items_.size()) return true;
    if (completionDue_) {
        completionDue_ = false;
        pumpId_ = 0;  // the pump drops this step when it returns false
        // Copied because the callback may assign onComplete itself. By now pumpId_ is 0, so the
        // callback may call start() again; that registers a new step, and returning false drops
        // just this one.
        auto done = onComplete;
        self_.reset();
        if (done) done();
        return false;
    }
    return true;
}

// Searches from the end, so a later item hides an earlier one of the same name. The pointer leads
// into items_ and goes stale when an item is added or the batch is disposed.
const LoadItem* LoadBatch::item(std::string_view name) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

std::shared_ptr<core::Image> LoadBatch::picture(std::string_view name) const {
    auto* i = item(name);
    return i ? i->picture : nullptr;
}
std::shared_ptr<pugi::xml_document> LoadBatch::xml(std::string_view name) const {
    auto* i = item(name);
    return i ? i->xml : nullptr;
}
std::shared_ptr<std::vector<std::uint8_t>> LoadBatch::bytes(std::string_view name) const {
    auto* i = item(name);
    return i ? i->bytes : nullptr;
}

// Items without a document are passed over, so while a reload is under way an older live document
// of that name is still found.
std::shared_ptr<pugi::xml_document> LoadBatch::findXml(std::string_view name) {
    auto& live = liveBatches();
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        auto batch = it->lock();
        if (!batch) continue;
        for (auto item = batch->items_.rbegin(); item != batch->items_.rend(); ++item) {
            if (item->xml && (item->name == name || batch->name_ == name)) return item->xml;
        }
    }
    return nullptr;
}

// The caller must keep the returned handle for findXml() to see the document later: once the batch
// completes it lets go of itself.
std::shared_ptr<LoadBatch> LoadBatch::loadXml(
    std::string address, std::string name,
    std::function<void(std::shared_ptr<pugi::xml_document>)> done,
    std::function<void(const std::string&)> failed) {
    auto batch = create(name);
    batch->addXml(std::move(address), std::move(name));
    if (done) {
        batch->onItemComplete = [done](const LoadItem& item) { done(item.xml); };
    }
    if (failed) {
        batch->onItemError = [failed](const LoadItem& item) { failed(item.error); };
    }
    batch->start();
    return batch;
}

}  // namespace assets
