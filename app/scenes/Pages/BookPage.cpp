/*
 * Turns the pages of the storybook: loads a page's picture and word sounds, lays its words out in
 * the bar and colours them in step with the narration. `start` and `turn` both go through
 * `loadPage`, which continues in `BuildInitialScene` or `slide`; both of these rebuild the bar and
 * call `Resume`, whose delayed call starts the sound and the frame step. `currentPage` picks the
 * text, cue points and picture, so it has to change before they are read. `NarrationDone` ties the
 * parts together: while it is false the frame step may run, and once it is true words answer to
 * taps. Losing focus saves the position, and regaining it plays on from there.
 */
#include "scenes/Pages/BookPage.h"

#include <set>

#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/core/log.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/touch.h"
#include "platform/host/runtime.h"
#include "platform/sound/mixer.h"
#include "platform/store/store.h"
#include "scenes/Pages/PageManager.h"
#include "scenes/Pages/StoryWords.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr bool kWordsBold = true;  // the words are set in the bold face
constexpr std::uint32_t kBlue = 0x0000FF;
// The tag half of the key that names the frame listener; together with `this` it lets `Stop`
// remove the listener that `BeginNarration` added.
constexpr core::ListenerKey kFrameKey{nullptr, 0x5107};

// Milliseconds, the same unit as the cue points, so differences can be added straight to
// `CueTimer`.
long long now() {
    return host::Runtime::instance().milliseconds();
}

// The request waits 0.15 s on the juggler, so the page is built first; without a current display
// layer nothing is requested.
void askForCollectionSoon() {
    if (auto* layer = gpu::DisplayLayer::current())
        layer->juggler().delayedCall(0.15,
                                     [] { host::Runtime::instance().requestGarbageCollection(); });
}

}  // namespace

// Loading starts here and not in the constructor, because `loadPage` takes a weak pointer to the
// page and that needs the shared owner to exist.
std::shared_ptr<BookPage> BookPage::make(gpu::ImagePtr readerBar) {
    auto page = std::make_shared<BookPage>(std::move(readerBar));
    page->start();
    return page;
}

BookPage::BookPage(gpu::ImagePtr readerBar) : readerBar_(std::move(readerBar)) {}

BookPage::~BookPage() = default;

// The count starts at 0 while `currentPage` starts at 1, so page 1 reads the second `Page` element
// and the first one is passed over. Without the XML, or past its last element, the text is empty
// and the page has no words.
std::string BookPage::pageText() const {
    auto xml = PageManager::NarrationXML;
    if (!xml) return {};
    int index = 0;
    for (pugi::xml_node p : xml->child("Pages").children("Page"))
        if (index++ == currentPage) return p.child_value("PageText");
    return {};
}

// Counts the elements exactly as `pageText` does, so that words and cue points come from the same
// `Page`.
std::string BookPage::cueText() const {
    auto xml = PageManager::NarrationXML;
    if (!xml) return {};
    int index = 0;
    for (pugi::xml_node p : xml->child("Pages").children("Page"))
        if (index++ == currentPage) return p.child_value("CuePoints");
    return {};
}

void BookPage::start() {
    assets_ = std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    assets_->setName("BookPage");
    assets_->enqueue("textures/1x/Pages/page1.jpg");
    LoadWords();
    loadPage([this] { BuildInitialScene(); });
}

// Runs `then` once, when the load reports 1.0; smaller ratios are ignored. `then` captures a bare
// `this`, so the locked `self` has to stay alive until it returns.
void BookPage::loadPage(std::function<void()> then) {
    std::weak_ptr<BookPage> weak = core::weakFrom(this);
    assets_->loadQueue([weak, then](double ratio) {
        auto self = weak.lock();
        if (ratio < 1.0 || !self || self->destroyed_) return;  // a destroyed page builds nothing
        askForCollectionSoon();
        then();
    });
}

// Queues the sounds of the current page's words. It must run before `loadPage`, so that they
// arrive with the picture, and in `turn` after `currentPage` has changed.
void BookPage::LoadWords() {
    for (const std::string& piece : pages::splitWords(pageText())) {
        if (auto name = pages::wordSoundName(piece))
            assets_->enqueue("audio/IndividualWords/" + *name + ".mp3");
        else
            core::Log::error("BookPage: no sound file can be named after the word \"" + piece +
                             "\"");
        core::Log::debug("Word: " + piece);
    }
}

