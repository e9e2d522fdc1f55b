#pragma once
// The six coloring pages built into the program, registered as vector art classes
// "Wyrmfall_Page_1" to "Wyrmfall_Page_6" the first time each is asked for (reading a page's
// groups costs a little, so only pages that are opened pay it).
namespace Coloring_Pages {

constexpr int kPageCount = 6;

// Registers the built-in page's class unless it is registered already; nothing for a page
// number that has no built-in art.
void Register(int page);

}  // namespace Coloring_Pages
