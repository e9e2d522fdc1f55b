#pragma once
#include <string>
#include <vector>

// Platform and device detection from the runtime's OS string.
class DeviceInfo {
  public:
    DeviceInfo() = delete;

    static constexpr unsigned PLATFORM_DESKTOP = 0;
    static constexpr unsigned PLATFORM_IOS = 1;
    static constexpr unsigned PLATFORM_ANDROID = 2;
    static constexpr unsigned PLATFORM_BLACKBERRY = 3;

    static constexpr unsigned IOS_NONE = 0;
    static constexpr unsigned IOS_IPAD = 1;
    static constexpr unsigned IOS_IPOD = 2;
    static constexpr unsigned IOS_IPHONE = 3;

    static inline std::string os;
    static inline std::vector<std::string> info;
    static inline unsigned platform = PLATFORM_DESKTOP;
    static inline std::vector<std::string> deviceArray;
    static inline std::string device;
    static inline unsigned iosDevice = IOS_NONE;
    static inline unsigned iosDeviceVersion = 0;
    static inline std::vector<std::string> version;
    static inline std::vector<std::string> androidVersion;
    static inline bool isSlow = false;

    // Reads the runtime's OS string and fills every member.
    static void Init();
    // The same for a given OS string.
    static void Init(const std::string& osString);
};
