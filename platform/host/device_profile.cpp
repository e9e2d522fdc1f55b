/*
 * Keeps a fixed table of devices and finds them by name.
 */
#include "platform/host/device_profile.h"

namespace host {

const std::vector<DeviceProfile>& deviceProfiles() {
    // Built on the first call and kept until the program ends, so pointers from findDeviceProfile
    // stay valid.
    static const std::vector<DeviceProfile> profiles = {
        {"desktop", 0, 0, "Desktop Linux", "Desktop"},
        {"tablet-4x3", 1024, 768, "iPhone OS 9.3.5 iPad3,4", "Apple iOS"},
        {"phone-16x9", 1920, 1080, "Linux 3.4.0-perf-g1a2b3c4 armv7l", "Android Linux"},
        {"desktop-16x10", 1280, 800, "Desktop Linux", "Desktop"},
        {"wide-2x1", 2000, 1000, "Desktop Linux", "Desktop"},
    };
    return profiles;
}

// The name must match exactly, including case; an unknown one gives null.
const DeviceProfile* findDeviceProfile(std::string_view name) {
    for (const DeviceProfile& p : deviceProfiles()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace host
