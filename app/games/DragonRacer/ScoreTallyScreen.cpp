/*
 * Runs the tally as a chain of delayed calls and tweens. The constructor settles places and
 * bonuses and builds the rows from them; startTally then schedules columnIn, the sound and
 * startCount, whose tween calls showCount as it runs and reSort when it completes. On level 1
 * reSort leads to endTally; on other levels showCarryOver refills bonus_ and schedules a second
 * count, and carryDone_ makes the next reSort the last. The arrays place_, bonus_, countFrom_ and
 * rows_ share one index, with the player at 0.
 */
#include "games/DragonRacer/ScoreTallyScreen.h"

#include <algorithm>
#include <cmath>

#include "Vardel2.h"
#include "Zentrova.h"
#include "games/DragonRacer/RacerDragons.h"
#include "platform/assets/asset_set.h"
#include "platform/core/random.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"

namespace {

constexpr double kOffset = Zentrova::STAGE_OFFSET;
constexpr std::uint32_t kTextColour = 0xFFCE49;
constexpr int kNextListener = 1;
// The property name under which the tweener drives the count; getProperty and setProperty map it
// to countProgress_.
constexpr const char* kCount = "tallyCount";

// Row captions and faces in the fixed order; the player's come from the chosen dragon.
constexpr std::array<const char*, 3> kRivalCaptions = {"CRAGPAW", "SNARG & SNORL", "EMBERMAW"};
// The player's highlight by finishing place.
constexpr std::array<double, 4> kHighlightY = {5, 2, 2, 4};
constexpr std::array<const char*, 4> kPlaceNumbers = {"1", "2", "3", "4"};
constexpr std::array<const char*, 4> kPlaceSuffixes = {"st", "nd", "rd", "th"};

// The cast to unsigned char matters because toupper is undefined for negative values other than
// EOF.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The fixed index of a dragon's name (0 the player), or -1.
int fixedIndex(const std::string& name) {
    if (RacerDragons::isPlayer(name)) return 0;
    for (std::size_t i = 0; i < RacerDragons::RIVALS.size(); ++i) {
        if (name == RacerDragons::RIVALS[i]) return static_cast<int>(i) + 1;
    }
    return -1;
}

}  // namespace

// The tally starts here and not in the constructor, because its callbacks bind weakly to the
// screen and so need the shared_ptr that exists only after make_shared returns.
std::shared_ptr<ScoreTallyScreen> ScoreTallyScreen::make(Args args) {
    auto screen = std::make_shared<ScoreTallyScreen>(std::move(args));
    screen->startTally();
    return screen;
}

ScoreTallyScreen::ScoreTallyScreen(Args args) : args_(std::move(args)) {
    setName("scoreScreen");
    if (!args_.random) args_.random = [] { return core::Random::instance().uniform(); };
    // setupRows divides by the level and so needs it to be at least 1.
    if (args_.currLevel < 1) args_.currLevel = 1;
    setupRows();
    buildScreen();
}

void ScoreTallyScreen::setupRows() {
    // Finishing places by name; a dragon missing from the list takes the first free place.
    place_.fill(0);
    for (std::size_t i = 0; i < args_.playerPositions.size() && i < DRAGONS; ++i) {
        const int index = fixedIndex(args_.playerPositions[i]);
        // Unknown names are passed over and a repeated name keeps its first place.
        if (index >= 0 && place_[static_cast<std::size_t>(index)] == 0) {
            place_[static_cast<std::size_t>(index)] = static_cast<int>(i) + 1;
        }
    }
    for (int& p : place_) {
        if (p != 0) continue;
        // Writing through the reference makes each place taken before the next search, so place_
        // ends as a permutation of 1 to 4 and place - 1 is a valid index below. If only Cragpaw
        // and then the player are listed, SnargSnorl gets 3 and Embermaw 4.
        for (int free = 1; free <= DRAGONS; ++free) {
            if (std::find(place_.begin(), place_.end(), free) == place_.end()) {
                p = free;
                break;
            }
        }
    }

    bonus_[0] = std::max(0, args_.sheepNum);
    const auto& table = args_.currLevel == 1 ? sheepAmountsLevel1 : sheepAmountsLevel2;
    for (std::size_t rival = 1; rival < DRAGONS; ++rival) {
        // Integer division: a rival in first place has base 7 on level 1 and 5 / 2 = 2 on level 2.
        // Each draw adds the base and the rounded-up random part, so three draws of 0.5 on level 1
        // give 3 * (7 + 2) = 27.
        const int base = table[static_cast<std::size_t>(place_[rival] - 1)] / args_.currLevel;
        int sum = 0;
        for (int draw = 0; draw < 3; ++draw) {
            sum += base + static_cast<int>(std::ceil(args_.random() * 3));
        }
        bonus_[rival] = sum;
    }
}

