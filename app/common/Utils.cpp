/*
 * Helpers for numbers, angles, text and random values, together with calls that drive a list of
 * controls. The random ones draw from the shared core::Random instance, and getMemory reads the
 * process's figures from the system. pointAngle and the unit conversions normalise through
 * fixAngle, which corrects by a single turn. The control calls share one walk over a copy of the
 * list, while destroyControls walks the caller's own list because it empties it.
 */
#include "common/Utils.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/core/random.h"

namespace {

// Reads a text the way a script runtime reads a number: optional blanks, sign, digits with
// an optional fraction, an optional exponent, blanks.
bool readsAsNumber(const std::string& text) {
    std::size_t i = 0, n = text.size();
    auto blank = [&](std::size_t k) { return k < n && (text[k] == ' ' || text[k] == '\t'); };
    auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    while (blank(i)) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (digit(i)) ++i, digits = true;
    if (i < n && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, digits = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark must be followed by digits, so "2e" is not a number.
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    while (blank(i)) ++i;
    return i == n;
}

// The copy shares ownership, so a control dropped from the list during the walk stays alive and is
// still called. One added during the walk is not called.
template <typename Call>
void eachControlLastFirst(const Utils::Controls* controls, Call call) {
    if (controls == nullptr) return;
    // A copy, so a control that changes the list while called does not upset the walk.
    Utils::Controls snapshot = *controls;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (*it) call(**it);
    }
}

}  // namespace

// The last two entries take two bytes each in UTF-8, which is why filterString compares whole
// characters and not bytes.
const std::vector<std::string> Utils::filterChars = {"\"", "'",  ",",  ".",      "!",     "?",
                                                     "-",  "\r", "\n", "\u00A1", "\u00BF"};

double Utils::Clamp(double num, double min, double max) {
    if (num < min) num = min;
    if (num > max) num = max;
    return num;
}

