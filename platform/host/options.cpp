/*
 * Turns command-line arguments into an Options value, or into an exit code with a message, and
 * works out the default folders. parseOptions() reads the arguments once from left to right, so a
 * repeated option takes its last value. Folder defaults are looked up only after that pass, and
 * only where none was given. Help and error texts draw their profile list from the same table that
 * --device searches.
 */
#include "platform/host/options.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/host/version.h"

namespace host {
namespace {

// Splits at the first x and requires each part to be a whole number from 1 to 16384. "1366x768"
// gives 1366 and 768; "0x768" fails the range, and "10x20x30" fails because "20x30" is not read to
// its end. On failure w may already have been changed.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto parsePart = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && out > 0 && out <= 16384;
    };
    std::string_view sv(text);
    return parsePart(sv.substr(0, x), w) && parsePart(sv.substr(x + 1), h);
}

std::string profileNames() {
    std::string names;
    for (const auto& p : deviceProfiles()) names += (names.empty() ? "" : ", ") + p.name;
    return names;
}

}  // namespace

std::string usageText() {
    return "Usage: vardel2 [options]\n"
           "  --app-dir DIR       application folder (art, sound, story, levels);\n"
           "                      default: the pack folder beside the program or its folder\n"
           "  --storage-dir DIR   private storage folder (settings, scores, pictures);\n"
           "                      default: $XDG_DATA_HOME/vardel2, else ~/.local/share/vardel2\n"
           "  --device PROFILE    simulated device: " +
           profileNames() +
           "\n"
           "  --window WxH        window size (default 1366x768); headless, a window of\n"
           "                      that size is simulated\n"
           "  --fullscreen        start full screen\n"
           "  --headless          no window, software rendering, silent audio, virtual time\n"
           "  --script FILE       run the commands of FILE (see README)\n"
           "  --seed N            seed of the random source\n"
           "  --quiet             no debug lines\n"
           "  --version           print the version and exit\n"
           "  --help              print this text and exit\n";
}

// An empty variable counts as unset; an empty XDG_DATA_HOME would otherwise give the relative path
// "vardel2". The last resort is a folder under the current directory.
std::filesystem::path defaultStorageDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "vardel2";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vardel2";
    }
    return std::filesystem::current_path() / "vardel2-data";
}

// /proc/self/exe is Linux's link to the running program. For /opt/v/bin/vardel2 this tries
// /opt/v/bin/pack, then /opt/v/pack. The error_code overloads report failure without throwing, and
// an empty path means nothing was found.
std::filesystem::path defaultAppDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // build/app/vardel2 finds build/pack; an installed program its own pack folder.
    for (const auto& dir : {exe.parent_path() / "pack", exe.parent_path().parent_path() / "pack"}) {
        if (std::filesystem::is_directory(dir, ec)) return dir;
    }
    return {};
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Usage errors end with exit code 2; the options read so far stay in the result.
    auto fail = [&](std::string message) {
        result.exitCode = 2;
        result.message = "vardel2: " + message;
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so that the loop does not read it as an option. Returns false
        // when the option was the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help and version stop the parsing at once, so later arguments are not checked, but a
        // mistake earlier on the line is reported instead.
        if (a == "--help" || a == "-h") {
            result.exitCode = 0;
            result.message = usageText();
            return result;
        } else if (a == "--version") {
            result.exitCode = 0;
            result.message = std::string(kVersion);
            return result;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--app-dir") {
            if (!value(v)) return fail("--app-dir needs a folder");
            o.appDir = v;
        } else if (a == "--storage-dir") {
            if (!value(v)) return fail("--storage-dir needs a folder");
            // An empty name would silently mean the user's own storage folder.
            if (v.empty()) return fail("--storage-dir needs a folder, not an empty name");
            o.storageDir = v;
        } else if (a == "--script") {
            if (!value(v)) return fail("--script needs a file");
            o.scriptFile = v;
        } else if (a == "--device") {
            if (!value(v)) return fail("--device needs a profile (" + profileNames() + ")");
            const DeviceProfile* p = findDeviceProfile(v);
            if (p == nullptr)
                return fail("unknown device profile '" + v + "' (" + profileNames() + ")");
            o.device = *p;
        } else if (a == "--window") {
            if (!value(v) || !parseSize(v, o.windowWidth, o.windowHeight)) {
                return fail("--window needs a size such as 1366x768");
            }
            o.windowGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            // The number must use up the whole argument: "12abc" stops at the a and is refused, as
            // is a value too large for the seed's type.
            if (ec != std::errc() || p != v.data() + v.size()) return fail("--seed needs a number");
        } else {
            return fail("unknown option '" + a + "' (try --help)");
        }
    }
    // Empty means not given. The application folder can still be empty after this, when no pack
    // folder was found.
    if (o.storageDir.empty()) o.storageDir = defaultStorageDir();
    if (o.appDir.empty()) o.appDir = defaultAppDir();
    return result;
}

}  // namespace host
