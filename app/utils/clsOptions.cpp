/*
 * Keeps the cached list's version in a small XML file, with the static moreAppsVersion as the
 * state Load and Save share. Load passes the text to parse, which leaves the statics alone, and
 * calls Save when the text is empty, does not parse or carries another format version.
 */
#include "utils/clsOptions.h"

#include <pugixml.hpp>

#include "common/App.h"
#include "common/Utils.h"
#include "common/WholeNumber.h"

std::string clsOptions::text(int listVersion) {
    return "<Options>\t<Version>" + std::to_string(Version) + "</Version>\n\t<moreAppsVersion>" +
           std::to_string(listVersion) + "</moreAppsVersion>\n</Options>\n";
}

void clsOptions::Save() {
    Utils::saveStringFile(text(moreAppsVersion), Filename);
}

void clsOptions::Load() {
    std::string content = Utils::loadStringFile(Filename);
    if (content.empty()) {
        Save();
        firstRun = true;
        return;
    }
    std::optional<Parsed> parsed = parse(content);
    if (!parsed) {
        App::Log(std::string("The options file does not parse; the options have been saved anew"));
        Save();
        return;
    }
    // Taken over before the version check, so that the Save below writes the number just read and
    // not the one from memory.
    if (parsed->moreAppsVersion) moreAppsVersion = *parsed->moreAppsVersion;
    if (!parsed->versionMatches) {
        App::Log("The options file's version does not match the format version (" +
                 std::to_string(Version) + "); the options have been saved");
        Save();
    }
}

std::optional<clsOptions::Parsed> clsOptions::parse(std::string_view content) {
    pugi::xml_document doc;
    if (!doc.load_buffer(content.data(), content.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    Parsed parsed;
    if (pugi::xml_node v = root.child("moreAppsVersion"))
        parsed.moreAppsVersion = wholeNumber(v.text().as_double());
    // A missing Version element reads as 0, which does not match and leads to a new save.
    parsed.versionMatches = root.child("Version").text().as_int() == Version;
    return parsed;
}
