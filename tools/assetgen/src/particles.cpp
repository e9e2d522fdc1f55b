/*
 * Builds the XML text of a particle emitter from a texture name and a JSON object, writing one
 * element per field and throwing on a field that is neither a number nor an object.
 */
#include "tools/assetgen/src/particles.h"

#include <sstream>
#include <stdexcept>

#include "tools/assetgen/src/util.h"

namespace assetgen {
namespace {

// Integers keep every digit, while other numbers get six significant digits, so 0.1234567 is
// written as 0.123457 and 2.0 as 2.
std::string number(const nlohmann::json& v) {
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    std::ostringstream out;
    out.precision(6);
    out << v.get<double>();
    return out.str();
}

}  // namespace

std::string pexXml(const std::string& textureFile, const nlohmann::json& emitter) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particleEmitterConfig>\n";
    out << "  <texture name=\"" << xmlEscape(textureFile) << "\"/>\n";
    for (auto it = emitter.begin(); it != emitter.end(); ++it) {
        out << "  <" << it.key();
        if (it->is_number()) {
            out << " value=\"" << number(*it) << "\"";
        } else if (it->is_object()) {
            // The fixed order replaces the alphabetical one the JSON object would give. Keys
            // outside this list are not written.
            static const char* order[] = {"x", "y", "red", "green", "blue", "alpha"};
            for (const char* k : order)
                if (it->contains(k)) out << " " << k << "=\"" << number((*it)[k]) << "\"";
        } else {
            throw std::runtime_error("emitter field " + it.key() +
                                     " must be a number or an object");
        }
        out << "/>\n";
    }
    out << "</particleEmitterConfig>\n";
    return out.str();
}

}  // namespace assetgen