void BookPage::BuildInitialScene() {
    auto texture = assets_->getTexture("page1");
    if (!texture) core::Log::error("BookPage: page picture page1 is missing");
    // Both pictures start with the same texture, the old one at index 0 and the current one at
    // index 1. `turn` and `slide` put their replacements at these indexes, which keeps the reader
    // box in front.
    oldPicture_ = addChild(std::make_shared<gpu::Image>(texture));
    currentPicture_ = addChild(std::make_shared<gpu::Image>(texture));
    // Listeners run before the reader box is made, so they still find `WordBoxes` empty.
    dispatchEventWith(SCENE_LOADED, true);
    AddReaderBox();
    PositionWords();
    FadeInOutText(true);
    Resume(true);
    activated_ = host::Runtime::instance().activated.connectScoped(
        core::weakBind(this, &BookPage::FocusGained));
    deactivated_ = host::Runtime::instance().deactivated.connectScoped(
        core::weakBind(this, &BookPage::FocusLost));
}

// Builds the bar at the bottom of the stage and one text box per word. The word boxes get no
// parent here; `PositionWords` has to follow to place them.
void BookPage::AddReaderBox() {
    readerBox_ = std::make_shared<gpu::Sprite>();
    readerBox_->addChild(readerBar_);
    readerBox_->setPosition(0, Zentrova::STAGE_HEIGHT - readerBar_->height());
    addChild(readerBox_);
    CueVector = pages::parseCuePoints(cueText());
    words = pages::splitWords(pageText());
    std::weak_ptr<BookPage> weak = core::weakFrom(this);
    for (const std::string& word : words) {
        // The 1 by 1 size is a start value: auto-sizing grows the box to its text, and
        // `PositionWords` relies on that width.
        auto box = std::make_shared<gpu::TextField>(1, 1, word, "Corbel", 24, kBlack, kWordsBold);
        box->setAutoSize(gpu::AutoSize::Both);
        std::weak_ptr<gpu::TextField> weakBox = box;
        // The box owns this listener, so a strong pointer to the box in it would keep the box
        // alive for good.
        box->addEventListener(gpu::events::kTouch, [weak, weakBox](core::Event& event) {
            auto self = weak.lock();
            auto b = weakBox.lock();
            auto* touch = dynamic_cast<gpu::TouchEvent*>(&event);
            if (self && b && touch && touch->getTouch(b.get(), gpu::TouchPhase::Began))
                self->PressWord(event);
        });
        WordBoxes.push_back(box);
    }
}

void BookPage::EmptyReaderBox() {
    for (auto& box : WordBoxes) box->dispose();
    WordBoxes.clear();
    for (auto& line : lines_)
        if (line) line->dispose();
    if (holder_) holder_->dispose();
    holder_.reset();
    words.clear();
    if (readerBox_) {
        // The bar is taken out first because the next line disposes the reader box with its
        // children, and the next `AddReaderBox` uses the same bar again.
        readerBox_->removeChild(readerBar_);
        readerBox_->removeFromParent(true);
    }
    readerBox_.reset();
}

// Measures the boxes, lets `layoutWords` give them lines and positions, and hangs them in new line
// sprites. The lines start transparent and stay so until `FadeInOutText(true)`.
void BookPage::PositionWords() {
    std::vector<double> widths;
    for (auto& box : WordBoxes) widths.push_back(box->width());
    pages::LineLayout layout = pages::layoutWords(widths);
    for (auto& line : lines_) {
        line = std::make_shared<gpu::Sprite>();
        line->setAlpha(0);
    }
    for (std::size_t i = 0; i < WordBoxes.size(); ++i) {
        const auto& place = layout.words[i];
        // A word with a negative line got no place; it joins no line sprite and is not shown.
        if (place.line < 0) continue;
        WordBoxes[i]->setPosition(place.x, 0);
        lines_[place.line]->addChild(WordBoxes[i]);
    }
    holder_ = std::make_shared<gpu::Sprite>();
    for (int k = 0; k < layout.shownLines; ++k) {
        lines_[k]->setPosition(layout.lineX(k), pages::LineLayout::lineY(k));
        holder_->addChild(lines_[k]);
    }
    holder_->setY((readerBox_->height() - holder_->height()) / 2);
    readerBox_->addChild(holder_);
}

