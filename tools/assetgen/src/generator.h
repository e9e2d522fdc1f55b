#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct Target {
    std::string manifestDir;  // folder of *.json manifests
    std::string outDir;       // where their files go
};

struct GenerateOptions {
    std::vector<Target> targets;
    unsigned threads = 1;
    std::string contactSheet;  // PNG path, or empty
};

struct GenerateResult {
    bool ok = true;
    int files = 0;
    double seconds = 0;
    std::vector<std::string> errors;
};

// Makes every asset of every target. Files that an earlier run made and this one no longer
// makes are removed (each output folder keeps a list of its files in ".assetgen-files"); files
// of other tools in the same folder are left alone.
GenerateResult generate(const GenerateOptions& options);

}  // namespace assetgen