std::shared_ptr<gpu::TextField> ScoreTallyScreen::fixedText(const std::string& text, double x,
                                                            double y, double w, double h,
                                                            double size) {
    auto field = std::make_shared<gpu::TextField>(w, h, text, Vardel2::Kinghorn, size, kTextColour);
    field->setHAlign(gpu::HAlign::Left);
    field->setVAlign(gpu::VAlign::Center);
    field->setPosition(x, y);
    field->setTouchable(false);
    return addChild(field);
}

void ScoreTallyScreen::buildScreen() {
    assets::AssetSet* set = args_.parentAssets;
    // Without an asset set every texture is null, and the rows then leave out face and highlight.
    auto texture = [set](const std::string& name) { return set ? set->getTexture(name) : nullptr; };
    bg_ = addChild(std::make_shared<gpu::Image>(texture("Score_BG")));
    bg_->setName("Score_BG");
    bonusIcon_ = addChild(std::make_shared<gpu::Image>(texture("Sheep_Bonus")));
    carryIcon_ = addChild(std::make_shared<gpu::Image>(texture("Track1_pts")));
    for (const auto& icon : {bonusIcon_, carryIcon_}) {
        icon->setPosition(BONUS_START_X + kOffset, BONUS_ICON_Y);
        icon->setAlpha(0);
        icon->setTouchable(false);
    }
    bonusIcon_->setName("Sheep_Bonus");
    carryIcon_->setName("Track1_pts");

    // Rows in the fixed order, each at the y of its finishing place.
    for (std::size_t i = 0; i < DRAGONS; ++i) {
        ScoreHolder::Look look;
        if (i == 0) {
            look.face = texture(args_.playerName + "_Face");
            look.caption = upper(args_.playerName);
            look.nameX = 530 + kOffset;
            look.highlight = texture("2nd_Place_Circle");
            // Chosen once from the finishing place; the highlight keeps this y within its row when
            // the row slides later.
            look.highlightY = kHighlightY[static_cast<std::size_t>(place_[0] - 1)];
        } else {
            look.face = texture(std::string(RacerDragons::RIVALS[i - 1]) + "_Face");
            look.caption = kRivalCaptions[i - 1];
            look.nameX = 535 + kOffset;
        }
        auto row = std::make_shared<ScoreHolder>(look);
        row->setName(i == 0 ? args_.playerName : RacerDragons::RIVALS[i - 1]);
        const auto place = static_cast<std::size_t>(place_[i]);
        // This one-argument setPosition stores the rank and moves nothing; the row is placed by
        // setY below.
        row->setPosition(static_cast<int>(place));
        row->setScore(racePositionsScore[place - 1]);
        row->showScore(row->getScore());
        row->showBonus(bonus_[i]);
        row->setY(scoreHoldersPositions[place - 1]);
        rows_[i] = addChild(row);
    }

    // The places go above the rows: the player's highlight is taller than a row and would
    // otherwise lie over the place below it while the rows slide.
    for (std::size_t k = 0; k < DRAGONS; ++k) {
        const double y = scoreHoldersPositions[k];
        fixedText(kPlaceNumbers[k], 440 + kOffset, y, 35, 81, 42);
        fixedText(kPlaceSuffixes[k], (k == 0 ? 465 : 470) + kOffset, y, 500, 82, 30);
    }

    next_ = std::make_shared<gpu::Button>(texture("Next"), texture("Next_Push"));
    next_->setName("Next");
    // With the pivot in the middle, NEXT_X and NEXT_Y give the button's centre. It stays hidden
    // and untouchable until endTally.
    next_->setPivot(next_->width() / 2, next_->height() / 2);
    next_->setPosition(NEXT_X + kOffset, NEXT_Y);
    next_->setVisible(false);
    next_->setTouchable(false);
    addChild(next_);
}

