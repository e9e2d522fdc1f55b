#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Handlers.h"
#include "common/IControllable.h"

// Static helpers shared by the whole application.
class Utils {
  public:
    Utils() = delete;

    using Controls = std::vector<std::shared_ptr<IControllable>>;

    // The characters that filterString drops.
    static const std::vector<std::string> filterChars;

    // Raises num to min, then lowers the result to max (max wins when min > max).
    static double Clamp(double num, double min, double max);
    // Subscribes owner's method to events of the type on the target, bubbling phase, by weak
    // reference to the owner; a null target is ignored.
    template <typename T>
    static void addHandler(core::EventDispatcher* target, const std::string& type,
                           const std::shared_ptr<T>& owner, void (T::*method)(core::Event&),
                           int priority = 0) {
        if (target == nullptr || !owner) return;
        target->addEventListener(type, handlers::weakListener(owner, method),
                                 handlers::keyOf(owner.get(), method), priority);
    }
    // Removes that subscription when the target has listeners of the type; else nothing.
    template <typename T>
    static void removeHandler(core::EventDispatcher* target, const std::string& type,
                              const T* owner, void (T::*method)(core::Event&)) {
        if (target == nullptr || !target->hasEventListener(type)) return;
        target->removeEventListener(type, handlers::keyOf(owner, method));
    }

    // The pieces of source between commas, in order and untrimmed.
    static std::vector<std::string> CreateStringVector(const std::string& source);

    // Whole files in the private storage folder; names may hold sub-folders. Failures are
    // logged and never raised. A write replaces the file atomically.
    static std::string loadStringFile(const std::string& fileName);  // "" on any failure
    static void saveStringFile(const std::string& text, const std::string& fileName);
    static void saveBinaryFile(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
    static void deleteFile(const std::string& fileName);
    static bool fileExists(const std::string& FileName);
    static bool appFileExists(const std::string& FileName);

    // Angles in degrees.
    static double angleDiff(double a1, double a2);
    static double fixAngle(double iAngle);
    static double toDegrees(double iDir);
    static double toRadians(double iDir);
    static int turnDirection(double iOldDir, double iNewDir);
    static double getDistance(double x1, double y1, double x2, double y2);
    static double pointAngle(double sourceX, double sourceY, double targetX, double targetY);

    // Text and number formatting.
    static std::string filterString(const std::string& input);
    static std::string zeroPad(long long number, int width);
    static double fix2dec(double num);
    static std::string formatCurrency(double n, bool commas = true, bool decimal = true,
                                      bool sign = true);
    static std::string GetNumFromName(const std::string& targ);

    static int getRandomInt(int min, int max);
    static double getRandomNumber(double min, double max);
    static std::vector<double> adjustArray(const std::vector<double>& array, double amount = -1);

    // IControllable on each non-null entry, last entry first; a null list is ignored.
    static void startControls(const Controls* controls);
    static void stopControls(const Controls* controls);
    static void pauseControls(const Controls* controls);
    static void resumeControls(const Controls* controls);
    static void resetControls(const Controls* controls);
    // Destroy on each non-null entry, last first, clearing each slot; then empty the list.
    static void destroyControls(Controls* controls);

    // The process's private memory in megabytes.
    static double getMemory();
};
