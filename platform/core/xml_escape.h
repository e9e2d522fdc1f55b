#pragma once
#include <string>
#include <string_view>

namespace core {

// Appends `text` with each character listed in `special` replaced by its reference:
// & &amp;  < &lt;  > &gt;  " &quot;  ' &apos;  newline &#xA;  carriage return &#xD;
// tab &#x9;. Characters of `special` without a reference here are copied unchanged.
void appendXmlEscaped(std::string& out, std::string_view text, std::string_view special);

// The five characters that may never appear raw in XML text or a quoted attribute value.
inline constexpr std::string_view kXmlMarkup = "&<>\"'";

// `text` with &, <, >, " and ' escaped: safe in element text and in either kind of quotes.
std::string xmlEscape(std::string_view text);

}  // namespace core