// On level 1 the column arrives from 2.0 to 2.6, the count runs from 4.0 to 4.5, the rows slide
// until 5.5 and endTally comes at 6.5. On level 2 the carried column starts in at 6.5, the second
// count runs from 8.5 to 9.0 and endTally comes at 11.0.
void ScoreTallyScreen::startTally() {
    if (args_.sm) args_.sm->play("scoreLoop", Zentrova::musicVolume, 999);
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(
        COLUMN_IN_AT,
        core::weakBind(this, &ScoreTallyScreen::columnIn, bonusIcon_, COLUMN_IN_SECONDS),
        {this, "columnIn"});
    tweener.delayedCall(TALLY_SOUND_AT, core::weakBind(this, &ScoreTallyScreen::playTallySound),
                        {this, "tallySound"});
    tweener.delayedCall(COUNT_AT, core::weakBind(this, &ScoreTallyScreen::startCount),
                        {this, "count"});
}

// Serves both counts: the icon differs, but the same four bonus texts travel with it. The target x
// is the one reSort compares against, so the two must stay the same expression.
void ScoreTallyScreen::columnIn(const std::shared_ptr<gpu::Image>& icon, double seconds) {
    auto& tweener = tween::Tweener::instance();
    const tween::Properties in = {{"alpha", 1.0}, {"x", sheepScoreX + kOffset}};
    tweener.to(icon, seconds, in, {.ease = "bounceOut"});
    for (const auto& row : rows_) tweener.to(row->bonusText(), seconds, in, {.ease = "bounceOut"});
}

void ScoreTallyScreen::playTallySound() {
    if (args_.sm) args_.sm->play("tallyScores", Zentrova::soundVolume);
}

void ScoreTallyScreen::startCount() {
    // The starting scores are kept apart because showCount overwrites the rows' scores while it
    // still needs the base to count from.
    for (std::size_t i = 0; i < DRAGONS; ++i) countFrom_[i] = rows_[i]->getScore();
    // The previous count leaves the progress at its end value, so a second count has to start from
    // 0 again.
    countProgress_ = 0;
    tween::Tweener::instance().to(
        std::weak_ptr<core::PropertyTarget>(shared()), COUNT_SECONDS, {{kCount, 1.0}},
        {.ease = "linear",
         .onUpdate = core::weakBind(this, &ScoreTallyScreen::showCount, -1.0),
         .onComplete = core::weakBind(this, &ScoreTallyScreen::reSort)});
}

// Lets the tweener read the count's progress as if it were a display property; other names go on
// to the sprite, so x, y and alpha still work.
bool ScoreTallyScreen::getProperty(std::string_view name, double& value) const {
    if (name == kCount) {
        value = countProgress_;
        return true;
    }
    return gpu::Sprite::getProperty(name, value);
}

bool ScoreTallyScreen::setProperty(std::string_view name, double value) {
    if (name == kCount) {
        countProgress_ = value;
        return true;
    }
    return gpu::Sprite::setProperty(name, value);
}

void ScoreTallyScreen::showCount(double progress) {
    // The update callback is bound with a fixed -1, which stands for the current tweened progress;
    // reSort passes 1 itself.
    if (progress < 0) progress = countProgress_;
    for (std::size_t i = 0; i < DRAGONS; ++i) {
        // Both numbers are cut to whole ones: from 25 with a bonus of 7, halfway shows 28 and +3,
        // one short of the total 32. The branch for progress 1 therefore sets the exact end
        // values.
        int shown = static_cast<int>(countFrom_[i] + bonus_[i] * progress);
        int left = static_cast<int>(bonus_[i] * (1 - progress));
        if (progress >= 1) {
            shown = countFrom_[i] + bonus_[i];
            left = 0;
        }
        rows_[i]->showScore(shown);
        rows_[i]->showBonus(left);
        if (left == 0) rows_[i]->setScore(shown);
    }
}

