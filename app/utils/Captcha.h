#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/classic/display_object.h"
#include "platform/classic/text_field.h"

namespace assets {
class LoadBatch;
}

// The age gate: a dialog on the classic display list that asks for a four-digit year of
// birth and lets the caller go on only for a person aged 14 to 124 by calendar year. One try
// per showing: OK closes the gate whatever was typed; the close area cancels. The callback
// is called once per showing, after the gate has been removed, with (success, cancel).
// One gate at a time: a Show while a gate is loading or shown is ignored.
class Captcha {
  public:
    Captcha() = delete;

    using Callback = std::function<void(bool success, bool cancel)>;

    static void Show(Callback callback, std::shared_ptr<classic::DisplayObjectContainer> Container);
    static void Hide();

    // The birth-year rule: n > 1897, Y - n >= 14 and Y - n < 125; an empty entry reads as 0.
    static bool passes(const std::string& entry, int year);
    // The current calendar year of the local clock (replaceable for tests).
    static inline std::function<int()> currentYear;
    static int localYear();

    // What tests and the script driver may look at.
    static bool loading();
    static bool shown();
    static const std::shared_ptr<classic::TextField>& field();
    static const std::shared_ptr<classic::Sprite>& dialog();

    // The two areas' actions.
    static void OkClicked();
    static void CloseClicked();
};
