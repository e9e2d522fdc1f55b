#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/IControllable.h"
#include "platform/classic/filters.h"
#include "platform/classic/geometry.h"
#include "platform/core/event.h"
#include "platform/core/weak_bind.h"

namespace classic {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
}  // namespace classic
namespace core {
struct Event;
}
namespace tween {
class TweenHandle;
}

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
        target->addEventListener(type, core::weakBind(owner, method),
                                 handlerKey(owner.get(), method), priority);
    }
    // Removes that subscription when the target has listeners of the type; else nothing.
    template <typename T>
    static void removeHandler(core::EventDispatcher* target, const std::string& type,
                              const T* owner, void (T::*method)(core::Event&)) {
        if (target == nullptr || !target->hasEventListener(type)) return;
        target->removeEventListener(type, handlerKey(owner, method));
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

    // ---- Classic display list ----------------------------------------------------------
    using BitmapDataPtr = std::shared_ptr<classic::BitmapData>;
    using BitmapPtr = std::shared_ptr<classic::Bitmap>;
    using SpritePtr = std::shared_ptr<classic::Sprite>;
    using DisplayObjectPtr = std::shared_ptr<classic::DisplayObject>;

    // A new bitmap of the given size on white: the picture scaled to fill it (false: to fit
    // inside it) and centred, the overflow cropped.
    static BitmapPtr scaleBitmap(const classic::Bitmap& bitmap, int newWidth, int newHeight,
                                 bool scaleToFill = true);
    // A transparent picture of src at scale, the size of its bounds grown by its filters,
    // drawn so that the bounds' top-left corner lands on the picture's.
    static BitmapDataPtr createContentBitmapData(const classic::DisplayObject& src,
                                                 double scale = 1);
    static BitmapPtr createContentBitmap(const classic::DisplayObject& src, double scale = 1,
                                         bool smooth = false);
    static SpritePtr createContentBitmapSprite(const classic::DisplayObject& src, double scale = 1,
                                               bool smooth = false);
    // The same sprite, its bitmap placed at the bounds' top-left corner × scale, so that
    // the picture sits where src draws.
    static SpritePtr createShiftedBitmapSprite(const classic::DisplayObject& src, double scale = 1,
                                               bool smooth = false);
    // A transparent picture of the rect part of src (src's own units) at scale.
    static BitmapPtr createCroppedBitmap(const classic::DisplayObject& src,
                                         const classic::Rect& rect, double scale = 1,
                                         bool smooth = false);
    // A sprite holding a bitmap of the picture. Pixel snapping does not exist here; the
    // argument is taken and has no effect.
    static SpritePtr createSprite(BitmapDataPtr src, bool smoothing = false,
                                  const std::string& pixelSnapping = "auto");
    // src's bounds in its own space, grown by the reach of its filters.
    static classic::Rect getDisplayObjectRect(const classic::DisplayObject& src);
    // src takes tgt's position (× scale, plus tgt's bounds' left and top × scale when
    // shift), name, alpha and place among its parent's children; tgt is removed.
    static void replaceDisplayObject(const DisplayObjectPtr& src, const DisplayObjectPtr& tgt,
                                     double scale = 1, bool shift = true);
    // Gives src the filters, puts its content bitmap (or sprite) in its place and returns it.
    static BitmapPtr replaceDisplayObjectWithBitmap(
        const DisplayObjectPtr& src, double scale = 1, bool smooth = false,
        const std::vector<classic::Filter>& filter = {});
    static BitmapPtr swapBitmap(const DisplayObjectPtr& src, double scale = 1, bool smooth = false,
                                const std::vector<classic::Filter>& filter = {});
    static SpritePtr replaceDisplayObjectWithSprite(
        const DisplayObjectPtr& src, bool shift = false, double scale = 1, bool smooth = false,
        const std::vector<classic::Filter>& filter = {});
    static SpritePtr swapSprite(const DisplayObjectPtr& src, bool shift = false, double scale = 1,
                                bool smooth = false,
                                const std::vector<classic::Filter>& filter = {});
    static classic::Rect scaleRectangle(const classic::Rect& src, double scale);
    static classic::Point scalePoint(const classic::Point& src, double scale);
    // Multiplies the object's scale and position by newScale.
    static void scaleWithPosition(classic::DisplayObject& src, double newScale);
    // Between the positions of two display objects; the direction from one to the other.
    static double distance(const classic::DisplayObject& oPoint1,
                           const classic::DisplayObject& oPoint2);
    static double getAngle(const classic::DisplayObject& oSource,
                           const classic::DisplayObject& oTarget);
    // The number at the end of the event target's name, else of its parent's; 0 without.
    static int GetIndex(const core::Event& e);
    // Removes every child, first child first; null is ignored.
    static void ClearContainer(classic::DisplayObjectContainer* Container);
    // Stops a tween where it is, without its completion; an empty handle is ignored.
    static void killTween(tween::TweenHandle& tween);
    // Loads a sound file of the application folder and plays it once at vol.
    static void playSound(const std::string& file, double vol);
    // Saves the sizeRect part of screen as "<class>_VXO.png" and a 121 × 93 thumbnail as
    // "<class>.png" in private storage; <class> is the screen's qualified class name with
    // "." between the parts.
    static void TakeScreenShot(const classic::DisplayObject& screen, const classic::Rect& sizeRect);
    static std::string qualifiedClassName(const classic::DisplayObject& object);

  private:
    // Owner and method identify a handler: the method pointer's bytes, folded into the tag.
    template <typename T>
    static core::ListenerKey handlerKey(const T* owner, void (T::*method)(core::Event&)) {
        unsigned char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        std::size_t h = 1469598103934665603ull;
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        return {owner, static_cast<int>(h ^ (h >> 32))};
    }
};
