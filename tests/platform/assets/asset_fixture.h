#pragma once
// A temporary application folder and private storage folder, files written into them, and
// frames run until a load has ended.
#include <turbojpeg.h>

#include <functional>
#include <string>

#include "platform/assets/load_pump.h"
#include "platform/core/frame_loop.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "platform/host/runtime.h"
#include "tests/platform/files/test_support.h"

namespace testsupport {

inline core::Image pattern(int w, int h, int seed) {
    core::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7 + seed);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
            p[3] = 255;
        }
    }
    return img;
}

inline std::vector<std::uint8_t> encodeJpeg(const core::Image& img) {
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, img.rgba.data(), img.width, 0, img.height, TJPF_RGBA, &out, &size, TJSAMP_444,
                95, 0);
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

class AssetFolders {
  public:
    TempFolder temp;  // first: the folders below live in it
    LogRecorder log;

    AssetFolders() {
        host::Options options;
        options.appDir = temp.path() / "app";
        options.storageDir = temp.path() / "storage";
        options.headless = true;
        host::Runtime::instance().configure(options);
        core::FrameLoop::instance().clear();
    }
    ~AssetFolders() { core::FrameLoop::instance().clear(); }

    files::Folder app{temp.path() / "app", true};  // writable here: the test fills it
    files::Folder storage{temp.path() / "storage", true};

    void png(const std::string& name, int w, int h, int seed = 0) {
        app.writeBytes(name, core::encodePng(pattern(w, h, seed)));
    }

    // Runs frames until `done` holds; false when it never did within the bound.
    static bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            assets::waitForLoadActivity(5);
            core::FrameLoop::instance().runFrame();
        }
        return done();
    }
    static void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            assets::waitForLoadActivity(2);
            core::FrameLoop::instance().runFrame();
        }
    }
};

}  // namespace testsupport
