/*
 * Reads one saved value and converts it from whichever kind the store holds to the kind the caller
 * asked for. Each reader fetches the value once and tries the kinds in turn; a kind with no branch
 * ends as nullopt, or as false in isZeroOrFalse. Nothing is written back to the store.
 */
#include "common/StoredValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/store/store.h"

namespace stored {
namespace {

std::optional<double> numberInText(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // from_chars accepts a leading minus but no plus.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up, so "12px" is refused. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string textOfNumber(double v) {
    char buffer[64];
    // Whole numbers below 1e21 are written out in full; others in the shortest exact form.
    if (std::trunc(v) == v && std::abs(v) < 1e21) {
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
        // Negative zero would print as "-0", so both zeros are answered here.
        return v == 0 ? "0" : buffer;
    }
    // to_chars writes no terminator, so the string is built from the two pointers.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::optional<double> number(const store::Store& saved, std::string_view key) {
    const store::Value v = saved.get(key);
    if (const auto* d = std::get_if<double>(&v)) {
        return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* t = std::get_if<std::string>(&v)) return numberInText(*t);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::string> text(const store::Store& saved, std::string_view key) {
    const store::Value v = saved.get(key);
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    if (const auto* d = std::get_if<double>(&v)) {
        return std::isfinite(*d) ? std::optional<std::string>(textOfNumber(*d)) : std::nullopt;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "true" : "false");
    return std::nullopt;
}

// A text never counts here, not even "0", and neither does NaN.
bool isZeroOrFalse(const store::Store& saved, std::string_view key) {
    const store::Value v = saved.get(key);
    if (const auto* d = std::get_if<double>(&v)) return *d == 0;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i == 0;
    if (const auto* b = std::get_if<bool>(&v)) return !*b;
    return false;
}

}  // namespace stored
