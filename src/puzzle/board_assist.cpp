/*
 * Helps the player on the current board with undo, one extra tube per level, hints and a banner
 * for when no win is left. Each change of the board hashes it, traces it and asks the judge for a
 * verdict; Update polls for the answer, which counts only if its hash still matches the live
 * board. LevelLoaded resets everything for a new level, and BeforePour and AfterPour must enclose
 * each pour. Each button has a refusal function that returns a reason, or an empty string when the
 * press may go ahead.
 */
#include "puzzle/board_assist.h"

#include <cstring>

#include "ads/ads_helper.h"
#include "platform/log.h"
#include "platform/time.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "puzzle/tutorial_rules.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

// ShowHintNow adds this to the tube's height and ClearHint takes the same amount off again.
constexpr float kHintLift = 0.12f;
constexpr float kNoHintSeconds = 2.5f;

// An empty string means the board accepts the action; that is also the answer when there is no
// game manager.
std::string BoardState() {
    return GameManager::Instance ? GameManager::Instance->BoardRefusal() : std::string();
}

bool OnTutorialLevel() {
    // Those whose gates decide which tube takes a tap.
    const auto t = tutorial::For(PrefsUtils::checkmode(), PrefsUtils::CurrentModeLevel(), PrefsUtils::Mode());
    return t == tutorial::Tutorial::Classic1 || t == tutorial::Tutorial::New1 ||
           t == tutorial::Tutorial::New2;
}

// Free-pour levels take any pour, so the rules the solver knows do not bound what the player can do.
bool OnFreePourLevel() {
    return PrefsUtils::CurrentModeLevel() <= rules::FreePourLimit(PrefsUtils::Mode());
}

void MusicOnClose(AD_State state) {
    if (state == AD_CLOSE && SoundManager::Instance) SoundManager::Instance->PlayMusic();
}

}  // namespace

engine::Signal<std::string_view> BoardAssist::onTrace;

void BoardAssist::Emit(std::string_view line) const {
    onTrace.emit(line);
}

void BoardAssist::EmitBoard() const {
    // Formatted only for a listener, on the stack: a pour's frame allocates nothing.
    if (onTrace.empty()) return;
    // Six characters of prefix, 16 of hash and the terminator make 23. The view passed on is 22
    // long and leaves the terminator out.
    char line[23] = "board ";
    char hash[17];
    HashText(boardHash_, hash);
    std::memcpy(line + 6, hash, 17);
    Emit(std::string_view(line, 22));
}

void BoardAssist::LiveOptions(SolverOptions& o) {
    o.rules = {PrefsUtils::checkmode(), PrefsUtils::Mode()};
    o.nodeBudget = nodeBudget;
    o.fallbackBudget = nodeBudget;
    LevelManager* lm = LevelManager::Instance;
    // Required tubes apply only in mode 0. In other modes the list is emptied, because the options
    // object is reused and would keep those of an earlier call.
    if (o.rules.Mode != 0 || !lm) {
        o.require.clear();
        return;
    }
    // Element by element, so the tubes of the last call keep their storage.
    o.require.resize(lm->require.size());
    for (size_t k = 0; k < lm->require.size(); ++k) o.require[k] = *lm->require[k]._items;
}

void BoardAssist::Awake() {
    if (undoBtn) undoBtn->AddListener([this] { ClickUndo(); });
    if (bannerUndoBtn) bannerUndoBtn->AddListener([this] { ClickUndo(); });
    if (extraTubeBtn) extraTubeBtn->AddListener([this] { ClickExtraTube(); });
    if (bannerExtraTubeBtn) bannerExtraTubeBtn->AddListener([this] { ClickExtraTube(); });
    if (hintBtn) hintBtn->AddListener([this] { ClickHint(); });
    if (stuckBanner) stuckBanner->SetActive(false);
    if (noHintNote) noHintNote->SetActive(false);
    if (hintGlow) hintGlow->SetActive(false);
    if (hintHand) hintHand->SetActive(false);
}

