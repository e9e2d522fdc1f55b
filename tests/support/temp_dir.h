#pragma once
#include <filesystem>
#include <string_view>

namespace testsupport {

// A fresh, empty folder under the system's temporary folder, deleted with everything in it
// when the object goes.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "vardel2-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
