/*
 * Helpers for 2D geometry, curves, random picks, formatting and strings that work on their
 * arguments alone; the one piece of shared state is the random generator behind randomEX. Versions
 * taking a Point unpack it and forward to a version taking plain numbers, so arithmetic is changed
 * there and both follow. Angles are worked out in radians and converted to degrees last.
 * Parameters called a percentage are fractions, where 1 is the whole way, and they are not
 * clamped. String routines build a new string and leave their argument untouched.
 */
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/core/random.h"
#include "support/clsSupport.h"

// Geometry, Bezier arithmetic, random numbers, clock and colour formatting, text routines.

namespace {
constexpr double kPi = std::numbers::pi;
}

double clsSupport::ToDegrees(double Randians) {
    return Randians * 180 / kPi;
}
double clsSupport::ToRadians(double Degrees) {
    return Degrees * kPi / 180;
}

// Gives the bearing of point 1 as seen from point 2. With y growing downwards, 0 is up and angles
// run clockwise: (10,0) seen from (0,0) gives pi/2, and swapping the points gives 3*pi/2.
double clsSupport::GetRadiansBetweenCoords(double x1, double y1, double x2, double y2) {
    double dx = x1 - x2, dy = y1 - y2;
    // atan covers half a turn, so the middle term adds pi when dx is negative: dx / abs(dx) is
    // then -1 and (1 + 1) / 2 is 1. The last pi/2 moves zero from the x axis to straight up.
    if (dx != 0) return std::atan(dy / dx) + kPi * (1 - dx / std::abs(dx)) / 2 + kPi / 2;
    // A vertical line would divide by zero above, so it is settled by the sign of dy. Identical
    // points also end here and give 0.
    return dy > 0 ? kPi : 0;
}
double clsSupport::GetRadiansBetweenPoints(Point Point1, Point Point2) {
    return GetRadiansBetweenCoords(Point1.x, Point1.y, Point2.x, Point2.y);
}
double clsSupport::GetDegreesBetweenCoords(double x1, double y1, double x2, double y2) {
    return ToDegrees(GetRadiansBetweenCoords(x1, y1, x2, y2));
}
double clsSupport::GetDegreesBetweenPoints(Point Point1, Point Point2) {
    return GetDegreesBetweenCoords(Point1.x, Point1.y, Point2.x, Point2.y);
}

