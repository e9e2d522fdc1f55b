/*
 * Feeds operating-system strings to DeviceInfo::Init and checks the static fields it leaves
 * behind. A table of strings drives one parameterized test for the detection itself; separate
 * tests look at the log lines, at a second run over the results of a first, and at the Init
 * without an argument, which takes its string from the host runtime. The results are static and
 * outlive a test, so each test calls Init itself before it reads them. A LogCapture made
 * beforehand in each test takes in the lines Init writes.
 */
#include <gtest/gtest.h>

#include "common/DeviceInfo.h"
#include "log_capture.h"
#include "platform/host/runtime.h"

namespace {

using Pieces = std::vector<std::string>;

// One string and what Init must make of it. The os field is both the input and the expected
// DeviceInfo::os, as Init keeps the string unchanged.
struct OsRow {
    std::string os;
    unsigned platform;
    unsigned iosDevice;
    unsigned iosDeviceVersion;
    std::string device;
    Pieces androidVersion;
    bool isSlow;
};

// GoogleTest finds this by the type of the argument and uses it to name a failing row, instead of
// dumping the bytes of the struct. The quotes keep the row with the empty string visible.
void PrintTo(const OsRow& row, std::ostream* out) {
    *out << '"' << row.os << '"';
}

class OsStrings : public testing::TestWithParam<OsRow> {};

TEST_P(OsStrings, Detection) {
    const OsRow& row = GetParam();
    LogCapture log;
    DeviceInfo::Init(row.os);
    EXPECT_EQ(DeviceInfo::os, row.os);
    EXPECT_EQ(DeviceInfo::platform, row.platform);
    EXPECT_EQ(DeviceInfo::iosDevice, row.iosDevice);
    EXPECT_EQ(DeviceInfo::iosDeviceVersion, row.iosDeviceVersion);
    EXPECT_EQ(DeviceInfo::device, row.device);
    EXPECT_EQ(DeviceInfo::androidVersion, row.androidVersion);
    EXPECT_EQ(DeviceInfo::isSlow, row.isSlow);
}

// Short names so that a table row fits on one line.
constexpr unsigned D = DeviceInfo::PLATFORM_DESKTOP;
constexpr unsigned I = DeviceInfo::PLATFORM_IOS;
constexpr unsigned A = DeviceInfo::PLATFORM_ANDROID;
constexpr unsigned B = DeviceInfo::PLATFORM_BLACKBERRY;
constexpr unsigned NONE = DeviceInfo::IOS_NONE;
constexpr unsigned PAD = DeviceInfo::IOS_IPAD;
constexpr unsigned POD = DeviceInfo::IOS_IPOD;
constexpr unsigned PHONE = DeviceInfo::IOS_IPHONE;

// The rows sit on both sides of the slow limit of each family: iPad1 is slow and iPad2 is not,
// iPod4 and not iPod5, iPhone3 and not iPhone4. On Android 3.0.21 is slow and 3.0.31 is not, while
// 2.6.35 is slow although its last number is the larger one, so the earlier numbers count first.
// An unreadable generation counts as 0 and so falls on the slow side.
INSTANTIATE_TEST_SUITE_P(
    Table, OsStrings,
    testing::Values(OsRow{"Desktop Linux", D, NONE, 0, "", {}, false},
                    OsRow{"Windows 10", D, NONE, 0, "", {}, false},
                    OsRow{"Mac OS 10.15.7", D, NONE, 0, "", {}, false},
                    OsRow{"", D, NONE, 0, "", {}, false},
                    OsRow{"QNX 2.1.0", B, NONE, 0, "", {}, false},
                    // iOS: the fourth word names the model and its generation.
                    OsRow{"iPhone OS 9.3.5 iPad3,4", I, PAD, 3, "iPad3", {}, false},
                    OsRow{"iPhone OS 9.3.5 iPad2,1", I, PAD, 2, "iPad2", {}, false},
                    OsRow{"iPhone OS 5.1.1 iPad1,1", I, PAD, 1, "iPad1", {}, true},
                    OsRow{"iPhone OS 6.1 iPod4,1", I, POD, 4, "iPod4", {}, true},
                    OsRow{"iPhone OS 6.1 iPod5,1", I, POD, 5, "iPod5", {}, false},
                    OsRow{"iPhone OS 7.0 iPhone3,1", I, PHONE, 3, "iPhone3", {}, true},
                    OsRow{"iPhone OS 7.0 iPhone4,1", I, PHONE, 4, "iPhone4", {}, false},
                    OsRow{"iPhone OS 11.0 iPhone10,3", I, PHONE, 10, "iPhone10", {}, false},
                    // A generation that is not a number reads as 0.
                    OsRow{"iPhone OS 7.0 iPadX,1", I, PAD, 0, "iPadX", {}, true},
                    OsRow{"iPhone OS 7.0 iPhone", I, PHONE, 0, "iPhone", {}, true},
                    // Another model word: no family, not slow.
                    OsRow{"iPhone OS 7.0 AppleTV5,3", I, NONE, 0, "AppleTV5", {}, false},
                    // Malformed: fewer than four words.
                    OsRow{"iPhone OS 7.0", I, NONE, 0, "", {}, false},
                    OsRow{"iPhone OS", I, NONE, 0, "", {}, false},
                    // Android: the word after "Linux" holds the version numbers.
                    OsRow{"Linux 3.0.21-perf armv7l", A, NONE, 0, "", {"3", "0", "21"}, true},
                    OsRow{
                        "Linux 3.4.0-perf-g1a2b3c4 armv7l", A, NONE, 0, "", {"3", "4", "0"}, false},
                    OsRow{"Linux 2.6.35", A, NONE, 0, "", {"2", "6", "35"}, true},
                    OsRow{"Linux 3.0.31-g5a", A, NONE, 0, "", {"3", "0", "31"}, false},
                    OsRow{"Linux 4.9.112-perf+", A, NONE, 0, "", {"4", "9", "112"}, false},
                    // A piece that is not a number counts as 0.
                    OsRow{"Linux 3.x.5", A, NONE, 0, "", {"3", "x", "5"}, true},
                    OsRow{"Linux 3.1", A, NONE, 0, "", {"3", "1"}, false},
                    // Malformed: no second word; the pieces stay empty and count as 0.
                    OsRow{"Linux", A, NONE, 0, "", {}, true}));

// The word "iPad3,4" is split at the comma: the first piece is the device and holds the generation
// 3, the second piece is only kept in deviceArray.
TEST(DeviceInfoLog, IosLineNamesTheDevice) {
    LogCapture log;
    DeviceInfo::Init("iPhone OS 9.3.5 iPad3,4");
    EXPECT_TRUE(log.has("Device type: iOS, device: iPad3"));
    EXPECT_EQ(DeviceInfo::deviceArray, (Pieces{"iPad3", "4"}));
}

// The second word is split at its hyphens into version, and the first piece of that, "3.4.0", is
// what both log lines show. LogCapture::has compares whole lines, so any change of the wording
// fails here.
TEST(DeviceInfoLog, AndroidLinesNameTheVersion) {
    LogCapture log;
    DeviceInfo::Init("Linux 3.4.0-perf-g1a2b3c4 armv7l");
    EXPECT_TRUE(log.has("Device type: Android, OS version: 3.4.0"));
    EXPECT_TRUE(log.has("Android version: 3.4.0"));
    EXPECT_EQ(DeviceInfo::version, (Pieces{"3.4.0", "perf", "g1a2b3c4"}));
}

// The first string sets a platform, a family, a device name and the slow flag. A desktop string
// has none of the last three, so they are right only if Init resets them.
TEST(DeviceInfoReRun, ASecondRunForgetsTheFirst) {
    LogCapture log;
    DeviceInfo::Init("iPhone OS 5.1.1 iPad1,1");
    DeviceInfo::Init("Desktop Linux");
    EXPECT_EQ(DeviceInfo::platform, DeviceInfo::PLATFORM_DESKTOP);
    EXPECT_EQ(DeviceInfo::iosDevice, DeviceInfo::IOS_NONE);
    EXPECT_TRUE(DeviceInfo::device.empty());
    EXPECT_FALSE(DeviceInfo::isSlow);
}

TEST(DeviceInfoRuntime, ReadsTheRuntimesOsString) {
    LogCapture log;
    host::Options options;
    options.device = *host::findDeviceProfile("tablet-4x3");
    host::Runtime::instance().configure(options);
    // Without an argument Init reads the string of the device profile configured just above, so
    // configure must come first.
    DeviceInfo::Init();
    EXPECT_EQ(DeviceInfo::os, options.device.os);
    EXPECT_EQ(DeviceInfo::platform, DeviceInfo::PLATFORM_IOS);
    EXPECT_EQ(DeviceInfo::iosDevice, DeviceInfo::IOS_IPAD);
    // The runtime is one shared instance: the default options go back in so that later tests in
    // this program do not run as a tablet.
    host::Runtime::instance().configure(host::Options{});
}

}  // namespace
