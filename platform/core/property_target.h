#pragma once
#include <string>
#include <string_view>

namespace core {

// Anything whose numeric properties can be read and written by name: display objects of
// both layers, and plain values wrapped by the tween engine. The tween engine holds targets
// through weak pointers to this interface, so a freed object's tweens end silently.
class PropertyTarget {
  public:
    virtual ~PropertyTarget() = default;

    // False when the object has no such property.
    virtual bool getProperty(std::string_view name, double& value) const = 0;
    // Whole-number properties cut the fraction toward zero themselves.
    virtual bool setProperty(std::string_view name, double value) = 0;
    // Names the object in warnings: its kind, and its own name where it has one.
    virtual std::string describeTarget() const { return "an object without a name"; }
};

}  // namespace core
