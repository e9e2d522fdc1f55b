/*
 * Ties a sound manager's entry in Root to this object's lifetime.
 */
#include "common/SoundRegistration.h"

#include "Root.h"

SoundRegistration::SoundRegistration(sound::SoundManager* manager) : manager_(manager) {
    Root::AddSM(manager_);
}

SoundRegistration& SoundRegistration::operator=(SoundRegistration&& other) noexcept {
    if (this != &other) {
        // The old manager is deregistered before the other's is taken over; emptying the source
        // prevents a second removal.
        reset();
        manager_ = std::exchange(other.manager_, nullptr);
    }
    return *this;
}

void SoundRegistration::reset() {
    if (manager_ != nullptr) Root::RemoveSM(std::exchange(manager_, nullptr));
}