// Gives the last judgement only if it was made for the board as it is now. After a pour the hashes
// differ, so the old verdict and its hint are not used.
std::optional<Judgement> BoardAssist::Current() const {
    if (current_ && current_->hash == boardHash_) return current_;
    return std::nullopt;
}

// ---- the board's life -------------------------------------------------------------------------

void BoardAssist::LevelLoaded() {
    LevelManager* lm = LevelManager::Instance;
    ClearHint();
    history_.Clear();
    // Cancelled along with dropping the last answer, so that a search begun on the previous level
    // does not carry into this one.
    judge_.Cancel();
    current_.reset();
    extraUsed_ = false;
    hintsShown_ = 0;
    hintPending_ = false;
    ShowStuck(false);
    if (noHintNote) noHintNote->SetActive(false);
    // Video callbacks compare this number with the one they captured, to tell whether the level
    // they were started on is still loaded.
    level_ = lm ? lm->LoadCount() : 0;
    if (!lm || lm->tubes.empty()) return;
    // The storage a level's pours fill is taken here, at its load.
    history_.Prepare(kPreparedPours, lm->tubes.size(), lm->tubes.front()->tubeColors->size());
    boardHash_ = BoardHash(LiveBoard());
    EmitBoard();
    AskJudge();
}

// Refills the shared member and returns a reference to it, so the next call overwrites what an
// earlier caller got.
const Board& BoardAssist::LiveBoard() {
    if (LevelManager* lm = LevelManager::Instance) lm->CurrentBoard(board_);
    return board_;
}

// Has to run while the tubes are still unchanged, as the snapshot taken here is what undo
// restores. The hint is cleared first, which lowers a lifted tube.
void BoardAssist::BeforePour() {
    ClearHint();
    if (LevelManager* lm = LevelManager::Instance) lm->TakeSnapshot(history_.PushSlot(lm->tubes.size()));
}

void BoardAssist::AfterPour() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    // Updated before the judge is asked, since answers are matched against this hash.
    boardHash_ = BoardHash(LiveBoard());
    EmitBoard();
    // A won board needs no verdict, so the search is stopped and no new one is started.
    if (GameManager::Instance && GameManager::Instance->IsWin()) {
        judge_.Cancel();
        return;
    }
    AskJudge();
}

void BoardAssist::AskJudge() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    LiveOptions(options_);
    judge_.Ask(LiveBoard(), options_);
}

void BoardAssist::ApplyJudgement(const Judgement& j) {
    current_ = j;
    // If the player pours while a search runs, its answer carries the old hash and ends here,
    // leaving the banner and a waiting hint alone.
    if (j.hash != boardHash_) return;  // a board that is gone
    // Never a false "stuck": only a search that covered every reachable board says so, and only where
    // the solver's rules are the player's.
    ShowStuck(j.verdict == Verdict::Stuck && !OnFreePourLevel());
    // A press on Hint that came before the verdict is answered now. The flag is dropped first, so
    // one press shows one hint.
    if (hintPending_) {
        hintPending_ = false;
        ShowHintNow(j);
    }
}

void BoardAssist::ShowStuck(bool stuck) {
    // Logged and traced only on the change from not stuck to stuck, so a repeated verdict makes no
    // second entry.
    if (stuck && !stuck_) {
        engine::Log::Info("BoardAssist: no way to win from here (every reachable board was searched)");
        Emit("stuck");
    }
    stuck_ = stuck;
    if (stuckBanner) stuckBanner->SetActive(stuck);
}

void BoardAssist::Update() {
    // The judge's answer is collected here, so the banner and hints change on the frame loop and
    // not inside the call that asked.
    if (auto j = judge_.Answer()) ApplyJudgement(*j);
    if (noHintNote && noHintNote->activeSelf() && engine::Time::time() >= noHintUntil_)
        noHintNote->SetActive(false);
    // The board went (a new level loads through LoadLevel, which tells us; a level that failed leaves
    // no tubes).
    if (stuck_ && GameManager::Instance && GameManager::Instance->IsWin()) ShowStuck(false);
    RefreshButtons();
}