// Fading in waits 2 s, the time `slide` needs for its 0.5 s delay and 1.5 s move; fading out
// starts at once.
void BookPage::FadeInOutText(bool fadeIn) {
    auto& tweener = tween::Tweener::instance();
    for (auto& line : lines_) {
        if (!line) continue;
        if (fadeIn)
            tweener.to(line, 0.5, {{"alpha", 1.0}}, {.delay = 2.0});
        else
            tweener.to(line, 0.5, {{"alpha", 0.0}});
    }
}

// Clearing `NarrationDone` already blocks word taps during the wait, unless the sound is muted.
// The words are fully visible after 2.5 s, so the voice begins after them in both cases.
void BookPage::Resume(bool startPage) {
    CueTimer = 0;
    NarrationDone = false;
    paused = false;
    tween::Tweener::instance().delayedCall(startPage ? 4.0 : 3.0,
                                           core::weakBind(this, &BookPage::BeginNarration),
                                           beginNarrationKey());
}

// `CueTimer` is a position in the whole narration sound, not the time since the page opened. With
// a first cue of 12000 it starts at 12000, where `BeginNarration` also starts the sound.
void BookPage::InitializeTimer() {
    CueTimer = 0 + (CueVector.empty() ? 0 : CueVector.front());
    PreviousTime = CurrentTime = now();
}

void BookPage::BeginNarration() {
    // Set before the mute check, so that a page opened while muted can still be started by
    // `MuteNarration(false)`.
    PageLoaded = true;
    if (PageManager::muted) return;
    NarrationStarted = true;
    NarrationDone = false;  // also after a mute and unmute, the step must run again
    InitializeTimer();
    // An unmute comes here with the listener still on; adding it twice would break the pairing
    // with the single removal in `Stop`.
    if (!frameStepOn_) {
        frameStepOn_ = true;
        addEventListener(gpu::events::kEnterFrame, [this](core::Event&) { CuePointTimer(); },
                         {this, kFrameKey.tag});
    }
    core::Log::debug("Begin Narration");
    narration_.stop();
    narration_ = sound::play(PageManager::NarrationSound, CueVector.empty() ? 0 : CueVector.front(),
                             0, Zentrova::voiceVolume);
}

// Runs once a frame and moves `CueTimer` on by the real time passed: from 12000, with clock
// readings of 1000 and then 1016, it becomes 12016. The boxes' own colours are the highlight's
// state; they are read into `colours`, changed by `stepHighlight` and written back.
void BookPage::CuePointTimer() {
    if (PageManager::muted || NarrationDone || paused) return;
    CurrentTime = now();
    CueTimer += CurrentTime - PreviousTime;
    PreviousTime = CurrentTime;
    std::vector<pages::WordColour> colours;
    for (auto& box : WordBoxes)
        colours.push_back(box->color() == kBlue ? pages::WordColour::Blue
                                                : pages::WordColour::Black);
    const bool done = pages::stepHighlight(CueVector, CueTimer, colours);
    // Only the words that change are drawn again.
    for (std::size_t i = 0; i < WordBoxes.size(); ++i) {
        const std::uint32_t colour = colours[i] == pages::WordColour::Blue ? kBlue : kBlack;
        if (WordBoxes[i]->color() != colour) WordBoxes[i]->setColor(colour);
    }
    // The sound does not end with the page, so it is stopped here; the flag then opens the words
    // to taps.
    if (done) {
        core::Log::debug("Stop Sound");
        narration_.stop();
        NarrationDone = true;
    }
}

// Plays a tapped word's sound and turns the word blue for half a second. Taps are refused while
// the narration runs, since it uses the same blue for the spoken word.
void BookPage::PressWord(core::Event& event) {
    if (!(NarrationDone || PageManager::muted)) return;
    auto* box = dynamic_cast<gpu::TextField*>(event.currentTarget);
    if (!box) return;
    for (const std::string& word : words) {
        // Finding the word by text is enough even when it occurs twice: the sound is the same, and
        // the box coloured is the one tapped.
        if (word != box->text()) continue;
        auto name = pages::wordSoundName(word);
        auto sound = name ? assets_->getSound(*name) : nullptr;
        if (!sound) {  // a word without its sound does nothing
            core::Log::debug("BookPage: no sound for the word \"" + word + "\"");
            return;
        }
        wordSound_ = sound;
        wordChannel_ = sound::play(sound, 0, 0, Zentrova::voiceVolume);
        box->setColor(kBlue);
        std::weak_ptr<gpu::TextField> weakBox = core::weakFrom(box);
        std::weak_ptr<BookPage> weak = core::weakFrom(this);
        tween::Tweener::instance().delayedCall(0.5, [weak, weakBox] {
            auto self = weak.lock();
            auto b = weakBox.lock();
            if (self && b) self->FadeText(b);
        });
        return;
    }
}

