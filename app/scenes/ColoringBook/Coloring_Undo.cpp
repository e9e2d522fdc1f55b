/*
 * Keeps a bounded history in which new entries go on the back, undo takes from the back and
 * overflow leaves at the front. Entries own their canvas copies, whose pixels are released as soon
 * as an entry is discarded.
 */
#include "scenes/ColoringBook/Coloring_Undo.h"

#include <algorithm>

#include "platform/core/log.h"

void Coloring_Undo::Adding_Undo(Undo_Entry entry) {
    // The test runs before the push, so a limit of 4 lets the list reach 5; the next entry pushes
    // out the oldest.
    if (static_cast<int>(Drawing_Undos.size()) > Max_Undos) {
        Clear_A_Undo(Drawing_Undos.front());
        Drawing_Undos.erase(Drawing_Undos.begin());
    }
    Drawing_Undos.push_back(std::move(entry));
}

void Coloring_Undo::Adding_Undo_Image(const classic::BitmapData& canvas) {
    // A separate copy is needed, as later strokes change the canvas in place.
    auto copy = classic::BitmapData::create(canvas.width(), canvas.height(), false, 0xFFFFFFFF);
    copy->copyPixels(canvas, canvas.rect(), {0, 0});
    Adding_Undo({"Image", std::move(copy), {}});
}

void Coloring_Undo::Adding_Undo_Sticker(const std::string& name) {
    Adding_Undo({"Sticker", nullptr, name});
}

std::optional<Undo_Entry> Coloring_Undo::Take_Newest() {
    if (Drawing_Undos.empty()) return std::nullopt;
    // The image moves to the caller unreleased, and Clear_A_Undo can free it after use.
    Undo_Entry entry = std::move(Drawing_Undos.back());
    Drawing_Undos.pop_back();
    return entry;
}

bool Coloring_Undo::Remove_Undo(const std::string& name) {
    auto it = std::find_if(Drawing_Undos.begin(), Drawing_Undos.end(), [&](const Undo_Entry& e) {
        return e.type == "Sticker" && e.name == name;
    });
    if (it == Drawing_Undos.end()) return false;
    core::Log::debug("RemovingUndo");
    Clear_A_Undo(*it);
    Drawing_Undos.erase(it);
    return true;
}

void Coloring_Undo::Disposing_Undos() {
    for (Undo_Entry& entry : Drawing_Undos) Clear_A_Undo(entry);
    Drawing_Undos.clear();
}

void Coloring_Undo::Clear_A_Undo(Undo_Entry& entry) {
    if (entry.image) entry.image->dispose();
    entry.image.reset();
    entry.name.clear();
}
