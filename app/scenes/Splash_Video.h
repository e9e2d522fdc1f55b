#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/container.h"

class MobileVideo;

// The phone and tablet start: the splash films, one after another on the classic layer with
// the GPU layer's surface hidden, then the main menu.
class Splash_Video : public gpu::Sprite {
  public:
    static constexpr double kFilmDelaySeconds = 1.0;

    static std::shared_ptr<Splash_Video> make(int dummy);
    // The same scene on another film list (names and widths as the settings give them).
    static std::shared_ptr<Splash_Video> make(const std::string& files, const std::string& widths);
    explicit Splash_Video(const std::string& dummy = "");
    ~Splash_Video() override;

    // Which film plays (or played last), and the player while it lives.
    std::size_t filmIndex() const { return index_; }
    MobileVideo* player() const { return player_.get(); }

  private:
    std::shared_ptr<Splash_Video> self();
    void build(const std::string& files, const std::string& widths);
    void playFilm();
    void onFilmEnded();
    void onDispose();

    std::vector<std::string> files_;
    std::vector<std::string> widths_;
    std::size_t index_ = 0;
    std::unique_ptr<MobileVideo> player_;
    gpu::SpritePtr layer_;
    bool surfaceHidden_ = false;
};
