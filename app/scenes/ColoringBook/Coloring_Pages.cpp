/*
 * Registers a page's built-in SVG under its class name once; repeated calls and pages without art
 * change nothing, so callers check VectorArt::has afterwards.
 */
#include "scenes/ColoringBook/Coloring_Pages.h"

#include <string>

#include "builtin/builtin.h"
#include "platform/classic/vector_art.h"

namespace Coloring_Pages {

void Register(int page) {
    const std::string className = "Wyrmfall_Page_" + std::to_string(page);
    if (classic::VectorArt::has(className)) return;
    builtin::Bytes svg = builtin::coloringPage(page);
    if (!svg.empty()) classic::VectorArt::registerSvg(className, svg);
}

}  // namespace Coloring_Pages
