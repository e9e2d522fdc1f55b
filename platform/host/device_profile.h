#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A simulated device: the full-screen size in pixels and the runtime's OS string.
struct DeviceProfile {
    std::string name;
    int screenWidth = 0;  // 0: the window's drawable size
    int screenHeight = 0;
    std::string os;
    std::string manufacturer;
};

const std::vector<DeviceProfile>& deviceProfiles();
// Null when no profile has that name.
const DeviceProfile* findDeviceProfile(std::string_view name);

}  // namespace host