void BookPage::FadeText(const gpu::TextFieldPtr& box) {
    box->setColor(kBlack);
}

void BookPage::setAllBlack() {
    for (auto& box : WordBoxes)
        if (box->color() != kBlack) box->setColor(kBlack);
}

// Leaves `NarrationDone` alone; `turn` sets it itself right afterwards.
void BookPage::Stop() {
    setAllBlack();
    narration_.stop();
    if (frameStepOn_) {
        removeEventListener(gpu::events::kEnterFrame, {this, kFrameKey.tag});
        frameStepOn_ = false;
    }
}

// Muting ends the narration, so words can be tapped. Unmuting starts the page again from its first
// cue, not from where it was silenced. `BeginNarration` returns early while `PageManager::muted`
// is set, so the caller has to clear that flag first. Before `PageLoaded`, the pending call does
// the starting.
void BookPage::MuteNarration(bool mute) {
    if (mute) {
        narration_.stop();
        NarrationDone = true;
        setAllBlack();
    } else if (PageLoaded) {
        NarrationDone = false;
        CueTimer = 0;
        BeginNarration();
    }
}

void BookPage::NextPage() {
    turn(+1);
}
void BookPage::PreviousPage() {
    turn(-1);
}

// Leaves the current page and loads its neighbour; the slide starts when the load is done. The new
// number is not checked against the page count, so the caller must ask for a page that exists.
void BookPage::turn(int step) {
    Stop();
    FadeInOutText(false);
    NarrationDone = true;
    NarrationStarted = false;
    PageLoaded = false;
    // Going forward keeps the page just left and releases the one before it: from 3 to 4, "page2"
    // goes. From 1 to 2 the result is held at 1, so "page1" goes. Going back from 3 to 2 releases
    // "page3".
    releaseAfterSlide_ = step > 0 ? "page" + std::to_string(std::max(1, currentPage - 1))
                                  : "page" + std::to_string(currentPage);
    currentPage += step;
    Zentrova::lastPageRead = currentPage;
    if (auto& saved = Vardel2::savedVariablesObject) {
        saved->setWhole("lastPageRead", currentPage);
        saved->flush();
    }
    if (oldPicture_) oldPicture_->removeFromParent(true);
    // A copy of the picture being left lies beneath the current one, so the view stays the same
    // when `slide` takes the current one away.
    oldPicture_ = addChildAt(
        std::make_shared<gpu::Image>(currentPicture_ ? currentPicture_->texture() : nullptr), 0);
    core::Log::debug("currentPage " + std::to_string(currentPage));
    assets_->enqueue("textures/1x/Pages/page" + std::to_string(currentPage) + ".jpg");
    LoadWords();
    loadPage([this, step] {
        if (step > 0)
            TransitionForward();
        else
            TransitionBackward();
    });
}

void BookPage::TransitionForward() {
    core::Log::debug("transition Forward");
    slide(true);
}

void BookPage::TransitionBackward() {
    core::Log::debug("transition Backward");
    slide(false);
}

