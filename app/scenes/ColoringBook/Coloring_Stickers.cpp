/*
 * Keeps the page's stickers as records in order of creation, each sharing its sprite with the
 * display tree. A click lifts a sprite from the sticker layer to the scene holder and gives it a
 * frame, updates move it, and a drop puts it back or deletes it. The touch methods only record
 * finger distance and angle, which the next update turns into scale and rotation. Attach comes
 * first, since nothing can be picked up without a scene holder.
 */
#include "scenes/ColoringBook/Coloring_Stickers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Zentrova.h"
#include "platform/classic/bitmap.h"
#include "platform/core/log.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
const core::Point kPageCentre{683 * SF, 384 * SF};

std::string pictureName(int id) {
    return "Sticker_Big_" + std::to_string(id);
}

// Looks two levels down, as Get_Image's picture is itself a container around the bitmaps. Their
// pixels are disposed of, so the sprite can't be shown again afterwards.
void releasePictures(classic::DisplayObjectContainer& sprite) {
    for (const auto& child : sprite.children()) {
        if (auto picture = std::dynamic_pointer_cast<classic::DisplayObjectContainer>(child)) {
            for (const auto& inner : picture->children())
                if (auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(inner))
                    if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
        }
    }
    sprite.removeChildren();
}
}  // namespace

Coloring_Stickers::Coloring_Stickers(const External_PNG_Sheet_Manager& sheet, bool slowDevice)
    : sheet_(sheet), slow_(slowDevice) {}

void Coloring_Stickers::Attach(std::shared_ptr<classic::Sprite> layer,
                               std::shared_ptr<classic::DisplayObjectContainer> sceneHolder) {
    layer_ = std::move(layer);
    // Held weakly, so the stickers don't keep the scene holder alive; once it is gone, clicks and
    // updates do nothing.
    sceneHolder_ = sceneHolder;
}

bool Coloring_Stickers::Has_Picture(int id) const {
    return id >= 1 && sheet_.Image_Exists(pictureName(id));
}

std::shared_ptr<classic::Sprite> Coloring_Stickers::Make_Sprite(int id, core::Point position,
                                                                double scale) {
    auto sprite = classic::Sprite::create();
    auto picture = sheet_.Get_Image(pictureName(id));
    // Centring the picture on the sprite's origin makes scaling and turning work around its
    // middle: a picture 120 wide sits at x = -60.
    picture->setPosition(-picture->width() / 2, -picture->height() / 2);
    sprite->addChild(picture);
    sprite->setPosition(position.x, position.y);
    sprite->setScale(scale);
    // The counter never goes back, so the name of a removed sticker isn't given to a later one and
    // an old undo entry can't match the wrong sticker.
    sprite->setName("Stick_" + std::to_string(Sticker_Counter_++));
    return sprite;
}

std::string Coloring_Stickers::Create_Sticker(int id) {
    // Stickers read from a file count as well, so a slow device whose file brought four takes none
    // from the strip.
    if (static_cast<int>(Stickers_.size()) > Limit() || !Has_Picture(id)) return {};
    Sticker_Record record;
    record.sprite = Make_Sprite(id, kPageCentre, 1);
    record.id = id;
    record.last = kPageCentre;
    if (layer_) layer_->addChild(record.sprite);
    Stickers_.push_back(record);
    return record.sprite->name();
}

bool Coloring_Stickers::Create_Premade_Sticker(int id, core::Point position, double scale) {
    if (static_cast<int>(Stickers_.size()) > kFileLimit || !Has_Picture(id)) return false;
    // NaN needs the separate finite test, because comparing it with kFarthest is false and would
    // let it through.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) ||
        std::abs(position.x) > kFarthest || std::abs(position.y) > kFarthest)
        return false;
    const double s = std::isfinite(scale) ? std::clamp(scale, kSmallestScale, kLargestScale) : 1.0;
    Sticker_Record record;
    record.sprite = Make_Sprite(id, position, s);
    record.id = id;
    record.scale = s;
    record.last = position;
    if (layer_) layer_->addChild(record.sprite);
    Stickers_.push_back(record);
    return true;
}

const Sticker_Record* Coloring_Stickers::Selected() const {
    for (const Sticker_Record& r : Stickers_)
        if (r.selected) return &r;
    return nullptr;
}

bool Coloring_Stickers::Click_Sticker(core::Point pointer) {
    auto holder = sceneHolder_.lock();
    if (!holder) return false;
    for (auto it = Stickers_.rbegin(); it != Stickers_.rend(); ++it) {
        Sticker_Record& r = *it;
        if (r.selected || r.sprite->numChildren() == 0) continue;
        // The picture is the last child, because the selection frame is inserted below it at index
        // 0.
        const auto& picture = r.sprite->getChildAt(r.sprite->numChildren() - 1);
        if (!picture->hitTestPoint(pointer.x, pointer.y, true)) continue;
        const core::Point p = holder->globalToLocal(pointer);
        r.selected = true;
        // The sprite's x and y are used unconverted after the move to the holder, so the grabbed
        // spot stays put only while layer and holder share one coordinate space. Pointer 300 and
        // sprite 280 give a grab of 20; a pointer at 350 then places the sprite at 330.
        r.grab = {p.x - r.sprite->x(), p.y - r.sprite->y()};
        const double w = picture->width(), h = picture->height();
        r.frame = classic::Shape::create();
        r.frame->graphics().lineStyle(kFrameThickness, kFrameColour);
        r.frame->graphics().drawRect(-w / 2, -h / 2, w, h);
        // As a child of the sprite, the frame scales and turns along with it.
        r.sprite->addChildAt(r.frame, 0);
        holder->addChild(r.sprite);
        return true;
    }
    return false;
}

