/*
 * Finds one object in the GPU display tree by its name path and copies its state into a plain
 * struct, a snapshot that later frames do not update.
 */
#include "tests/support/display_query.h"

#include "platform/gpu/display_layer.h"
#include "platform/gpu/find_by_path.h"

namespace testsupport {

std::optional<DisplayNode> findDisplayNode(std::string_view namePath) {
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    if (layer == nullptr || !layer->stage()) return std::nullopt;
    std::shared_ptr<gpu::DisplayObject> stage = layer->stage();
    std::shared_ptr<gpu::DisplayObject> found = gpu::findByPath(stage, namePath);
    if (!found) return std::nullopt;

    DisplayNode node;
    node.name = found->name();
    gpu::Rect bounds = found->getBounds(stage.get());
    node.x = bounds.x;
    node.y = bounds.y;
    node.width = bounds.width;
    node.height = bounds.height;
    node.visible = true;
    node.touchable = true;
    node.alpha = 1;
    // Folds in the object and each ancestor up to the root: alpha 0.5 under a parent of 0.5 gives
    // 0.25, and one hidden ancestor makes the result not visible.
    for (const gpu::DisplayObject* o = found.get(); o != nullptr; o = o->parent()) {
        node.visible = node.visible && o->visible();
        node.touchable = node.touchable && o->touchable();
        node.alpha *= o->alpha();
    }
    return node;
}

}  // namespace testsupport