double clsSupport::GetDistanceBetweenCoords(double x1, double y1, double x2, double y2) {
    return GetDistanceDelta(x2 - x1, y2 - y1);
}
double clsSupport::GetDistanceBetweenPoints(Point Point1, Point Point2) {
    return GetDistanceBetweenCoords(Point1.x, Point1.y, Point2.x, Point2.y);
}
double clsSupport::GetDistanceDelta(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// Linear interpolation: from 20 to 60, 0.25 gives 30, while 1.5 runs past the end to 80.
double clsSupport::GetDistancePercentage(double a, double b, double Percentage) {
    return a + (b - a) * Percentage;
}
double clsSupport::GetPointOnLine2DPercentage(double a, double b, double PercentageFromPointA) {
    return a + (b - a) * PercentageFromPointA;
}
// Moves from a towards b by an absolute distance, whichever side b lies on: from 10 towards 4 by 3
// gives 7. The distance is not capped, so the result can pass b.
double clsSupport::GetPointOnLine2D(double a, double b, double DistanceFromPointA) {
    if (a == b) return a;
    return a + (b > a ? DistanceFromPointA : -DistanceFromPointA);
}

clsSupport::Point clsSupport::GetMidPointBetweenCoords(double x1, double y1, double x2, double y2) {
    return {(x1 + x2) / 2, (y1 + y2) / 2};
}
clsSupport::Point clsSupport::GetMiddleBetweenPoints(Point Point1, Point Point2) {
    return GetMidPointBetweenCoords(Point1.x, Point1.y, Point2.x, Point2.y);
}

// Writes each line as a*x + b*y = c and solves the pair by determinants. The lines count as
// endless, so the result may lie outside the given stretches. (0,0)-(4,4) with (0,4)-(4,0) has det
// -32 and meets at (2,2).
std::optional<clsSupport::Point> clsSupport::GetIntersectionPointFromCoords(double x1, double y1,
                                                                            double x2, double y2,
                                                                            double x3, double y3,
                                                                            double x4, double y4) {
    double a1 = y2 - y1, b1 = x1 - x2, c1 = a1 * x1 + b1 * y1;
    double a2 = y4 - y3, b2 = x3 - x4, c2 = a2 * x3 + b2 * y3;
    double det = a1 * b2 - a2 * b1;
    // Zero means parallel or identical lines, or a line whose two points coincide; no single
    // crossing exists then.
    if (det == 0) return std::nullopt;
    return Point{(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}
std::optional<clsSupport::Point> clsSupport::getIntersectionPointFromPoints(Point Line1_Point1,
                                                                            Point Line1_Point2,
                                                                            Point Line2_Point1,
                                                                            Point Line2_Point2) {
    return GetIntersectionPointFromCoords(Line1_Point1.x, Line1_Point1.y, Line1_Point2.x,
                                          Line1_Point2.y, Line2_Point1.x, Line2_Point1.y,
                                          Line2_Point2.x, Line2_Point2.y);
}

clsSupport::Point clsSupport::GetPointOnLineFromCoords(double x1, double y1, double x2, double y2,
                                                       double DistanceFromX1Y1) {
    double length = GetDistanceBetweenCoords(x1, y1, x2, y2);
    // Without a length there is no direction, and the division below would be by zero. Otherwise 5
    // along (0,0)-(6,8) gives f = 0.5 and the point (3,4).
    if (length == 0) return {x1, y1};
    double f = DistanceFromX1Y1 / length;
    return {x1 + (x2 - x1) * f, y1 + (y2 - y1) * f};
}
clsSupport::Point clsSupport::GetPointOnLineFromPoints(Point Point1, Point Point2,
                                                       double DistanceFromPoint1) {
    return GetPointOnLineFromCoords(Point1.x, Point1.y, Point2.x, Point2.y, DistanceFromPoint1);
}
clsSupport::Point clsSupport::GetPointOnLineFromCoordsPercentage(double x1, double y1, double x2,
                                                                 double y2,
                                                                 double PercentageBetweenFromX1Y1) {
    return {x1 + (x2 - x1) * PercentageBetweenFromX1Y1, y1 + (y2 - y1) * PercentageBetweenFromX1Y1};
}
clsSupport::Point clsSupport::GetPointOnLineFromPointsPercentage(
    Point Point1, Point Point2, double PercentageBetweenFromPoint1) {
    return GetPointOnLineFromCoordsPercentage(Point1.x, Point1.y, Point2.x, Point2.y,
                                              PercentageBetweenFromPoint1);
}

// Cubic Bezier on one axis, expanded into polynomial coefficients. Both end points come before
// both control points in the argument order. At t = 0 only p1 remains; at t = 1 the terms add up
// to p2. For 0, 10, 0, 10 the coefficients are c = 0, b = 30, a = -20, so t = 0.5 gives 5.
double clsSupport::GetBezier2DPercentage(double p1, double p2, double cp1, double cp2, double t) {
    double c = 3 * (cp1 - p1);
    double b = 3 * (cp2 - cp1) - c;
    double a = p2 - p1 - c - b;
    return a * t * t * t + b * t * t + c * t + p1;
}
// Step 0 is the start and Step equal to TotalSteps the end, so a full curve takes TotalSteps + 1
// points. TotalSteps must not be zero.
double clsSupport::GetBezier2D(double p1, double p2, double cp1, double cp2, double TotalSteps,
                               double Step) {
    return GetBezier2DPercentage(p1, p2, cp1, cp2, Step / TotalSteps);
}
clsSupport::Point clsSupport::GetBezierPoint(Point StartPoint, Point EndPoint,
                                             Point StartControlPoint, Point EndControlPoint,
                                             double TotalSteps, double Step) {
    return {GetBezier2D(StartPoint.x, EndPoint.x, StartControlPoint.x, EndControlPoint.x,
                        TotalSteps, Step),
            GetBezier2D(StartPoint.y, EndPoint.y, StartControlPoint.y, EndControlPoint.y,
                        TotalSteps, Step)};
}

// Compares coordinates exactly, without tolerance, and returns the first match or -1. A point
// recomputed with rounding differences is not found.
int clsSupport::GetIndexOfPointInVector(Point PointToFind, const std::vector<Point>& VectorArray) {
    for (std::size_t i = 0; i < VectorArray.size(); ++i) {
        if (VectorArray[i].x == PointToFind.x && VectorArray[i].y == PointToFind.y)
            return static_cast<int>(i);
    }
    return -1;
}

double clsSupport::randomEX(double Min, double Max, double Precision) {
    // Equal limits return at once, without drawing from the shared generator.
    if (Min == Max) return Min;
    // The + 1 lets floor reach Max: for 0 to 2, a draw of 0.9 gives 2.7 and so 2. Rounding happens
    // for a Precision of exactly 1.
    double v = core::Random::instance().uniform() * (Max - Min + 1) + Min;
    return Precision == 1 ? std::floor(v) : v;
}

// Shuffles by moving a randomly picked element out of the remaining ones until none is left. src
// is a by-value copy, so emptying it does not touch the caller's vector.
std::vector<std::any> clsSupport::RandomizeArray(std::vector<std::any> src) {
    std::vector<std::any> out;
    out.reserve(src.size());
    while (!src.empty()) {
        auto at = static_cast<std::size_t>(randomEX(0, static_cast<double>(src.size()) - 1));
        // Keeps the index valid even if the draw lands on the upper edge. The loop condition
        // ensures size() - 1 cannot wrap around.
        at = std::min(at, src.size() - 1);
        out.push_back(std::move(src[at]));
        src.erase(src.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// Builds the text from the seconds leftwards and drops fractions. With ":" and no flags, 5 gives
// "5", 65 gives "1:05" and 3725 gives "1:02:05".
std::string clsSupport::SecToTime(double sec, bool PaddMinutes, bool PaddHours,
                                  bool UseDoubleDigits, const std::string& Seperator) {
    double s = std::fmod(sec, 60);
    auto m = static_cast<long long>(std::floor(std::fmod(sec, 3600) / 60));
    auto h = static_cast<long long>(std::floor(sec / 3600));
    auto whole = static_cast<long long>(std::floor(s));
    std::string out = std::to_string(whole);
    // Seconds get their zero as soon as a larger unit will stand before them, hence the same tests
    // as for the minutes below.
    if (s < 10 && (h > 0 || m > 0 || UseDoubleDigits || PaddMinutes || PaddHours)) out = "0" + out;
    if (m > 0 || h > 0 || PaddMinutes || PaddHours) {
        std::string mm = std::to_string(m);
        if (m < 10 && (UseDoubleDigits || h > 0 || PaddHours)) mm = "0" + mm;
        out = mm + Seperator + out;
    }
    if (h > 0 || PaddHours) {
        std::string hh = std::to_string(h);
        // Hours are the leading unit, so a zero is added to them on request alone.
        if (h < 10 && UseDoubleDigits) hh = "0" + hh;
        out = hh + Seperator + out;
    }
    return out;
}

std::string clsSupport::uintToRGB(std::uint32_t color, bool AddPrefix) {
    char buf[16];
    // The top byte is ignored: 0x80FF7F00 gives "FF7F00".
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                  color & 0xFF);
    return (AddPrefix ? "0x" : "") + std::string(buf);
}
std::string clsSupport::uintToARGB(std::uint32_t color, bool AddPrefix) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", (color >> 24) & 0xFF);
    // Alpha is appended behind the colour, so 0x80FF7F00 gives "FF7F0080".
    return uintToRGB(color, AddPrefix) + buf;
}

std::string clsSupport::replace(const std::string& p_string, const std::string& string_to_replace,
                                const std::string& replace_with) {
    // An empty search text matches at every position without advancing, so the loop below would
    // not end.
    if (string_to_replace.empty()) return p_string;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = p_string.find(string_to_replace, from)) != std::string::npos;) {
        out.append(p_string, from, at - from).append(replace_with);
        // Searching resumes after the match in the source, so inserted text is not searched again
        // and replacing "a" with "aa" still ends.
        from = at + string_to_replace.size();
    }
    return out.append(p_string, from);
}

std::string clsSupport::trim(const std::string& p_string) {
    // isspace is undefined for negative values, which a plain char can hold, hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t b = 0, e = p_string.size();
    while (b < e && space(p_string[b])) ++b;
    while (e > b && space(p_string[e - 1])) --e;
    return p_string.substr(b, e - b);
}

std::string clsSupport::padLeft(const std::string& p_string, const std::string& p_padChar,
                                std::size_t p_length) {
    // Empty padding would not lengthen the text, and the loop would run forever. Longer padding is
    // added whole and may overshoot: "7" padded with "ab" to 4 becomes "abab7".
    if (p_padChar.empty()) return p_string;
    std::string out = p_string;
    while (out.size() < p_length) out = p_padChar + out;
    return out;
}

std::string clsSupport::escapePattern(const std::string& p_pattern) {
    std::string out;
    for (char c : p_pattern) {
        // Looks at input characters one by one, so an added backslash is not escaped again: "a.b"
        // becomes "a\.b".
        if (std::string_view("][{}()*+?.\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Escapes the content but adds no surrounding quotation marks; the caller supplies those.
std::string clsSupport::_quote(const std::string& p_string) {
    std::string out;
    for (char c : p_string) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

char32_t clsSupport::_swapCase(char32_t p_char) {
    // Upper and lower case lie 32 apart in ASCII. Letters outside A to Z, accented ones included,
    // come back unchanged.
    if (p_char >= U'a' && p_char <= U'z') return p_char - 32;
    if (p_char >= U'A' && p_char <= U'Z') return p_char + 32;
    return p_char;
}

std::uint32_t clsSupport::_minimum(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return std::min({a, b, c});
}
