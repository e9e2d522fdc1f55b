#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/property_target.h"

namespace tween {

// Plain values made tweenable: each named property is a getter and a setter.
// The tween engine holds it weakly like any other target, so keep the shared_ptr as long as
// the values live (for a member, as a member next to it):
//
//     score_ = tween::ValueTarget::make("value", [this] { return risingScore_; },
//                                       [this](double v) { risingScore_ = static_cast<int>(v); });
//     tween::Tweener::instance().to(score_, 0.3, {{"value", 500}}, {.ease = "linear"});
//
// A setter that stores into a whole-number field cuts the fraction itself, as above.
class ValueTarget : public core::PropertyTarget {
  public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    static std::shared_ptr<ValueTarget> make(std::string name, Getter get, Setter set) {
        auto target = std::make_shared<ValueTarget>();
        target->add(std::move(name), std::move(get), std::move(set));
        return target;
    }

    ValueTarget& add(std::string name, Getter get, Setter set) {
        properties_[std::move(name)] = Accessors{std::move(get), std::move(set)};
        return *this;
    }

    bool getProperty(std::string_view name, double& value) const override {
        auto it = properties_.find(name);
        if (it == properties_.end() || !it->second.get) return false;
        value = it->second.get();
        return true;
    }

    bool setProperty(std::string_view name, double value) override {
        auto it = properties_.find(name);
        if (it == properties_.end() || !it->second.set) return false;
        it->second.set(value);
        return true;
    }

  private:
    struct Accessors {
        Getter get;
        Setter set;
    };
    std::map<std::string, Accessors, std::less<>> properties_;
};

}  // namespace tween
