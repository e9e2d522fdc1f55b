#pragma once
#include <memory>
#include <vector>

#include "platform/gpu/juggler.h"
#include "platform/gpu/quad.h"

namespace gpu {

// A picture that steps through a list of textures at `fps` frames a second while it is on
// a frame clock and playing. It sends "complete" at the end of every pass; a looping clip
// then starts over, a non-looping one stays on its last frame and stops playing.
// A clip without frames draws nothing (logged once by whoever made it from a name).
class MovieClip : public Image, public Animatable {
  public:
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps = 12);

    void play();
    void pause();
    // Stops and goes back to frame 0.
    void stop();

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    double fps() const { return fps_; }
    void setFps(double fps);
    int numFrames() const { return static_cast<int>(textures_.size()); }
    int currentFrame() const { return frame_; }
    void setCurrentFrame(int frame);
    bool isPlaying() const;
    bool isComplete() const;
    double totalTime() const;

    void advanceTime(double seconds) override;
    void dispose() override;

  private:
    void showFrame(int frame);

    std::vector<std::shared_ptr<Texture>> textures_;
    double fps_;
    double time_ = 0;  // within the current pass
    int frame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace gpu
