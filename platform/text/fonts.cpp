#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/core/xml_escape.h"
#include "platform/text/engine.h"
#include "platform/text/text.h"

namespace text {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// One font map over one fontconfig configuration: the system's configuration with the
// process's own fonts and aliases added on top, so unknown names still match something.
// The weight and slant an alias pins (fontconfig's numbers); -1: not pinned.
struct Face {
    int weight = -1, slant = -1;
};

struct Engine {
    FcConfig* config = nullptr;
    PangoFontMap* map = nullptr;
    PangoContext* contexts[2] = {nullptr, nullptr};  // [antialias]
    std::set<std::string> families;                  // lower case: system, registered, aliases
    std::set<std::string> warned;
    std::map<std::string, std::string> aliases;  // lower-case alias -> real family
    std::string defaultFamily;

    Engine() {
        // The process's current configuration (the system's), so that every user of
        // fontconfig in the process sees the registered fonts too.
        config = FcConfigReference(nullptr);
        refreshFamilies();
        defaultFamily = families.count("dejavu sans") ? "DejaVu Sans" : "Sans";
    }

    // The font map is made on first use, so that fonts registered before any text is laid
    // out need no cache flush (pango leaks its caches when they are flushed).
    PangoContext* context(bool antialias) {
        if (!map) {
            map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            for (int aa = 0; aa < 2; ++aa) {
                PangoContext* ctx = pango_font_map_create_context(map);
                cairo_font_options_t* options = cairo_font_options_create();
                // Unhinted outlines and metrics: the same layout at any scale, run to run.
                cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
                cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
                cairo_font_options_set_antialias(options,
                                                 aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
                pango_cairo_context_set_font_options(ctx, options);
                pango_context_set_round_glyph_positions(ctx, FALSE);
                cairo_font_options_destroy(options);
                contexts[aa] = ctx;
            }
        }
        return contexts[antialias ? 1 : 0];
    }

    void changed() {
        if (map) {
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
            for (PangoContext* ctx : contexts) pango_context_changed(ctx);
        }
        refreshFamilies();
    }

    void refreshFamilies() {
        FcPattern* all = FcPatternCreate();
        FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(config, all, fields);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* name = nullptr;
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
                 ++k) {
                families.insert(lower(reinterpret_cast<const char*>(name)));
            }
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(fields);
        FcPatternDestroy(all);
    }

    // `face` pins the weight and slant of a registered file, so that the alias always gives
    // that file's face, whatever other faces of the family the machine has installed.
    bool alias(const std::string& name, const std::string& wanted, Face face = {}) {
        // Rules apply in the order they were loaded, so an alias of an alias names the
        // real family directly.
        auto real = aliases.find(lower(wanted));
        const std::string& target = real != aliases.end() ? real->second : wanted;
        std::string pin;
        if (face.weight >= 0)
            pin += "<edit name=\"weight\" mode=\"assign\" binding=\"strong\"><int>" +
                   std::to_string(face.weight) + "</int></edit>";
        if (face.slant >= 0)
            pin += "<edit name=\"slant\" mode=\"assign\" binding=\"strong\"><int>" +
                   std::to_string(face.slant) + "</int></edit>";
        std::string xml =
            "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
            "<match target=\"pattern\"><test name=\"family\" qual=\"any\"><string>" +
            core::xmlEscape(name) +
            "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" +
            core::xmlEscape(target) + "</string></edit>" + pin + "</match></fontconfig>";
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                            FcTrue)) {
            return false;
        }
        families.insert(lower(name));
        aliases[lower(name)] = target;
        return true;
    }

    bool addFile(const std::string& path, const std::string& family, const std::string& what) {
        int count = 0;
        FcPattern* pattern =
            FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
        FcChar8* own = nullptr;
        std::string ownFamily;
        Face face;
        if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &own) == FcResultMatch) {
            ownFamily = reinterpret_cast<const char*>(own);
            // A bold or italic file is that face whatever is asked for; a regular one leaves
            // bold and italic requests to the family's other faces (or pango's own).
            int weight = 0, slant = 0;
            if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                weight > FC_WEIGHT_MEDIUM)
                face.weight = weight;
            if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch &&
                slant != FC_SLANT_ROMAN)
                face.slant = slant;
        }
        if (pattern) FcPatternDestroy(pattern);
        if (ownFamily.empty() ||
            !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
            core::Log::error("text: cannot register font " + what);
            return false;
        }
        if (!family.empty() && lower(family) != lower(ownFamily)) alias(family, ownFamily, face);
        changed();
        return true;
    }
};

// Lives as long as the process: fontconfig and pango keep references into it until exit.
Engine& engine() {
    static Engine* instance = new Engine;
    return *instance;
}

}  // namespace

namespace detail {
PangoContext* context(bool antialias) {
    return engine().context(antialias);
}
}  // namespace detail

bool Fonts::registerFile(const std::filesystem::path& file, const std::string& family) {
    return engine().addFile(file.string(), family, file.string());
}

bool Fonts::registerBytes(std::span<const std::uint8_t> bytes, const std::string& family) {
    // Fontconfig and FreeType read fonts by path: an anonymous in-memory file gives the
    // bytes one, which lives as long as the process and needs no clean-up.
    int fd = memfd_create("vardel2-font", 0);
    if (fd < 0) {
        core::Log::error("text: cannot hold font " + family + " in memory");
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            core::Log::error("text: cannot hold font " + family + " in memory");
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (!engine().addFile(path, family, family)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool Fonts::addAlias(const std::string& alias, const std::string& target) {
    Engine& e = engine();
    if (!e.alias(alias, target)) return false;
    e.changed();
    return true;
}

bool Fonts::known(std::string_view family) {
    return engine().families.count(lower(family)) > 0;
}

const std::string& Fonts::defaultFamily() {
    return engine().defaultFamily;
}

std::string Fonts::resolve(std::string_view family) {
    Engine& e = engine();
    if (family.empty()) return e.defaultFamily;
    std::string key = lower(family);
    if (e.families.count(key)) return std::string(family);
    if (e.warned.insert(key).second) {
        core::Log::error("text: font family '" + std::string(family) +
                         "' is not available; using " + e.defaultFamily);
    }
    return e.defaultFamily;
}

}  // namespace text