// Moves the new picture in and pushes the old one out, then rebuilds the reader bar for the new
// page. With pictures 1000 wide, forward starts the new one at 1000 and backward at -1000.
void BookPage::slide(bool forward) {
    const std::string name = "page" + std::to_string(currentPage);
    auto texture = assets_->getTexture(name);
    if (!texture) core::Log::error("BookPage: page picture " + name + " is missing");
    if (currentPicture_) currentPicture_->removeFromParent(true);
    currentPicture_ = addChildAt(std::make_shared<gpu::Image>(texture), 1);
    gpu::ImagePtr incoming = currentPicture_, outgoing = oldPicture_;
    const double oldWidth = outgoing->width();
    incoming->setX(forward ? outgoing->x() + oldWidth : outgoing->x() - incoming->width());
    std::weak_ptr<gpu::Image> in = incoming, out = outgoing;
    std::weak_ptr<BookPage> weak = core::weakFrom(this);
    // Copied for the tween, because another turn may change the member before this slide ends.
    const std::string release = releaseAfterSlide_;
    tween::Tweener::instance().to(
        incoming, 1.5, {{"x", 0.0}},
        {.delay = 0.5,
         .onUpdate =
             [in, out, forward, oldWidth] {
                 auto i = in.lock();
                 auto o = out.lock();
                 // Keeps the edges together: going forward with a width of 1000, a new picture at
                 // 400 puts the old one at -600.
                 if (i && o) o->setX(forward ? i->x() - oldWidth : i->x() + i->width());
             },
         .onComplete =
             [weak, out, release] {
                 auto self = weak.lock();
                 if (!self) return;
                 // A page's picture may have been released by an earlier turn already.
                 auto released = self->assets_->hasTexture(release)
                                     ? self->assets_->getTexture(release)
                                     : nullptr;
                 self->assets_->removeTexture(release);
                 // The old picture is off the stage; it must not show a released picture.
                 if (auto o = out.lock(); o && released && o->texture() == released)
                     o->setVisible(false);
             }});
    // Must come before `EmptyReaderBox`, which clears `words`, the list of the page being left.
    releaseWordSounds();
    EmptyReaderBox();
    AddReaderBox();
    PositionWords();
    Resume();
    FadeInOutText(true);
    // Sent once the new bar is in place and the slide is set up; the picture itself still has its
    // 2 s to run.
    dispatchEventWith(TRANSITION_FINISHED, true);
}

void BookPage::releaseWordSounds() {
    // The words of the page left, unless the new page has them too: every visit loads its
    // page's words again anyway, and decoded sounds are large.
    std::set<std::string> kept;
    // `pageText` already gives the new page here, whose sounds have just been loaded. If the old
    // page has "the" and "fox" and the new one "the" and "hen", just the sound of "fox" is
    // removed.
    for (const std::string& word : pages::splitWords(pageText()))
        if (auto name = pages::wordSoundName(word)) kept.insert(*name);
    for (const std::string& word : words)
        if (auto name = pages::wordSoundName(word); name && !kept.count(*name))
            assets_->removeSound(*name);
}

// Saves two positions, the sound's own and the highlight's `CueTimer`, as they are tracked
// separately. `paused` then halts the frame step.
void BookPage::FocusLost() {
    core::Log::debug("BookPage.FocusLost()");
    if (NarrationStarted && !NarrationDone && !paused && narration_) {
        core::Log::debug("Pausing narration");
        NarrationPausePoint = static_cast<long long>(narration_.position());
        CuePointPausePoint = CueTimer;
        narration_.stop();
        paused = true;
    }
}

void BookPage::FocusGained() {
    if (!paused) return;
    paused = false;
    core::Log::debug("Gain Focus");
    // The clock restarts here so that the time away is not counted; a minute in the background
    // would otherwise push `CueTimer` on by 60000.
    PreviousTime = CurrentTime = now();
    CueTimer = CuePointPausePoint;
    narration_ = sound::play(PageManager::NarrationSound, static_cast<double>(NarrationPausePoint),
                             0, Zentrova::voiceVolume);
}

// Ends the page for good. `destroyed_` is set first so that a load still finishing builds nothing.
// `Stop` has to run before `WordBoxes` is cleared, since it recolours the boxes. `killAll` and the
// juggler's `purge` are not limited to this page's calls, so whatever else is pending there stops
// too.
void BookPage::Destroy() {
    core::Log::debug("BOOK PAGE IS BEING DESTROYED" + std::to_string(currentPage));
    destroyed_ = true;
    tween::Tweener::instance().killAll();
    if (assets_) assets_->purge();
    Stop();
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().purge();
    narration_.stop();
    for (auto& box : WordBoxes) box->dispose();
    WordBoxes.clear();
    words.clear();
    CueVector.clear();
    if (readerBox_) readerBox_->removeFromParent(true);
    readerBox_.reset();
    activated_.disconnect();
    deactivated_.disconnect();
    removeChildren(0, -1, true);
}
