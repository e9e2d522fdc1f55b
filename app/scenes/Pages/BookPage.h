#pragma once
// The one page object of the storybook: shows page after page, lays the words out in the
// reader bar and plays the page's slice of the narration while the spoken word turns blue.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/core/signal.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/sound/channel.h"
#include "platform/tween/tweener.h"

class BookPage : public gpu::Sprite {
  public:
    static constexpr const char* SCENE_LOADED = "sceneLoaded";
    static constexpr const char* TRANSITION_FINISHED = "transitionFinished";

    // `readerBar` is the image of the scene's "Text_Holder"; page 1 starts loading at once.
    static std::shared_ptr<BookPage> make(gpu::ImagePtr readerBar);
    explicit BookPage(gpu::ImagePtr readerBar);
    ~BookPage() override;

    int currentPage = 1;
    std::vector<std::string> words;
    std::vector<int> CueVector;
    std::vector<gpu::TextFieldPtr> WordBoxes;
    long long CueTimer = 0;
    long long PreviousTime = 0, CurrentTime = 0;
    bool NarrationDone = true;
    bool NarrationStarted = false;
    bool PageLoaded = false;
    bool paused = false;
    long long NarrationPausePoint = 0, CuePointPausePoint = 0;

    void NextPage();
    void PreviousPage();
    void BeginNarration();
    void MuteNarration(bool mute);
    void Destroy();
    // The key of the pending BeginNarration call, which the scene cancels on a turn.
    tween::CallKey beginNarrationKey() const { return {this, "BeginNarration"}; }

    // For tests and the scene: the reader box and its lines.
    const gpu::SpritePtr& readerBox() const { return readerBox_; }
    const gpu::SpritePtr& line(int k) const { return lines_[k]; }
    const gpu::ImagePtr& currentPicture() const { return currentPicture_; }
    const gpu::ImagePtr& oldPicture() const { return oldPicture_; }
    const sound::Channel& narrationChannel() const { return narration_; }
    // The word sound played by the last tap on a word, and its channel.
    const std::shared_ptr<const sound::Sound>& lastWordSound() const { return wordSound_; }
    const sound::Channel& wordChannel() const { return wordChannel_; }
    assets::AssetSet* assetSet() const { return assets_.get(); }
    bool destroyed() const { return destroyed_; }

  private:
    void start();
    void LoadWords();
    void BuildInitialScene();
    void AddReaderBox();
    void EmptyReaderBox();
    void PositionWords();
    void FadeInOutText(bool fadeIn = false);
    void Resume(bool startPage = false);
    void Stop();
    void InitializeTimer();
    void CuePointTimer();
    void PressWord(core::Event& event);
    void FadeText(const gpu::TextFieldPtr& box);
    void TransitionForward();
    void TransitionBackward();
    void FocusLost();
    void FocusGained();
    void turn(int step);
    void slide(bool forward);
    void loadPage(std::function<void()> then);
    std::string pageText() const;
    std::string cueText() const;
    void setAllBlack();
    void releaseWordSounds();

    gpu::ImagePtr readerBar_;
    gpu::SpritePtr readerBox_, holder_;
    gpu::SpritePtr lines_[5];
    gpu::ImagePtr currentPicture_, oldPicture_;
    std::unique_ptr<assets::AssetSet> assets_;
    sound::Channel narration_;
    std::shared_ptr<const sound::Sound> wordSound_;
    sound::Channel wordChannel_;
    std::string releaseAfterSlide_;
    bool destroyed_ = false;
    bool frameStepOn_ = false;
    core::ScopedConnection activated_, deactivated_;
};
