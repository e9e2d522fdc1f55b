/*
 * Turns linear progress t into eased progress. An Ease holds either a plain function pointer,
 * found by name in kCurves, or a std::function for custom curves and those with a parameter. Its
 * call operator settles t at or beyond the ends itself and passes only the values between to the
 * curve. Empty names, unknown names and empty functions all fall back to quadOut.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"

namespace tween {
namespace {

using std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;

double linear(double t) {
    return t;
}

template <int N>
double powIn(double t) {
    return std::pow(t, N);
}
template <int N>
double powOut(double t) {
    return 1.0 - std::pow(1.0 - t, N);
}
// The factors make the halves meet at 0.5: for N = 2, 2 * 0.25 on the left and 1 - 1 / 2 on the
// right.
template <int N>
double powInOut(double t) {
    return t < 0.5 ? std::pow(2.0, N - 1) * std::pow(t, N)
                   : 1.0 - std::pow(-2.0 * t + 2.0, N) / 2.0;
}

double sineIn(double t) {
    return 1.0 - std::cos(t * pi / 2.0);
}
double sineOut(double t) {
    return std::sin(t * pi / 2.0);
}
double sineInOut(double t) {
    return -(std::cos(pi * t) - 1.0) / 2.0;
}

// The bare formula would give 2^-10, about 0.001, at t = 0, hence the separate case.
double expoIn(double t) {
    return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
}
double expoOut(double t) {
    return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}
double expoInOut(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                   : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
}

// Past t = 1 the root would be of a negative number; operator() returns before calling the curve
// there.
double circIn(double t) {
    return 1.0 - std::sqrt(1.0 - t * t);
}
double circOut(double t) {
    return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
}
double circInOut(double t) {
    return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                   : (std::sqrt(1.0 - (-2.0 * t + 2.0) * (-2.0 * t + 2.0)) + 1.0) / 2.0;
}

// Dips below 0 before rising: with s = 1.70158 the lowest value is about -0.1, near t = 0.42. With
// s = 0 it is plain t cubed.
double backInWith(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}
double backOutWith(double t, double s) {
    double u = t - 1.0;
    return 1.0 + (s + 1.0) * u * u * u + s * u * u;
}
double backInOutWith(double t, double s) {
    // Each half is drawn at half height, so s is enlarged to keep the overshoot near 0.1 for the
    // default s.
    double s2 = s * 1.525;
    return t < 0.5
               ? (4.0 * t * t * ((s2 + 1.0) * 2.0 * t - s2)) / 2.0
               : ((2.0 * t - 2.0) * (2.0 * t - 2.0) * ((s2 + 1.0) * (2.0 * t - 2.0) + s2) + 2.0) /
                     2.0;
}
double backIn(double t) {
    return backInWith(t, kBackOvershoot);
}
double backOut(double t) {
    return backOutWith(t, kBackOvershoot);
}
double backInOut(double t) {
    return backInOutWith(t, kBackOvershoot);
}

// Amplitude 1, period 0.3 (0.45 for the in-out curve).
double elasticIn(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    constexpr double c = 2.0 * pi / 0.3;
    // The 0.075 is a quarter of the period, which puts the sine at -1 when t = 1, so the curve
    // arrives at exactly 1 there.
    return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t - 1.0 - 0.075) * c);
}
double elasticOut(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    constexpr double c = 2.0 * pi / 0.3;
    return std::pow(2.0, -10.0 * t) * std::sin((t - 0.075) * c) + 1.0;
}
double elasticInOut(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    constexpr double c = 2.0 * pi / 0.45;
    // u runs from -1 to 1. At u = 0 the quarter-period offset 0.1125 makes the sine -1, and both
    // branches give 0.5.
    double u = 2.0 * t - 1.0;
    return t < 0.5 ? -0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - 0.1125) * c)
                   : 0.5 * std::pow(2.0, -10.0 * u) * std::sin((u - 0.1125) * c) + 1.0;
}

// Four parabolas, each shifted to its own centre, that touch 1 where they meet. n is d squared, so
// the first reaches 1 at t = 1 / d. The second is half a unit of 1 / d wide on each side: 0.25 +
// 0.75 = 1.
double bounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double bounceIn(double t) {
    return 1.0 - bounceOut(1.0 - t);
}
// Each half plays a full bounce at double speed and half height, meeting at 0.5.
double bounceInOut(double t) {
    return t < 0.5 ? (1.0 - bounceOut(1.0 - 2.0 * t)) / 2.0
                   : (1.0 + bounceOut(2.0 * t - 1.0)) / 2.0;
}

struct Named {
    std::string_view name;
    double (*fn)(double);
};

// These spellings are the accepted names; matching is exact, including case.
constexpr Named kCurves[] = {
    {"linear", linear},           {"quadIn", powIn<2>},
    {"quadOut", powOut<2>},       {"quadInOut", powInOut<2>},
    {"cubicIn", powIn<3>},        {"cubicOut", powOut<3>},
    {"cubicInOut", powInOut<3>},  {"quartIn", powIn<4>},
    {"quartOut", powOut<4>},      {"quartInOut", powInOut<4>},
    {"quintIn", powIn<5>},        {"quintOut", powOut<5>},
    {"quintInOut", powInOut<5>},  {"sineIn", sineIn},
    {"sineOut", sineOut},         {"sineInOut", sineInOut},
    {"expoIn", expoIn},           {"expoOut", expoOut},
    {"expoInOut", expoInOut},     {"circIn", circIn},
    {"circOut", circOut},         {"circInOut", circInOut},
    {"backIn", backIn},           {"backOut", backOut},
    {"backInOut", backInOut},     {"elasticIn", elasticIn},
    {"elasticOut", elasticOut},   {"elasticInOut", elasticInOut},
    {"bounceIn", bounceIn},       {"bounceOut", bounceOut},
    {"bounceInOut", bounceInOut},
};

double (*lookup(std::string_view name))(double) {
    for (const Named& c : kCurves) {
        if (c.name == name) return c.fn;
    }
    return nullptr;
}

}  // namespace

Ease::Ease() : plain_(powOut<2>) {}

// A null name counts as an empty one and gives quadOut without a log entry.
Ease::Ease(const char* name) : Ease(std::string_view(name ? name : "")) {}

// Only a non-empty name that lookup() does not find is logged. plain_ is never left null here.
Ease::Ease(std::string_view name) : plain_(name.empty() ? powOut<2> : lookup(name)) {
    if (plain_ == nullptr) {
        core::Log::error("tween: unknown ease \"" + std::string(name) + "\", using quadOut");
        plain_ = powOut<2>;
    }
}

// plain_ is set only for an empty function, because operator() prefers plain_ and would otherwise
// ignore function_.
Ease::Ease(Function function) : function_(std::move(function)) {
    if (!function_) plain_ = powOut<2>;
}

// The captured s rules out a plain pointer, so this goes through function_.
Ease Ease::backIn(double s) {
    return Ease(Function([s](double t) { return backInWith(t, s); }));
}
Ease Ease::backOut(double s) {
    return Ease(Function([s](double t) { return backOutWith(t, s); }));
}
Ease Ease::backInOut(double s) {
    return Ease(Function([s](double t) { return backInOutWith(t, s); }));
}

// Agrees with the constructor, which accepts an empty name quietly.
bool Ease::known(std::string_view name) {
    return name.empty() || lookup(name) != nullptr;
}

double Ease::operator()(double t) const {
    // Exact ends whatever the rounding of the closed forms.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    // Results between the ends may leave 0 to 1, as the back and elastic curves do.
    return plain_ ? plain_(t) : function_(t);
}

}  // namespace tween