void ScoreTallyScreen::reSort() {
    // Fixes the exact totals before they are sorted. The last update may have come early: a bonus
    // of 10 at progress 0.95 already shows +0, with only 9 added to the stored score.
    showCount(1);
    auto& tweener = tween::Tweener::instance();
    // The bonus column leaves.
    const tween::Properties out = {{"alpha", 0.0}, {"x", BONUS_START_X + kOffset}};
    for (const auto& icon : {bonusIcon_, carryIcon_}) {
        // Picks the icon that came in for this count; the other one still stands at BONUS_START_X
        // or has gone back there.
        if (icon->x() == sheepScoreX + kOffset) tweener.to(icon, COLUMN_OUT_SECONDS, out);
    }
    for (const auto& row : rows_) tweener.to(row->bonusText(), COLUMN_OUT_SECONDS, out);

    std::array<int, DRAGONS> sorted = getScores();
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::array<bool, DRAGONS> placed{};
    for (std::size_t k = 0; k < DRAGONS; ++k) {
        // Each sorted score takes the first row not yet placed that has it, so equal scores keep
        // the fixed order and never share a slot. Scores 55, 60, 60, 35 send row 1 to the top,
        // then row 2, row 0 and row 3.
        for (std::size_t i = 0; i < DRAGONS; ++i) {
            if (placed[i] || rows_[i]->getScore() != sorted[k]) continue;
            placed[i] = true;
            tweener.to(rows_[i], SLIDE_SECONDS, {{"y", scoreHoldersPositions[k]}});
            break;
        }
    }

    if (args_.currLevel == 1 || carryDone_) {
        tweener.delayedCall(END_AFTER_SORT, core::weakBind(this, &ScoreTallyScreen::endTally),
                            {this, "end"});
    } else {
        showCarryOver();
    }
}

// Prepares the second count, which adds the level-1 totals to the scores just reached. Setting
// carryDone_ first is what stops the following reSort from coming back here; negative totals count
// as 0.
void ScoreTallyScreen::showCarryOver() {
    carryDone_ = true;
    for (std::size_t i = 0; i < DRAGONS; ++i) {
        bonus_[i] = std::max(0, args_.scores[i]);
        rows_[i]->showBonus(bonus_[i]);
    }
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(END_AFTER_SORT, core::weakBind(this, &ScoreTallyScreen::carryIn),
                        {this, "carryIn"});
    tweener.delayedCall(TALLY_SOUND_AT, core::weakBind(this, &ScoreTallyScreen::playTallySound),
                        {this, "tallySound"});
    tweener.delayedCall(COUNT_AT, core::weakBind(this, &ScoreTallyScreen::startCount),
                        {this, "count"});
}

void ScoreTallyScreen::carryIn() {
    // The bonus texts are still on their way out; they start again from the right.
    for (const auto& row : rows_) row->bonusText()->setX(BONUS_START_X + kOffset);
    columnIn(carryIcon_, CARRY_IN_SECONDS);
}

void ScoreTallyScreen::endTally() {
    std::array<bool, DRAGONS> ranked{};
    for (std::size_t k = 0; k < DRAGONS; ++k) {
        for (std::size_t i = 0; i < DRAGONS; ++i) {
            // The rank is read from where the row stands. The exact comparison relies on the slide
            // having finished, which SLIDE_SECONDS being shorter than END_AFTER_SORT provides.
            if (ranked[i] || rows_[i]->y() != scoreHoldersPositions[k]) continue;
            ranked[i] = true;
            rows_[i]->setPosition(static_cast<int>(k) + 1);
            break;
        }
    }
    ended_ = true;
    next_->setVisible(true);
    next_->setTouchable(true);
    // The listener is attached only now, under the same pair that onNext uses to remove it.
    next_->addEventListener(gpu::events::kTriggered,
                            core::weakBind(this, &ScoreTallyScreen::onNext), {this, kNextListener});
}

void ScoreTallyScreen::onNext() {
    if (args_.sm) {
        args_.sm->play("HighscoreNextButton", Zentrova::soundVolume);
        if (args_.sm->isPlaying("scoreLoop")) args_.sm->stop("scoreLoop");
    }
    // Removed before the callback runs, so another press cannot hand the result back twice.
    next_->removeEventListener(gpu::events::kTriggered, {this, kNextListener});
    if (args_.scoreGoBack) args_.scoreGoBack();
}

std::array<int, ScoreTallyScreen::DRAGONS> ScoreTallyScreen::getScores() const {
    std::array<int, DRAGONS> scores{};
    for (std::size_t i = 0; i < DRAGONS; ++i) scores[i] = rows_[i]->getScore();
    return scores;
}

// Until endTally has run, this is still the finishing place of the race.
int ScoreTallyScreen::getPlayerPos() const {
    return rows_[0]->getPosition();
}

void ScoreTallyScreen::destroy() {
    // Holds the screen alive to the end of this method, since the calls below may drop the last
    // other reference to it.
    auto keep = shared();
    tween::Tweener::instance().killAll(true);
    removeChildren(0, -1, true);
    if (args_.parentAssets) {
        // The asset set is not owned through this raw pointer, yet it is disposed here, after the
        // children that show its textures. The caller must not use it afterwards.
        args_.parentAssets->purge();
        args_.parentAssets->dispose();
    }
    removeFromParent(true);
}
