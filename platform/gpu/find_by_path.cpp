/*
 * Splits a slash-separated path into names and follows them down the display tree, one child
 * lookup per name, giving null as soon as a step fails.
 */
#include "platform/gpu/find_by_path.h"

#include <string>
#include <vector>

#include "platform/gpu/container.h"

namespace gpu {
namespace {

std::shared_ptr<DisplayObject> walk(std::shared_ptr<DisplayObject> node,
                                    const std::vector<std::string_view>& parts, std::size_t i) {
    for (; node && i < parts.size(); ++i) {
        auto* c = dynamic_cast<DisplayObjectContainer*>(node.get());
        node = c ? c->getChildByName(parts[i]) : nullptr;
    }
    return node;
}

}  // namespace

std::shared_ptr<DisplayObject> findByPath(const std::shared_ptr<DisplayObject>& from,
                                          std::string_view path) {
    if (!from) return nullptr;
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are dropped, so "/menu//playButton/" equals "menu/playButton".
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (parts.empty()) return from;
    // The first part is tried as `from`'s own name; if the rest is not found that way, the whole
    // path is tried again from its children, which may bear the same name.
    if (parts.front() == from->name()) {
        if (auto found = walk(from, parts, 1)) return found;
    }
    return walk(from, parts, 0);
}

}  // namespace gpu
