/*
 * Carries out sheet loads with the runtime's load batches. Each request builds its own batch and
 * hands it back wrapped in a Load, so cancelling one leaves the others running. The caller has to
 * keep that handle for as long as it wants the result.
 */
#include "scenes/ColoringBook/SheetLoader.h"

#include "platform/assets/loader.h"

namespace {

class BatchLoad : public SheetLoader::Load {
  public:
    explicit BatchLoad(std::shared_ptr<assets::LoadBatch> batch) : batch_(std::move(batch)) {}
    // Dropping the last reference to the handle cancels the load; cancelling twice is harmless, as
    // batch_ is null after the first time.
    ~BatchLoad() override { cancel(); }
    void cancel() override {
        if (batch_) batch_->dispose();
        batch_.reset();
    }

  private:
    std::shared_ptr<assets::LoadBatch> batch_;
};

class QueueLoader : public SheetLoader {
  public:
    std::shared_ptr<Load> loadPictures(std::vector<std::string> addresses, PictureDelivery deliver,
                                       std::function<void()> complete) override {
        auto batch = assets::LoadBatch::create();
        // Each callback captures its own index, so pictures may arrive in any order.
        for (std::size_t i = 0; i < addresses.size(); ++i)
            batch->addPicture(addresses[i], {}, [deliver, i](std::shared_ptr<core::Image> image) {
                if (deliver) deliver(i, std::move(image));
            });
        batch->onComplete = std::move(complete);
        batch->start();
        return std::make_shared<BatchLoad>(std::move(batch));
    }

    std::shared_ptr<Load> loadXml(std::string address, std::string name, XmlDone done) override {
        auto batch = assets::LoadBatch::loadXml(
            std::move(address), std::move(name),
            [done](std::shared_ptr<pugi::xml_document> document) {
                if (done) done(std::move(document));
            },
            [done](const std::string&) {
                // Failure comes through the same callback as success, with a null document.
                if (done) done(nullptr);
            });
        return std::make_shared<BatchLoad>(std::move(batch));
    }
};

}  // namespace

std::shared_ptr<SheetLoader> SheetLoader::queue() {
    return std::make_shared<QueueLoader>();
}
