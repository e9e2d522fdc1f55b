#pragma once
#include <span>
#include <string_view>

namespace core {

// One numeric property of objects of type T, by name: how to read it and how to write it.
// A class lists its properties once in a table and answers PropertyTarget through
// readProperty/writeProperty.
template <class T>
struct NumericProperty {
    std::string_view name;
    double (*get)(const T&);
    void (*set)(T&, double);
};

// False, leaving `value` alone, when the table has no such property.
template <class T>
bool readProperty(std::span<const NumericProperty<T>> table, const T& object, std::string_view name,
                  double& value) {
    for (const NumericProperty<T>& p : table) {
        if (p.name == name) {
            value = p.get(object);
            return true;
        }
    }
    return false;
}

template <class T>
bool writeProperty(std::span<const NumericProperty<T>> table, T& object, std::string_view name,
                   double value) {
    for (const NumericProperty<T>& p : table) {
        if (p.name == name) {
            p.set(object, value);
            return true;
        }
    }
    return false;
}

}  // namespace core
