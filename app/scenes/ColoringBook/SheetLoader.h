#pragma once
// The loads a picture-sheet manager makes: its sheet pictures as one batch, and each atlas
// file on its own. Behind an interface so that tests can hold a load back.
#include <cstddef>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/core/image.h"

class SheetLoader {
  public:
    // A load under way. After cancel() none of its callbacks runs.
    class Load {
      public:
        virtual ~Load() = default;
        virtual void cancel() = 0;
    };
    using PictureDelivery = std::function<void(std::size_t index, std::shared_ptr<core::Image>)>;
    using XmlDone = std::function<void(std::shared_ptr<pugi::xml_document>)>;

    virtual ~SheetLoader() = default;

    // Loads the pictures (application-folder addresses); each one that arrives is delivered
    // with its index; `complete` runs once every one has ended, loaded or failed, always on a
    // later turn of the event loop.
    virtual std::shared_ptr<Load> loadPictures(std::vector<std::string> addresses,
                                               PictureDelivery deliver,
                                               std::function<void()> complete) = 0;
    // Loads one XML document; `done` gets it, or nullptr when it is missing or not
    // well-formed, on a later turn of the event loop.
    virtual std::shared_ptr<Load> loadXml(std::string address, std::string name, XmlDone done) = 0;

    // The loader queue of the runtime.
    static std::shared_ptr<SheetLoader> queue();
};
