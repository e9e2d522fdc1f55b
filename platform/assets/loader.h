#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"
#include "platform/net/http.h"

namespace assets {

struct Fetch;

enum class LoadKind { Picture, Xml, Bytes };

// One load of a batch and, once it has ended, what it brought.
struct LoadItem {
    LoadKind kind = LoadKind::Bytes;
    std::string address;
    std::string name;  // the given name, else the file name without extension
    bool done = false;
    bool failed = false;
    std::string error;
    std::shared_ptr<core::Image> picture;
    std::shared_ptr<pugi::xml_document> xml;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
};

// A batch of loads: pictures, XML documents and raw bytes from the application folder,
// from private storage ("app-storage:/name") or over http/https. Reading and decoding run on
// worker threads; every callback runs on the event thread, items in the order they were
// added. An item that fails reports its error and the batch goes on; the batch's
// completion comes once every item has ended, whether or not some failed.
// A running batch keeps itself alive until it completes or is cancelled.
class LoadBatch : public std::enable_shared_from_this<LoadBatch> {
  public:
    using PictureDelivery = std::function<void(std::shared_ptr<core::Image>)>;
    using ItemCallback = std::function<void(const LoadItem&)>;

    static std::shared_ptr<LoadBatch> create(std::string name = {});
    ~LoadBatch();
    LoadBatch(const LoadBatch&) = delete;
    LoadBatch& operator=(const LoadBatch&) = delete;

    const std::string& name() const { return name_; }

    // Adding to a running batch loads the new item too; adding after completion needs start().
    void addPicture(std::string address, std::string name = {}, PictureDelivery deliver = {});
    void addXml(std::string address, std::string name = {});
    void addBytes(std::string address, std::string name = {});

    ItemCallback onItemComplete;
    ItemCallback onItemError;
    std::function<void()> onComplete;

    // Starts every item not yet loaded. A batch without items completes on the next frame.
    void start();
    // Stops the loads under way; no callback runs afterwards. What has arrived stays.
    void cancel();
    // Cancels and drops every item and what it brought.
    void dispose();

    bool running() const { return pumpId_ != 0; }
    bool complete() const;
    const std::vector<LoadItem>& items() const { return items_; }
    // The last item of that name, or nullptr.
    const LoadItem* item(std::string_view name) const;
    std::shared_ptr<core::Image> picture(std::string_view name) const;
    std::shared_ptr<pugi::xml_document> xml(std::string_view name) const;
    std::shared_ptr<std::vector<std::uint8_t>> bytes(std::string_view name) const;

    // The XML document of the newest live load of that name (a batch of that name or an item
    // of that name), or nullptr: single XML loads are found again this way.
    static std::shared_ptr<pugi::xml_document> findXml(std::string_view name);

    // One XML load by itself, registered under `name`.
    static std::shared_ptr<LoadBatch> loadXml(
        std::string address, std::string name,
        std::function<void(std::shared_ptr<pugi::xml_document>)> done,
        std::function<void(const std::string&)> failed = {});

    net::HttpOptions httpOptions;

  private:
    explicit LoadBatch(std::string name);
    struct Pending;
    void add(LoadKind kind, std::string address, std::string name, PictureDelivery deliver);
    bool step();
    void stopPump();

    std::string name_;
    std::vector<LoadItem> items_;
    std::vector<std::shared_ptr<Pending>> pending_;  // parallel to items_
    std::size_t delivered_ = 0;
    int pumpId_ = 0;
    bool completionDue_ = false;
    std::shared_ptr<LoadBatch> self_;  // set while running
};

}  // namespace assets
