#pragma once
// The coloring page's undo list, oldest first: copies of the canvas taken when a stroke, a
// spray or a fill begins, and the names of stickers added from the strip. It holds one entry
// more than its limit. The glitter layer is never part of an entry.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/classic/bitmap_data.h"

struct Undo_Entry {
    std::string type;              // "Image" or "Sticker"
    classic::BitmapDataPtr image;  // "Image": the canvas as it was
    std::string name;              // "Sticker": the sticker's name
};

class Coloring_Undo {
  public:
    // maxUndos: `Max_Undos` (4, or 1 on a slow device).
    explicit Coloring_Undo(int maxUndos) : Max_Undos(maxUndos) {}

    // An "Image" entry holding an opaque copy of the canvas.
    void Adding_Undo_Image(const classic::BitmapData& canvas);
    void Adding_Undo_Sticker(const std::string& name);
    // Takes the newest entry off the list; nothing when the list is empty.
    std::optional<Undo_Entry> Take_Newest();
    // Releases and removes the first sticker entry of that name; false when there is none.
    bool Remove_Undo(const std::string& name);
    void Disposing_Undos();

    std::size_t size() const { return Drawing_Undos.size(); }
    const std::vector<Undo_Entry>& Entries() const { return Drawing_Undos; }
    int Limit() const { return Max_Undos; }

    static void Clear_A_Undo(Undo_Entry& entry);

  private:
    void Adding_Undo(Undo_Entry entry);

    int Max_Undos;
    std::vector<Undo_Entry> Drawing_Undos;
};
