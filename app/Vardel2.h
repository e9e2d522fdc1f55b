#pragma once
#include <memory>

namespace store {
class Store;
}

// The application's entry object: runs the start-up and owns the saved settings.
class Vardel2 {
  public:
    // The saved-settings store "Vardel2SavedData", open for the whole run.
    static inline std::shared_ptr<store::Store> savedVariablesObject;

    // Copies the saved volumes, name and page into the settings, writes the defaults of
    // those missing back, then flushes the store once.
    static void setSharedData(store::Store& saved);
};
