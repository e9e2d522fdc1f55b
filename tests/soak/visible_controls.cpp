/*
 * Walks the live GPU and classic display trees and turns them into flat lists that a random tester
 * can aim at and report on. The control list starts from the shown part of the stage, then
 * descends both trees, drops branches that cannot be touched and brings each rectangle into stage
 * units. The place list reads the GPU tree alone: it finds the active scene and builds names from
 * it. Nothing is cached here, so a result describes only the moment of the call.
 */
#include "tests/soak/visible_controls.h"

#include <algorithm>
#include <memory>

#include "Zentrova.h"
#include "platform/classic/simple_button.h"
#include "platform/classic/stage.h"
#include "platform/gpu/button.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"

namespace soak {
namespace {

// Strict comparisons leave out a control that merely touches an edge: with left at 171, one at x
// 100 and 71 wide ends at 171 and is dropped, while 72 wide is kept. The size test is needed
// because an empty rectangle inside the area would pass the other four.
bool overlaps(const Control& c, const ShownArea& area) {
    return c.width > 0 && c.height > 0 && c.x < area.right && c.x + c.width > area.left &&
           c.y < area.bottom && c.y + c.height > area.top;
}

void collectGpu(const std::shared_ptr<gpu::DisplayObject>& object, const gpu::DisplayObject* stage,
                const ShownArea& area, std::vector<Control>& out) {
    // Returning here skips the children as well, since a hidden or untouchable parent takes its
    // whole branch with it.
    if (!object->visible() || !object->touchable() || object->alpha() <= 0) return;
    auto* button = dynamic_cast<gpu::Button*>(object.get());
    // A disabled button still counts when it has a touch listener of its own. The walk goes on
    // below a match, so a listening container and the buttons inside it can both be listed.
    if ((button != nullptr && button->enabled()) || object->hasEventListener("touch")) {
        core::Rect b = object->getBounds(stage);
        Control c{object->name(), b.x, b.y, b.width, b.height};
        if (overlaps(c, area)) out.push_back(std::move(c));
    }
    if (auto* container = dynamic_cast<gpu::DisplayObjectContainer*>(object.get())) {
        for (const auto& child : container->children()) collectGpu(child, stage, area, out);
    }
}

void collectClassic(const classic::DisplayObjectPtr& object, const classic::Stage& stage,
                    const core::Viewport& viewport, const ShownArea& area,
                    std::vector<Control>& out) {
    // Alpha plays no part here, unlike in the GPU walk.
    if (!object->visible() || !object->mouseEnabled()) return;
    bool control = dynamic_cast<classic::SimpleButton*>(object.get()) != nullptr ||
                   object->hasEventListener("mouseDown") || object->hasEventListener("click");
    if (control) {
        core::Rect b = object->getBounds(&stage);
        Control c{object->name(), b.x, b.y, b.width, b.height};
        // Positions go through the viewport's mapping, but sizes are only divided by the scale,
        // because an offset must not shift a width: at scale 2, 100 pixels become 50 units.
        if (!stage.overlay()) {
            // The native stage counts in device pixels.
            c = Control{object->name(), viewport.toStageX(b.x), viewport.toStageY(b.y),
                        b.width / viewport.scale(), b.height / viewport.scale()};
        }
        if (overlaps(c, area)) out.push_back(std::move(c));
    }
    if (auto* container = dynamic_cast<classic::DisplayObjectContainer*>(object.get())) {
        for (const auto& child : container->children())
            collectClassic(child, stage, viewport, area, out);
    }
}

core::Viewport gpuViewport() {
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    return layer != nullptr ? layer->viewport() : core::Viewport{};
}

// Looks for a "sceneContainer" exactly two levels below the stage and takes its last child. An
// empty one does not end the search; the next root is tried.
std::shared_ptr<gpu::DisplayObject> activeScene() {
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    if (layer == nullptr || !layer->stage()) return nullptr;
    auto stage = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(layer->stage());
    if (!stage) return nullptr;
    for (const auto& root : stage->children()) {
        auto rootContainer = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(root);
        if (!rootContainer) continue;
        for (const auto& child : rootContainer->children()) {
            if (child->name() != "sceneContainer") continue;
            auto scenes = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(child);
            if (scenes && scenes->numChildren() > 0) return scenes->children().back();
        }
    }
    return nullptr;
}

}  // namespace

ShownArea shownArea() {
    const host::Runtime& runtime = host::Runtime::instance();
    const core::Viewport viewport = gpuViewport();
    ShownArea area;
    // The screen's edges are mapped back to stage units and clamped to the stage, so on a screen
    // wider than the stage a left edge of -100 becomes 0.
    area.left = std::max(0.0, viewport.toStageX(0));
    area.top = std::max(0.0, viewport.toStageY(0));
    area.right = std::min(double(Zentrova::STAGE_WIDTH), viewport.toStageX(runtime.outputWidth()));
    area.bottom =
        std::min(double(Zentrova::STAGE_HEIGHT), viewport.toStageY(runtime.outputHeight()));
    return area;
}

std::vector<Control> visibleControls() {
    std::vector<Control> out;
    const ShownArea area = shownArea();
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    if (layer != nullptr && layer->stage())
        collectGpu(layer->stage(), layer->stage().get(), area, out);

    classic::Layer& classicLayer = classic::Layer::instance();
    const core::Viewport viewport = gpuViewport();
    for (const auto& stage : {classicLayer.nativeStagePtr(), classicLayer.overlayPtr()}) {
        if (!stage) continue;
        // Starts at the stage's children, so the stage's own visible and mouseEnabled flags are
        // not consulted.
        for (const auto& child : stage->children())
            collectClassic(child, *stage, viewport, area, out);
    }
    return out;
}

std::vector<std::string> currentPlaces() {
    std::vector<std::string> places;
    std::shared_ptr<gpu::DisplayObject> scene = activeScene();
    if (!scene) return places;
    // The placeholder keeps the first entry non-empty, and panels of a nameless scene get it as
    // their prefix.
    const std::string sceneName = scene->name().empty() ? "(unnamed scene)" : scene->name();
    places.push_back(sceneName);
    // Panels sit on the scene or on its "sceneRoot" layer.
    auto addPanels = [&](const std::shared_ptr<gpu::DisplayObject>& parent) {
        auto container = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(parent);
        if (!container) return;
        for (const auto& child : container->children()) {
            // The layer itself is no panel; its children are added by the second pass below, under
            // the same scene prefix.
            if (child->name() == "sceneRoot") continue;
            if (child->visible() && child->alpha() > 0 && !child->name().empty())
                places.push_back(sceneName + "/" + child->name());
        }
    };
    addPanels(scene);
    if (auto container = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(scene)) {
        for (const auto& child : container->children())
            if (child->name() == "sceneRoot" && child->visible()) addPanels(child);
    }
    return places;
}

}  // namespace soak
