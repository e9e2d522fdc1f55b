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
    pugi::xml_document doc;
    if (!doc.load_string(content.c_str())) {
        App::Log(std::string("The options file does not parse; the options have been saved anew"));
        Save();
        return;
    }
    pugi::xml_node root = doc.document_element();
    if (pugi::xml_node v = root.child("moreAppsVersion"))
        moreAppsVersion = wholeNumber(v.text().as_double());
    if (root.child("Version").text().as_int() != Version) {
        App::Log("The options file's version does not match the format version (" +
                 std::to_string(Version) + "); the options have been saved");
        Save();
    }
}
