#pragma once
#include <functional>
#include <string_view>

namespace tween {

// An easing curve: maps the linear progress of one leg (0..1) to the eased progress.
// Every curve gives exactly 0 at 0 and exactly 1 at 1.
//
// By name: "linear"; "quadIn", "quadOut", "quadInOut" and likewise for "cubic", "quart",
// "quint", "sine", "expo", "circ", "back" (overshoot 1.70158), "elastic" and "bounce".
// A default-constructed Ease (no name) is the quadratic ease-out. An unknown name is logged
// as an error and falls back to the quadratic ease-out.
class Ease {
  public:
    using Function = std::function<double(double)>;

    Ease();
    Ease(const char* name);  // NOLINT(google-explicit-constructor): Options{.ease = "bounceOut"}
    Ease(std::string_view name);
    explicit Ease(Function function);

    // The back curves with an overshoot of one's own (1.70158 by name).
    static Ease backIn(double overshoot);
    static Ease backOut(double overshoot);
    static Ease backInOut(double overshoot);

    // True when the name names a curve (an empty name names the default).
    static bool known(std::string_view name);

    double operator()(double t) const;

  private:
    double (*plain_)(double) = nullptr;
    Function function_;
};

}  // namespace tween
