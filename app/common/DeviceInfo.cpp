/*
 * Turns the runtime's OS string into a platform, a device model or system version, and a flag for
 * slow hardware. The string is cut into words, its prefix picks the platform, and the model or
 * version word is cut further. The slow flag comes last because it is judged from those parsed
 * numbers.
 */
#include "common/DeviceInfo.h"

#include <charconv>
#include <cstdint>

#include "common/App.h"
#include "platform/host/runtime.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        // On the last piece `at` is npos, so the length is huge and substr stops at the end of the
        // text. Empty text still yields one empty piece, which is why front() on a result is
        // valid.
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

// The whole text as an unsigned number; anything else (empty included) reads as 0.
unsigned readUnsigned(const std::string& text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, so "3x" gives 0 and not 3; a number too large for
    // 32 bits gives 0 as well.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The leading whole number of a version piece; missing or not numeric reads as 0.
int readVersionPiece(const std::vector<std::string>& pieces, std::size_t index) {
    if (index >= pieces.size()) return 0;
    const std::string& text = pieces[index];
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

std::string piece(const std::vector<std::string>& pieces, std::size_t index) {
    return index < pieces.size() ? pieces[index] : std::string();
}

}  // namespace

void DeviceInfo::Init() {
    Init(host::Runtime::instance().osString());
}

void DeviceInfo::Init(const std::string& osString) {
    os = osString;
    info = split(os, ' ');
    // Everything derived is cleared first, so a second call with another string keeps nothing from
    // the one before.
    platform = PLATFORM_DESKTOP;
    deviceArray.clear();
    device.clear();
    iosDevice = IOS_NONE;
    iosDeviceVersion = 0;
    version.clear();
    androidVersion.clear();
    isSlow = false;

    if (os.starts_with("iPhone OS")) {
        platform = PLATFORM_IOS;
        // An OS string without a model word leaves the device unknown.
        if (info.size() >= 4) {
            // With "iPhone OS 6.1 iPad3,1" the fourth word is "iPad3,1", the part before the comma
            // is "iPad3", and the digits after the name give version 3.
            deviceArray = split(info[3], ',');
            device = deviceArray.front();
        }
        App::Log("Device type: iOS, device: " + device);
        if (device.starts_with("iPad")) {
            iosDevice = IOS_IPAD;
            iosDeviceVersion = readUnsigned(device.substr(4));
        } else if (device.starts_with("iPod")) {
            iosDevice = IOS_IPOD;
            iosDeviceVersion = readUnsigned(device.substr(4));
        } else if (device.starts_with("iPhone")) {
            iosDevice = IOS_IPHONE;
            iosDeviceVersion = readUnsigned(device.substr(6));
        }
    } else if (os.starts_with("Linux")) {
        platform = PLATFORM_ANDROID;
        if (info.size() >= 2) {
            // "Linux 3.0.31-abc" gives version "3.0.31" and "abc", then androidVersion "3", "0",
            // "31".
            version = split(info[1], '-');
            androidVersion = split(version.front(), '.');
        }
        App::Log("Device type: Android, OS version: " + piece(version, 0));
    } else if (os.starts_with("QNX")) {
        platform = PLATFORM_BLACKBERRY;
    }

    if (platform == PLATFORM_IOS) {
        // A model number that could not be read is 0 and so counts as slow; a device of none of
        // the three families does not.
        isSlow = (iosDevice == IOS_IPAD && iosDeviceVersion < 2) ||
                 (iosDevice == IOS_IPOD && iosDeviceVersion < 5) ||
                 (iosDevice == IOS_IPHONE && iosDeviceVersion < 4);
    } else if (platform == PLATFORM_ANDROID) {
        int major = readVersionPiece(androidVersion, 0);
        int minor = readVersionPiece(androidVersion, 1);
        int patch = readVersionPiece(androidVersion, 2);
        // 3.0.8 is slow, while 3.0.31 and 3.1.0 are not. A missing version reads as 0.0.0 and is
        // slow.
        isSlow = major < 3 || (minor < 1 && patch < 31);
        App::Log("Android version: " + piece(androidVersion, 0) + "." + piece(androidVersion, 1) +
                 "." + piece(androidVersion, 2));
    }
}
