/*
 * Checks the device profiles and what the runtime takes from them. Lookups by name must give known
 * sizes and system strings, or nullptr, and then each listed profile goes through
 * Runtime::configure. The runtime is one instance for the whole process, so the last test resets
 * it after its loop.
 */
#include "platform/host/device_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/host/options.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

using ::testing::StartsWith;

// Searching backwards from position 0 can match only at the very start, so the rest of s is not
// scanned.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

struct ProfileRow {
    const char* name;
    int width;
    int height;
};

TEST(DeviceProfiles, SizesOfEachProfile) {
    const ProfileRow table[] = {
        {"tablet-4x3", 1024, 768},
        {"phone-16x9", 1920, 1080},
        {"desktop-16x10", 1280, 800},
        {"wide-2x1", 2000, 1000},
    };
    for (const ProfileRow& row : table) {
        const DeviceProfile* p = findDeviceProfile(row.name);
        // Has to be an ASSERT, since the next lines dereference p.
        ASSERT_NE(p, nullptr) << row.name;
        EXPECT_EQ(p->screenWidth, row.width) << row.name;
        EXPECT_EQ(p->screenHeight, row.height) << row.name;
    }
}

TEST(DeviceProfiles, OsStringsSelectTheirPlatform) {
    EXPECT_EQ(findDeviceProfile("tablet-4x3")->os, "iPhone OS 9.3.5 iPad3,4");
    EXPECT_THAT(findDeviceProfile("phone-16x9")->os, StartsWith("Linux "));
    // Desktop profiles must not look like any mobile platform.
    for (const char* name : {"desktop", "desktop-16x10", "wide-2x1"}) {
        const std::string& os = findDeviceProfile(name)->os;
        EXPECT_FALSE(os.empty()) << name;
        for (const char* mobile : {"iPhone OS", "Linux", "QNX"}) {
            EXPECT_FALSE(startsWith(os, mobile)) << name << ": " << os;
        }
    }
}

TEST(DeviceProfiles, UnknownNameFindsNothing) {
    EXPECT_EQ(findDeviceProfile("toaster"), nullptr);
    // An empty name is a miss as well, not a request for a default profile.
    EXPECT_EQ(findDeviceProfile(""), nullptr);
}

TEST(DeviceProfiles, RuntimeTakesScreenSizeAndOsFromTheProfile) {
    Runtime& rt = Runtime::instance();
    for (const DeviceProfile& p : deviceProfiles()) {
        // Made anew for each profile, so the window keeps its default size, which replaces a
        // screen size of 0.
        Options o;
        o.device = p;
        o.headless = true;
        rt.configure(o);
        EXPECT_EQ(rt.osString(), p.os) << p.name;
        // The plain desktop profile takes the window's size.
        EXPECT_EQ(rt.screenWidth(), p.screenWidth > 0 ? p.screenWidth : o.windowWidth) << p.name;
        EXPECT_EQ(rt.screenHeight(), p.screenHeight > 0 ? p.screenHeight : o.windowHeight)
            << p.name;
    }
    rt.reset();
}

}  // namespace
}  // namespace host
