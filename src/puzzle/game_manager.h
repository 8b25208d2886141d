#pragma once
// The game session: one state that says whether the board and the play screen take input (the
// flags IsWin, IsWait, isInGame and the pour's isMove are answers read from it), first-run
// ownership keys, the start-up ads, the win sequence and the step to the next level.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/signal.h"
#include "platform/single_instance.h"
#include "puzzle/board_choice.h"

namespace decant {

// Where the session stands. Every change goes through one of GameManager's named transitions.
enum class SessionState {
    Room,        // the camera is at the room or on its way back: the board is not in play
    Flying,      // the camera is on its way to the board; the level loads when it arrives
    Playing,     // the board takes taps
    Pouring,     // a pour runs
    WinPending,  // won: the win panel and the reward screens follow, then the next level
    NoLevel,     // the level could not be loaded: no board, only the way back
    PanelOpen,   // the menu, the shop or a reward screen lies over one of the states above
};
const char* Name(SessionState s);

class GameManager : public engine::SingleInstance<GameManager> {
  public:
    GameManager() : SingleInstance(this) {}

    engine::GameObject* adsLoading = nullptr;  // overlay while the start-up interstitial opens
    engine::GameObject* fxWin = nullptr;       // win effect

    // The state as the player meets it (PanelOpen while a panel lies over the board) and the one
    // beneath any panel.
    SessionState state() const { return panel_ ? SessionState::PanelOpen : base_; }
    SessionState beneathPanel() const { return base_; }

    // The session flags the game reads, answered from the state.
    bool IsWin() const { return base_ == SessionState::WinPending; }
    bool IsWait() const {
        return panel_ || (base_ != SessionState::Playing && base_ != SessionState::Pouring);
    }
    bool isInGame() const { return base_ != SessionState::Room; }
    bool isMove() const { return base_ == SessionState::Pouring; }
    // Writers of the flags; each is one of the transitions below.
    void IsWin(bool won);         // true: Won(); false: back to play
    void IsWait(bool hold);       // true: OpenPanel(); false: ClosePanel()
    void isInGame(bool atBoard);  // true: EnterPuzzle(); false: LeaveToRoom()

    // The transitions.
    void EnterPuzzle();   // a mode entry sends the camera to the board
    void LeaveToRoom();   // the way back sends it to the room
    void LevelShown();    // a level load finished: the board is in play (and no panel holds it)
    void LevelMissing();  // a level load found nothing playable
    void PourStarted();
    void PourEnded();
    void Won();
    void OpenPanel();
    void ClosePanel();

    // Empty when the board takes a tap now; otherwise why not, for the log and the script runner.
    std::string BoardRefusal() const;
    // Empty when the play screen's level commands (restart, skip, shop) act now; otherwise why not.
    // The menu only pauses, so it opens also while a win is pending (the win panel closes it).
    std::string CommandRefusal() const;
    // Coins of the last win: paid at the win itself, saved together with the level advance, so no
    // moment of stopping loses them; the win panel shows them when it opens. Until then the coin
    // counter leaves them out, so it still counts up when the panel opens. 0 once shown.
    int winCoins = 0;
    // Set by the win until the win panel shows its coins (which may be none: a replay that does
    // not improve the stars pays nothing).
    bool winHeld = false;
    // The stars, pours and payment of the last win.
    WinRecord lastWin;
    // The coins of the day's first daily puzzle won.
    static constexpr int kDailyCoins = 100;

    // A start-up interstitial is pending; clearing it also hides the overlay. The flag belongs to
    // the session, so a new scene starts without one.
    static bool showStartAds() { return Instance && Instance->adStart; }
    static void showStartAds(bool value);

    // Told 1.5 s into the win sequence: the play screen opens the win panel (UIManager.ShowWin).
    engine::Signal<> ShowWin;

    void OnWin();
    void NextLevel();
    void HideWinFx();
    void ShowBanner();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    std::optional<uint64_t> loadsAtWin_;  // the board's load count at the last win
    void Base(SessionState next);
    // Records the win's stars and pays it, by the kind of board (game_manager_win.cpp).
    void PayWin();

    bool adStart = false;
    SessionState base_ = SessionState::Room;
    bool panel_ = false;
};

}  // namespace decant