bool BoardAssist::VideoReady() const {
    return AdsHelper::Instance && AdsHelper::Instance->isGift4Show(true);
}

void BoardAssist::RefreshButtons() {
    // A press that needs a video is possible only while one is ready (as on every video button).
    if (undoBtn) undoBtn->interactable = history_.NextIsFree() || VideoReady();
    // The banner's button copies the main one, so both allow the same presses; with no main button
    // it stays enabled and ClickUndo decides.
    if (bannerUndoBtn) bannerUndoBtn->interactable = undoBtn ? undoBtn->interactable : true;
    const bool coinsForTube = economy::Affordable(economy::SavedValues::Store(), kExtraTubePrice);
    if (extraTubeBtn) extraTubeBtn->interactable = !extraUsed_ && (coinsForTube || VideoReady());
    if (bannerExtraTubeBtn)
        bannerExtraTubeBtn->interactable = extraTubeBtn ? extraTubeBtn->interactable : true;
    // The first hint of a level is free, so coins matter only once hintsShown_ is above 0.
    if (hintBtn)
        hintBtn->interactable =
            hintsShown_ == 0 || economy::Affordable(economy::SavedValues::Store(), kHintPrice);
    if (undoCaption)
        undoCaption->text = history_.NextIsFree() ? "Undo " + std::to_string(history_.FreeLeft()) : "Undo";
    if (extraTubeCaption)
        extraTubeCaption->text = extraUsed_     ? "Used"
                                 : coinsForTube ? std::to_string(kExtraTubePrice)
                                                : std::string("Tube");
    if (hintCaption) hintCaption->text = hintsShown_ == 0 ? "Hint" : std::to_string(kHintPrice);
}

// ---- undo ---------------------------------------------------------------------------------------

std::string BoardAssist::UndoRefusal() const {
    // The state of the board is asked first, so its reason is reported ahead of an empty history
    // or a missing video.
    if (std::string why = BoardState(); !why.empty()) return why;
    if (history_.Empty()) return "there is no pour to take back";
    if (!history_.NextIsFree() && !VideoReady())
        return "the five free take-backs are used and no video is ready";
    return {};
}

void BoardAssist::ClickUndo() {
    if (std::string why = UndoRefusal(); !why.empty()) {
        engine::Log::Info("BoardAssist: Undo refused: " + why);
        return;
    }
    if (history_.NextIsFree()) {
        DoUndo();
        return;
    }
    engine::Weak<BoardAssist> self(this);
    // The player may load another level before the reward arrives; the number captured here keeps
    // the take-back from being spent on a different board.
    const uint64_t level = level_;
    // The ads helper exists at this point: with no free take-back left, UndoRefusal lets the press
    // through only if VideoReady found one.
    const GiftResult shown = AdsHelper::Instance->showGift([self, level](AD_State state) {
        BoardAssist* a = self.Get();
        if (state == AD_REWARD_OK && a && a->level_ == level) {
            // Credited before the refusal check, so a board that is busy now does not cost the
            // player the take-back.
            a->history_.Bought();
            // The video bought one take-back; it is taken now if the board still allows it.
            if (std::string why = a->UndoRefusal(); why.empty())
                a->DoUndo();
            else
                engine::Log::Info("BoardAssist: the bought take-back waits: " + why);
        }
        // Stands outside the reward check, so the music resumes on closing even if the level
        // changed or this object is gone.
        MusicOnClose(state);
    });
    if (shown != GiftResult::Started)
        engine::Log::Info("BoardAssist: Undo refused: the video did not start (" +
                          std::to_string(ToInt(shown)) + ")");
}

