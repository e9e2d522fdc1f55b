#pragma once
#include <utility>

namespace sound {
class SoundManager;
}

// A sound manager's place in Root's registry (Root::AddSM) for the life of this object: it
// removes the manager again (Root::RemoveSM) when destroyed or reset. Declare it after the
// manager it registers, so that it goes first. Move-only.
class SoundRegistration {
  public:
    SoundRegistration() = default;
    explicit SoundRegistration(sound::SoundManager* manager);
    SoundRegistration(SoundRegistration&& other) noexcept
        : manager_(std::exchange(other.manager_, nullptr)) {}
    SoundRegistration& operator=(SoundRegistration&& other) noexcept;
    SoundRegistration(const SoundRegistration&) = delete;
    SoundRegistration& operator=(const SoundRegistration&) = delete;
    ~SoundRegistration() { reset(); }

    void reset();
    sound::SoundManager* manager() const { return manager_; }

  private:
    sound::SoundManager* manager_ = nullptr;
};
