#include "tests/support/display_query.h"

namespace testsupport {

std::optional<DisplayNode> findDisplayNode(std::string_view /*namePath*/) {
    // The display tree does not exist yet; see display_query.h.
    return std::nullopt;
}

}  // namespace testsupport
