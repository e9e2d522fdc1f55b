#pragma once
// The stickers of the coloring page: added from the strip at the page centre or read from
// the page's file, picked up newest first, dragged with the spot grabbed kept under the
// finger, pinched and turned with a second finger, and dropped back onto the sticker layer
// or into the trash can. Positions are page units; pointer and touch positions arrive in
// device pixels of the native stage.
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/display_object.h"

class External_PNG_Sheet_Manager;

struct Sticker_Record {
    std::shared_ptr<classic::Sprite> sprite;  // "Stick_" + counter; its picture centred on it
    bool selected = false;
    core::Point grab;  // the pointer minus the sticker's position when picked up
    bool followCentre = false;
    int id = 0;  // the sticker picture's number, from 1
    double scale = 1;
    core::Point last;  // the position of the last one-finger drag, or where it was made
    std::shared_ptr<classic::Shape> frame;
};

class Coloring_Stickers {
  public:
    // A page takes stickers from the strip while it holds no more than this many (so at most
    // one more), and from a file while it holds no more than kFileLimit.
    static constexpr int kLimit = 50, kSlowLimit = 3, kFileLimit = 50;
    static constexpr double kSmallestScale = 0.5, kLargestScale = 2;
    // Positions read from a file farther off the page than this are refused.
    static constexpr double kFarthest = 100000;
    static constexpr std::uint32_t kFrameColour = 0x00FF00;
    static constexpr double kFrameThickness = 3;

    // sheet: the big sticker sheet ("Sticker_Big_" + id).
    Coloring_Stickers(const External_PNG_Sheet_Manager& sheet, bool slowDevice);

    // layer: `Drawing_Canvas_Sticker`; sceneHolder: the holder a dragged sticker is lifted to.
    void Attach(std::shared_ptr<classic::Sprite> layer,
                std::shared_ptr<classic::DisplayObjectContainer> sceneHolder);

    bool Has_Picture(int id) const;
    // From the strip: the new sticker's name, or empty when refused (limit, unknown id).
    std::string Create_Sticker(int id);
    // From a file: false when refused (limit, unknown id, a position that is not a finite
    // number near the page); the scale is held within [0.5, 2].
    bool Create_Premade_Sticker(int id, core::Point position, double scale);

    // The newest sticker under the pointer is picked up; false when none is there.
    bool Click_Sticker(core::Point pointer);
    void Update_Sticker(core::Point pointer);
    // Drops the selected sticker; into the trash can, it is removed and its name returned.
    std::string Drop_Sticker(bool intoTrash);
    bool Remove_Sticker_By_Name(const std::string& name);
    void Disposing_Stickers();

    // Touch tracking of the native stage: at most two touches, in the order they began.
    void MultyTapperBegin(int touchId, core::Point position);
    void MultyTapperMoved(int touchId, core::Point position);
    void MultyTapperEnded(int touchId);

    const std::vector<Sticker_Record>& Stickers() const { return Stickers_; }
    const Sticker_Record* Selected() const;
    int Sticker_Counter() const { return Sticker_Counter_; }
    std::size_t Touches() const { return TouchArray.size(); }

  private:
    struct Tracked_Touch {
        int id;
        core::Point position;
    };
    std::shared_ptr<classic::Sprite> Make_Sprite(int id, core::Point position, double scale);
    void Release(Sticker_Record& record);
    double Touch_Distance() const;
    double Touch_Angle() const;
    int Limit() const { return slow_ ? kSlowLimit : kLimit; }

    const External_PNG_Sheet_Manager& sheet_;
    bool slow_;
    std::shared_ptr<classic::Sprite> layer_;
    std::weak_ptr<classic::DisplayObjectContainer> sceneHolder_;
    std::vector<Sticker_Record> Stickers_;
    int Sticker_Counter_ = 0;
    std::vector<Tracked_Touch> TouchArray;
    double Squeeze_Current = 0, Squeeze_Last = 0, Rotation_Last = 0;
};