// There is always at least one piece: an empty source gives one empty string, and "a,,b" gives
// "a", "" and "b".
std::vector<std::string> Utils::CreateStringVector(const std::string& source) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = source.find(',', start);
        pieces.push_back(source.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

// The shorter way round: 350 and 10 differ by 340, which becomes 20. The two angles must lie
// within 360 of each other.
double Utils::angleDiff(double a1, double a2) {
    double diff = std::abs(a1 - a2);
    return diff > 180 ? 360 - diff : diff;
}

// Adds or takes off one turn at most: -30 becomes 330, but 725 becomes 365. Exactly 360 is left as
// it is.
double Utils::fixAngle(double iAngle) {
    if (iAngle > 360) iAngle -= 360;
    if (iAngle < 0) iAngle += 360;
    return iAngle;
}

double Utils::toDegrees(double iDir) {
    return fixAngle(iDir) * 180.0 / std::numbers::pi;
}

double Utils::toRadians(double iDir) {
    return fixAngle(iDir) * std::numbers::pi / 180.0;
}

// Gives 1 when the shorter turn is towards larger angles, else -1. From 350 to 10, t is 170, which
// is above 10, so 1; from 10 to 350, t is 190, so -1. Equal angles give 1 and exactly opposite
// ones such as 0 and 180 give -1.
int Utils::turnDirection(double iOldDir, double iNewDir) {
    double t = iOldDir > iNewDir ? iOldDir - 180 : iOldDir + 180;
    return t > iNewDir ? 1 : -1;
}

double Utils::getDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// atan2 yields -180 to 180, so one turn is enough to bring it to 0 to 360. A target with the same
// x and a smaller y gives 270.
double Utils::pointAngle(double sourceX, double sourceY, double targetX, double targetY) {
    return fixAngle(std::atan2(targetY - sourceY, targetX - sourceX) * 180.0 / std::numbers::pi);
}

std::string Utils::filterString(const std::string& input) {
    std::string out;
    for (std::size_t i = 0; i < input.size();) {
        // One UTF-8 character at a time; only ASCII letters have a lower-case form that
        // could matter, and none of them is filtered, so the character itself is compared.
        unsigned char lead = static_cast<unsigned char>(input[i]);
        // The lead byte tells the length. A stray continuation byte counts as one character, and
        // substr stops at the end if the last character is cut short.
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
        std::string ch = input.substr(i, length);
        if (std::find(filterChars.begin(), filterChars.end(), ch) == filterChars.end()) out += ch;
        i += length;
    }
    return out;
}

std::string Utils::zeroPad(long long number, int width) {
    std::string text = std::to_string(number);
    while (static_cast<int>(text.size()) < width) text = "0" + text;
    return text;
}

// Cuts towards zero and does not round: 1.239 gives 1.23.
double Utils::fix2dec(double num) {
    return std::trunc(num * 100) / 100;
}

std::string Utils::formatCurrency(double n, bool commas, bool decimal, bool sign) {
    bool negative = n < 0;
    double magnitude = std::abs(n);
    double whole = std::floor(magnitude);
    long long cents = std::llround((magnitude - whole) * 100);
    // Rounding can fill up a whole unit: 2.999 gives 100 cents, which carry over to make 3.00. The
    // carry applies even when the decimals are not shown.
    if (cents >= 100) {
        whole += 1;
        cents -= 100;
    }
    std::string digits = std::to_string(static_cast<long long>(whole));
    if (commas) {
        // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and
        // then 1,234,567.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    }
    std::string out;
    if (negative) out += "-";
    if (sign) out += "$";
    out += digits;
    if (decimal) out += "." + zeroPad(cents, 2);
    return out;
}

// "level12" gives "12"; for "btn7" the pair "n7" is no number, so "7" is returned. The last
// character comes back even when it is no digit, so callers must check it.
std::string Utils::GetNumFromName(const std::string& targ) {
    if (targ.size() >= 2) {
        std::string lastTwo = targ.substr(targ.size() - 2);
        if (readsAsNumber(lastTwo)) return lastTwo;
    }
    return targ.empty() ? std::string() : targ.substr(targ.size() - 1);
}

int Utils::getRandomInt(int min, int max) {
    return core::Random::instance().integer(min, max);
}

double Utils::getRandomNumber(double min, double max) {
    return core::Random::instance().uniform(min, max);
}

std::vector<double> Utils::adjustArray(const std::vector<double>& array, double amount) {
    std::vector<double> out;
    out.reserve(array.size());
    for (double value : array) out.push_back(value + amount);
    return out;
}

void Utils::startControls(const Controls* controls) {
    eachControlLastFirst(controls, [](IControllable& c) { c.Start(); });
}
void Utils::stopControls(const Controls* controls) {
    eachControlLastFirst(controls, [](IControllable& c) { c.Stop(); });
}
void Utils::pauseControls(const Controls* controls) {
    eachControlLastFirst(controls, [](IControllable& c) { c.Pause(); });
}
void Utils::resumeControls(const Controls* controls) {
    eachControlLastFirst(controls, [](IControllable& c) { c.Resume(); });
}
void Utils::resetControls(const Controls* controls) {
    eachControlLastFirst(controls, [](IControllable& c) { c.Reset(); });
}

// Destroy must not add or remove entries in this list, since the walk runs on the list itself.
void Utils::destroyControls(Controls* controls) {
    if (controls == nullptr) return;
    for (auto it = controls->rbegin(); it != controls->rend(); ++it) {
        if (*it) {
            // Keeps the control alive until its Destroy has returned, even if that call releases
            // other references.
            std::shared_ptr<IControllable> control = *it;
            control->Destroy();
            *it = nullptr;
        }
    }
    controls->clear();
}

double Utils::getMemory() {
    // Resident pages that are not shared with other processes.
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0, shared = 0;
    // The figures are in pages, hence the page size below. With 30000 resident, 10000 shared and
    // 4096-byte pages the result is 78.125. An unreadable file gives 0.
    if (!(statm >> size >> resident >> shared)) return 0;
    double bytes =
        static_cast<double>(resident - shared) * static_cast<double>(sysconf(_SC_PAGESIZE));
    return bytes / (1024.0 * 1024.0);
}
