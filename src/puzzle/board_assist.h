#pragma once
// The ways out of a bad position, beside the move controller: undo (the exact board before the last
// pour; five free per level, then one per rewarded video), one extra empty tube per level (a video
// or 300 coins), hints (the next pour of a fewest-pours solution of the board as it stands; the first
// free, then 150 coins) and the stuck banner (the solver proved that no pour sequence wins).
//
// The solver runs on the live board after every load, pour, undo and extra tube (BoardJudge, off the
// main thread); its answer serves both the banner and the next hint. Every action refused says why
// in the debug log; the *Refusal() functions answer the same for the script runner.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/signal.h"
#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "puzzle/board_history.h"
#include "puzzle/board_judge.h"

namespace decant {

class Tube;

class BoardAssist : public engine::SingleInstance<BoardAssist> {
  public:
    BoardAssist() : SingleInstance(this) {}

    static constexpr int kExtraTubePrice = 300;
    static constexpr int kHintPrice = 150;
    // Boards each live search may expand (tests lower it to reach the budget's end).
    static inline size_t nodeBudget = kLiveNodeBudget;
    // Undo snapshots whose storage a level's load readies (a longer level grows it as it plays).
    static constexpr size_t kPreparedPours = 64;

    // Scene parts (all optional).
    engine::Button* undoBtn = nullptr;
    engine::Button* extraTubeBtn = nullptr;
    engine::Button* hintBtn = nullptr;
    engine::Label* undoCaption = nullptr;
    engine::Label* extraTubeCaption = nullptr;
    engine::Label* hintCaption = nullptr;
    engine::GameObject* stuckBanner = nullptr;  // "No way to win from here", with its buttons
    engine::Button* bannerUndoBtn = nullptr;
    engine::Button* bannerExtraTubeBtn = nullptr;
    engine::GameObject* noHintNote = nullptr;  // "No hint for this board", shown for a while
    engine::GameObject* hintGlow = nullptr;    // behind the hint's source tube
    engine::GameObject* hintHand = nullptr;    // points at the hint's target tube

    // One line per assist event for the trace: "undo", "hint <from> <to>", "extra_tube", "stuck",
    // "board <hash>".
    static engine::Signal<std::string_view> onTrace;

    // Button handlers.
    void ClickUndo();
    void ClickExtraTube();
    void ClickHint();

    // Empty when the action would be taken now; otherwise why not.
    std::string UndoRefusal() const;
    std::string ExtraTubeRefusal() const;
    std::string HintRefusal() const;

    // The hint on show: source and target tube, until a tap, a pour or an undo.
    std::optional<Pour> ShownHint() const { return shown_; }
    // A hint was asked for and the solver has not answered yet.
    bool HintPending() const { return hintPending_; }
    bool Stuck() const { return stuck_; }
    bool ExtraTubeUsed() const { return extraUsed_; }
    const UndoHistory& History() const { return history_; }
    // The solver's answer for the board as it stands, once it is there.
    std::optional<Judgement> Current() const;

    // Told by the move controller and the level load.
    void LevelLoaded();
    void BeforePour();
    void AfterPour();
    void ClearHint();

    // The judge's options for the board as it stands (rules of the current mode and variant).
    static void LiveOptions(SolverOptions& into);

    void Awake() override;
    void Update() override;

  private:
    void Emit(std::string_view line) const;
    void EmitBoard() const;  // "board <hash>" of the board as it stands
    // The live board in storage kept between calls.
    const Board& LiveBoard();
    void AskJudge();
    void ApplyJudgement(const Judgement& j);
    void ShowStuck(bool stuck);
    void DoUndo();
    void DoExtraTube();
    void ShowHintNow(const Judgement& j);
    void RefreshButtons();
    bool VideoReady() const;
    std::string BoardStateForTube() const;

    UndoHistory history_;
    BoardJudge judge_;
    Board board_;                       // LiveBoard's storage
    SolverOptions options_;             // the judge's options, in storage kept between asks
    std::optional<Judgement> current_;  // the last answer, for the board it names
    uint64_t boardHash_ = 0;            // the board as it stands
    bool stuck_ = false;
    bool extraUsed_ = false;
    int hintsShown_ = 0;
    bool hintPending_ = false;
    std::optional<Pour> shown_;
    engine::Weak<Tube> liftedForHint_;
    uint64_t liftedLoad_ = 0;  // a rebuilt board's tubes are reset, not lowered
    float noHintUntil_ = -1.f;
    uint64_t level_ = 0;  // LevelManager's load count when this level began
};

}  // namespace decant