void BoardAssist::DoUndo() {
    LevelManager* lm = LevelManager::Instance;
    // The snapshot is a plain pointer obtained from the history, so it is restored before anything
    // can push a new one.
    const BoardSnapshot* snapshot = history_.Pop();
    if (!lm || !snapshot) return;
    ClearHint();
    history_.Used();
    lm->RestoreSnapshot(*snapshot);
    boardHash_ = BoardHash(LiveBoard());
    Emit("undo");
    EmitBoard();
    // The old verdict was about the board just undone. The banner goes at once and returns only if
    // the new search finds this board stuck too.
    ShowStuck(false);
    AskJudge();
}

// ---- the extra tube -----------------------------------------------------------------------------

std::string BoardAssist::ExtraTubeRefusal() const {
    if (std::string why = BoardState(); !why.empty()) return why;
    if (extraUsed_) return "this level already has its extra tube";
    LevelManager* lm = LevelManager::Instance;
    if (!lm || static_cast<int>(lm->tubes.size()) >= LevelManager::kMaxTubes)
        return "the board has no room for another tube";
    if (!economy::Affordable(economy::SavedValues::Store(), kExtraTubePrice) && !VideoReady())
        return "fewer than " + std::to_string(kExtraTubePrice) + " coins and no video is ready";
    return {};
}

void BoardAssist::ClickExtraTube() {
    if (std::string why = ExtraTubeRefusal(); !why.empty()) {
        engine::Log::Info("BoardAssist: Extra tube refused: " + why);
        return;
    }
    // Coins are used first when there are enough; the video is the way for a player who has too
    // few.
    if (economy::Affordable(economy::SavedValues::Store(), kExtraTubePrice)) {
        economy::Apply(economy::Payout(economy::SavedValues::Store(), -kExtraTubePrice, "tube"));
        DoExtraTube();
        return;
    }
    engine::Weak<BoardAssist> self(this);
    const uint64_t level = level_;
    const GiftResult shown = AdsHelper::Instance->showGift([self, level](AD_State state) {
        BoardAssist* a = self.Get();
        // extraUsed_ is read again when the reward arrives, to keep to one extra tube per level
        // whatever happened while the video ran.
        if (state == AD_REWARD_OK && a && a->level_ == level && !a->extraUsed_) {
            if (std::string why = a->BoardStateForTube(); why.empty())
                a->DoExtraTube();
            else
                engine::Log::Info("BoardAssist: the extra tube was not added: " + why);
        }
        MusicOnClose(state);
    });
    if (shown != GiftResult::Started)
        engine::Log::Info("BoardAssist: Extra tube refused: the video did not start (" +
                          std::to_string(ToInt(shown)) + ")");
}

// Used after the video instead of ExtraTubeRefusal, which also wants coins or another ready video.
// The player has already paid by watching, so only the board and its room count.
std::string BoardAssist::BoardStateForTube() const {
    if (std::string why = BoardState(); !why.empty()) return why;
    LevelManager* lm = LevelManager::Instance;
    if (!lm || static_cast<int>(lm->tubes.size()) >= LevelManager::kMaxTubes)
        return "the board has no room for another tube";
    return {};
}

void BoardAssist::DoExtraTube() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    ClearHint();
    if (!lm->AddTube()) return;
    extraUsed_ = true;
    boardHash_ = BoardHash(LiveBoard());
    Emit("extra_tube");
    EmitBoard();
    // An added tube opens new moves, so a stuck verdict no longer holds and the judge starts over
    // on the larger board.
    ShowStuck(false);
    AskJudge();
}

// ---- hints --------------------------------------------------------------------------------------

std::string BoardAssist::HintRefusal() const {
    if (std::string why = BoardState(); !why.empty()) return why;
    if (OnTutorialLevel()) return "the tutorial's hand shows the way on this level";
    // Checked before the price, so no coins are asked for where a hint could not lead to a win.
    if (stuck_) return "no way to win from here: undo, take an extra tube or restart";
    if (hintPending_) return "the hint is being worked out";
    if (hintsShown_ > 0 && !economy::Affordable(economy::SavedValues::Store(), kHintPrice))
        return "a further hint costs " + std::to_string(kHintPrice) + " coins";
    return {};
}