void Coloring_Stickers::Update_Sticker(core::Point pointer) {
    auto holder = sceneHolder_.lock();
    if (!holder) return;
    for (Sticker_Record& r : Stickers_) {
        if (!r.selected) continue;
        const core::Point p = holder->globalToLocal(pointer);
        if (TouchArray.size() == 2) {
            // Each 100 pixels of added finger distance raise the scale by 1. The clamp below
            // applies to the stored scale, so pinching past the limit isn't saved up: 1.8 + 0.4
            // ends at 2, and closing by 10 pixels then gives 1.9.
            double scale = r.sprite->scaleX() + (Squeeze_Current - Squeeze_Last) / 100;
            Squeeze_Last = Squeeze_Current;
            const double angle = Touch_Angle();
            // Only the change since the last update is added. A jump from 179 to -179 degrees adds
            // -358, which is the same turn as +2.
            r.sprite->setRotation(r.sprite->rotation() + angle - Rotation_Last);
            Rotation_Last = angle;
            scale = std::clamp(scale, kSmallestScale, kLargestScale);
            r.sprite->setScale(scale);
            r.scale = scale;
            r.sprite->setPosition(p.x - r.grab.x, p.y - r.grab.y);
        } else {
            r.sprite->setPosition(p.x - r.grab.x, p.y - r.grab.y);
            r.last = {r.sprite->x(), r.sprite->y()};
        }
        return;
    }
}

std::string Coloring_Stickers::Drop_Sticker(bool intoTrash) {
    for (auto it = Stickers_.begin(); it != Stickers_.end(); ++it) {
        Sticker_Record& r = *it;
        if (!r.selected) continue;
        if (r.frame) r.frame->removeFromParent();
        r.frame.reset();
        if (intoTrash) {
            core::Log::debug("Delete Sticker");
            // The name is copied before erase, which destroys the record r refers to. An empty
            // result stands for an ordinary drop as well as for nothing selected.
            std::string name = r.sprite->name();
            r.sprite->removeFromParent();
            Release(r);
            Stickers_.erase(it);
            return name;
        }
        r.selected = false;
        r.followCentre = false;
        // Adding it again places the sprite last in the layer, so a dropped sticker lies above the
        // others.
        if (layer_) layer_->addChild(r.sprite);
        return {};
    }
    return {};
}

// Leaves the record in the list; the callers take the sprite off the display first and erase the
// record afterwards.
void Coloring_Stickers::Release(Sticker_Record& record) {
    if (record.sprite) releasePictures(*record.sprite);
}

bool Coloring_Stickers::Remove_Sticker_By_Name(const std::string& name) {
    auto it = std::find_if(Stickers_.begin(), Stickers_.end(),
                           [&](const Sticker_Record& r) { return r.sprite->name() == name; });
    if (it == Stickers_.end()) return false;
    it->sprite->removeFromParent();
    Release(*it);
    Stickers_.erase(it);
    core::Log::debug("Delete Sticker");
    return true;
}

void Coloring_Stickers::Disposing_Stickers() {
    if (layer_) layer_->removeChildren();
    for (Sticker_Record& r : Stickers_) {
        // A sticker being dragged hangs in the scene holder, so emptying the layer alone would
        // leave it on screen.
        r.sprite->removeFromParent();
        Release(r);
    }
    Stickers_.clear();
}

double Coloring_Stickers::Touch_Distance() const {
    if (TouchArray.size() < 2) return 0;
    const double dx = TouchArray[1].position.x - TouchArray[0].position.x;
    const double dy = TouchArray[1].position.y - TouchArray[0].position.y;
    return std::sqrt(dx * dx + dy * dy);
}

double Coloring_Stickers::Touch_Angle() const {
    if (TouchArray.size() < 2) return 0;
    const double dx = TouchArray[1].position.x - TouchArray[0].position.x;
    const double dy = TouchArray[1].position.y - TouchArray[0].position.y;
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

void Coloring_Stickers::MultyTapperBegin(int touchId, core::Point position) {
    if (TouchArray.size() >= 2) return;
    for (const Tracked_Touch& t : TouchArray)
        if (t.id == touchId) return;
    TouchArray.push_back({touchId, position});
    if (TouchArray.size() == 2) {
        // Both distances start equal, and the angle likewise, so the second finger's landing
        // doesn't make the sticker jump.
        Squeeze_Current = Squeeze_Last = Touch_Distance();
        Rotation_Last = Touch_Angle();
    }
}

void Coloring_Stickers::MultyTapperMoved(int touchId, core::Point position) {
    for (Tracked_Touch& t : TouchArray)
        if (t.id == touchId) t.position = position;
    // Squeeze_Last is left alone, so several moves between two updates add up: 100 to 110 to 125
    // is applied as one change of 0.25.
    if (TouchArray.size() == 2) Squeeze_Current = Touch_Distance();
}

void Coloring_Stickers::MultyTapperEnded(int touchId) {
    // When one finger lifts, the other stays tracked and dragging goes on; a new second touch
    // measures distance and angle afresh.
    std::erase_if(TouchArray, [&](const Tracked_Touch& t) { return t.id == touchId; });
}
