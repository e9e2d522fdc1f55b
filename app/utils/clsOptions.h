#pragma once
#include <optional>
#include <string>
#include <string_view>

// The promotion's options file in private storage: the version of the last cached list.
class clsOptions {
  public:
    clsOptions() = delete;

    static constexpr const char* Filename = "moreapps_options.xml";
    static constexpr int Version = 1;
    static inline int moreAppsVersion = 0;
    static inline bool firstRun = false;

    // Writes the three lines of the file with the current moreAppsVersion.
    static void Save();
    // Reads the file; a missing or empty one is written anew and marks the first run.
    static void Load();
    // The file's text for a version.
    static std::string text(int listVersion);

    // What a file's text holds; nullopt when it does not parse.
    struct Parsed {
        std::optional<int> moreAppsVersion;  // absent: no such element
        bool versionMatches = false;         // the format version is this build's
    };
    static std::optional<Parsed> parse(std::string_view content);
};
