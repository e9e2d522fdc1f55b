#pragma once
// Helpers shared by the fuzz targets.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Parsers log every refusal; thousands of inputs would flood the test output.
// VARDEL2_FUZZ_VERBOSE=1 keeps the log, to see why an input was refused.
inline void quietLogs() {
    static const bool once = [] {
        const char* verbose = std::getenv("VARDEL2_FUZZ_VERBOSE");
        if (!verbose || std::string_view(verbose) != "1") core::Log::setEcho(false);
        return true;
    }();
    (void)once;
}

// Reads structured choices from the front of an input, the rest staying text.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return size_ > 0 ? (--size_, *data_++) : std::uint8_t{0}; }
    double number() {
        double v = 0;
        if (size_ >= sizeof v) {
            std::memcpy(&v, data_, sizeof v);
            data_ += sizeof v;
            size_ -= sizeof v;
        }
        return v;
    }
    std::string text(std::size_t most) {
        std::size_t n = std::min<std::size_t>(byte() % (most + 1), size_);
        std::string s(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return s;
    }
    std::string_view rest() const { return asText(data_, size_); }
    bool empty() const { return size_ == 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace fuzz
