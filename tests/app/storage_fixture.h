/*
 * Gives a test its own temporary folder as the host runtime's storage and lets it plant and
 * inspect files there; destroying the object puts the runtime back on default options.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/runtime.h"
#include "tests/support/temp_dir.h"

// Points the runtime's private storage at a fresh folder for one test.
class StorageFolder {
  public:
    StorageFolder() {
        host::Options options;
        options.storageDir = dir_.path();
        host::Runtime::instance().configure(options);
    }
    // This body runs before dir_ is destroyed, so the runtime is switched away while the folder
    // object still exists.
    ~StorageFolder() { host::Runtime::instance().configure(host::Options{}); }

    const std::filesystem::path& path() const { return dir_.path(); }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((dir_.path() / name).parent_path());
        std::ofstream(dir_.path() / name, std::ios::binary) << bytes;
    }

  private:
    testsupport::TempDir dir_{"vardel2-app-test"};
};