void BoardAssist::ClickHint() {
    if (std::string why = HintRefusal(); !why.empty()) {
        engine::Log::Info("BoardAssist: Hint refused: " + why);
        return;
    }
    // The verdict is often ready, as each board is judged once it appears, and then the hint shows
    // at once. Otherwise the press is remembered for ApplyJudgement.
    if (auto j = Current()) {
        ShowHintNow(*j);
        return;
    }
    hintPending_ = true;
    // A busy judge is already working on this board, because each change asks again, so a second
    // request would only repeat the search.
    if (!judge_.Busy()) AskJudge();
}

void BoardAssist::ShowHintNow(const Judgement& j) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    const int n = static_cast<int>(lm->tubes.size());
    // The indices are checked against the tubes on the board before use: with 8 tubes only 0 to 7
    // pass.
    if (!j.hint || j.hint->from < 0 || j.hint->to < 0 || j.hint->from >= n || j.hint->to >= n) {
        engine::Log::Info(std::string("BoardAssist: No hint for this board (the solver answered ") +
                          ToString(j.verdict) + " after " + std::to_string(j.nodes) + " boards)");
        if (noHintNote) {
            noHintNote->SetActive(true);
            noHintUntil_ = engine::Time::time() + kNoHintSeconds;
        }
        return;
    }
    // Paid only for a hint that shows.
    if (hintsShown_ > 0) economy::Apply(economy::Payout(economy::SavedValues::Store(), -kHintPrice, "hint"));
    // Counted after the payment test, so the first hint sees 0 and costs nothing, while the second
    // sees 1 and is charged.
    ++hintsShown_;
    // Lowers the tube of an earlier hint first; the same tube hinted twice would otherwise rise by
    // 0.24 instead of 0.12. It also empties shown_, so the new hint is stored after it.
    ClearHint();
    shown_ = j.hint;
    // A selected tube is put down before the lift, so that the lift is not added to a tube the
    // player has picked up.
    if (lm->selectTube) lm->PutDownSelected();
    Tube* from = lm->tubes[j.hint->from];
    Tube* to = lm->tubes[j.hint->to];
    auto p = from->transform().LocalPosition();
    from->transform().LocalPosition({p.x, p.y + kHintLift, p.z});
    liftedForHint_ = from;
    // Remembered so that ClearHint can tell whether the lifted tube still belongs to the same load
    // of the level.
    liftedLoad_ = lm->LoadCount();
    if (hintGlow) {
        hintGlow->SetActive(true);
        // Placed after the lift, so the glow sits at the raised position.
        hintGlow->transform().Position(from->transform().Position());
    }
    if (hintHand) {
        hintHand->SetActive(true);
        hintHand->transform().Position(to->transform().Position());
    }
    Emit("hint " + std::to_string(j.hint->from) + " " + std::to_string(j.hint->to));
}

void BoardAssist::ClearHint() {
    // A hint asked for belongs to the board it was asked on.
    hintPending_ = false;
    LevelManager* lm = LevelManager::Instance;
    Tube* t = liftedForHint_.Get();
    // Lowered only within the load it was lifted in: a tube raised from 1.0 to 1.12 returns to
    // 1.0. After a reload its position was set anew, and subtracting the lift would leave it too
    // low.
    if (t && lm && lm->LoadCount() == liftedLoad_) {
        auto p = t->transform().LocalPosition();
        t->transform().LocalPosition({p.x, p.y - kHintLift, p.z});
    }
    liftedForHint_ = {};
    shown_.reset();
    if (hintGlow) hintGlow->SetActive(false);
    if (hintHand) hintHand->SetActive(false);
}

}  // namespace decant
