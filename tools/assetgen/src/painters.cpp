#include "tools/assetgen/src/painters.h"

#include <map>
#include <stdexcept>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen {
namespace {

using PainterFn = void (*)(Canvas&, const PaintJob&);

const std::map<std::string, PainterFn>& painters() {
    static const std::map<std::string, PainterFn> table = {
        {"button", art::button},
        {"card", art::card},
        {"label", art::label},
        {"scene", art::scene},
        {"settings_frame", art::settingsFrame},
        {"knob", art::knob},
        {"panel", art::panel},
        {"tab", art::tab},
        {"star_frame", art::starFrame},
        {"shine_frame", art::shineFrame},
        {"help_page", art::helpPage},
        {"credits_page", art::creditsPage},
        {"progress_frame", art::progressFrame},
        {"progress_bar", art::progressBar},
        {"sparkle", art::sparkle},
        {"placeholder", art::placeholder},
        {"sign", art::sign},
        {"coloring_loading", art::coloringLoading},
        {"splash_film", art::splashFilm},
    };
    return table;
}

}  // namespace

void paint(Canvas& canvas, const PaintJob& job) {
    const std::string name = job.draw.value("painter", std::string());
    auto it = painters().find(name);
    if (it == painters().end())
        throw std::runtime_error(job.name + ": unknown painter \"" + name + "\"");
    it->second(canvas, job);
}

core::Image paintImage(int width, int height, const PaintJob& job) {
    Canvas canvas(width, height);
    paint(canvas, job);
    return canvas.toImage();
}

std::vector<std::string> painterNames() {
    std::vector<std::string> out;
    for (const auto& [k, v] : painters()) out.push_back(k);
    return out;
}

}  // namespace assetgen
