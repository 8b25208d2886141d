#pragma once
// The puzzle board controller: loads a level file, builds one Tube per entry in rows of four, runs
// the tap-and-pour move controller every frame and the win check after each pour.
//
// Sections (by file): level_manager.cpp loading and layout · level_manager_input.cpp the move
// controller and tutorials · level_manager_win.cpp the win check and the quest panel.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/signal.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "puzzle/board_history.h"
#include "puzzle/board_choice.h"
#include "puzzle/level_data.h"

namespace decant {

class Tube;
namespace tutorial {
struct Answer;
}
class Character;

class LevelManager : public engine::SingleInstance<LevelManager>, public engine::PartsUser {
  public:
    LevelManager() : SingleInstance(this) {}

    std::vector<engine::Template> tubeTemplates;  // one per tube skin; skin s uses s - 1
    engine::Template tubeReqTemplate;
    engine::SpriteRenderer* requireBg = nullptr;
    engine::GameObject* tutTap = nullptr;
    Character* character = nullptr;

    // The objects the scene builder makes for the board; without them tubes go on this object.
    struct Parts {
        engine::GameObject* board = nullptr;  // the playing tubes
        engine::GameObject* quest = nullptr;  // the required tubes, shown under rule 0
    };
    void SetParts(const Parts& p);
    std::string_view PartsOwner() const override { return "LevelManager"; }
    std::vector<engine::SpritePtr> TubeSprites;
    std::vector<engine::TexturePtr> TubeTexture;
    uint32_t layerMask = engine::kAllLayers;
    Tube* selectTube = nullptr;
    std::vector<Tube*> tubes;
    std::vector<Tube*> requireTubes;
    std::vector<Data> require;
    std::vector<std::string> complete;
    // A pour runs (the session's Pouring state).
    bool isMove() const;
    int stepTut = 0;
    float up = 0.35f;
    std::array<engine::Label*, 2> mode{nullptr, nullptr};
    LevelData leveData;

    // Told on every level load: the play screen shows the level number (UIManager.SetLevelText).
    engine::Signal<> SetLevelText;
    // Told on every level load whether a playable level was found; the play screen shows its
    // message and the way back when not.
    engine::Signal<bool> LevelPlayable;
    // Asked where the tutorial hand may show: true while the camera is at the board
    // (cameraTransition.isPlay). Unset reads false.
    std::function<bool()> isPlay;

    void LoadLevel(int lvID);
    // Builds the chosen board: LoadLevel(n) is the Progress choice of level n; a replay or the
    // daily puzzle is built the same way but counts for nothing but itself.
    void LoadBoard(BoardChoice choice);
    // Builds the board on screen again from its start (restart, a new tube skin).
    void RestartBoard();
    const BoardChoice& Choice() const { return board_; }
    // The fewest pours of the board on screen (0: not known) and the pours made on it so far.
    int par = 0;
    int pours = 0;
    void ShowQuest();
    void HideQuest();
    bool CheckWin(Tube* tube);

    // Layout of board tube k of m (on the board) and of required tube j of n (on the quest panel).
    static glm::vec3 BoardPosition(int k, int m);
    static glm::vec3 RequirePosition(int j, int n);
    static float RequireBgHeight(int n);
    // Tilt angle and pour offset for a run whose lowest layer is in slot `index`.
    struct PourPose {
        float angle;
        glm::vec2 offset;
    };
    static PourPose PourPoseFor(int index);

    // The level file text for lvID of the current play mode: device file first, then the packaged
    // resource; a file that is broken is logged and skipped. Nothing when neither serves.
    static std::optional<LevelData> ReadLevel(int lvID, int paletteSize = kColourCount);

    // How many times a level was (re)built or a load was refused: bots and tests wait on it.
    uint64_t LoadCount() const { return loads_; }

    void Start() override;
    void Update() override;

    // Undo, the extra tube and hints (BoardAssist asks; level_manager_assist.cpp).
    static constexpr int kMaxTubes = 16;  // four rows of four: what the camera frames
    Board CurrentBoard() const;
    // The same into storage kept from earlier calls (a pour's frames allocate nothing).
    void CurrentBoard(Board& into) const;
    void TakeSnapshot(BoardSnapshot& into) const;
    // Every tube's layers, the records and ticks, the tutorial step and hand as before the pour.
    void RestoreSnapshot(const BoardSnapshot& s);
    // One empty tube of the level's size joins the board (and an empty required entry, so the win
    // check counts it); the others move aside. False when the board has no room.
    bool AddTube();
    // The tubes still move aside for an extra tube.
    bool MakingRoom() const;
    void PutDownSelected();
    // Asked where a pouring tube's top must stay under: a screen height in pixels (bottom-left
    // origin), the lower edge of the level title. Unset: no limit.
    std::function<float()> pourCeiling;

  private:
    Parts parts_;
    // The win check's lists, with room for a full board from the start: no pour's end allocates.
    struct WinLists {
        WinLists() {
            tubes.reserve(kMaxTubes);
            number.reserve(kMaxTubes);
        }
        std::vector<const std::vector<int32_t>*> tubes;
        std::vector<int> number;
    } win_;
    // What a pour's snapshot takes from the moment its source was lifted.
    int liftStep_ = 0;
    bool liftHand_ = false;
    glm::vec3 liftHandAt_{0.f};
    float layoutUntil_ = -1.f;
    // A tap during a pour, taken when the pour ends (one kept; a later one replaces it).
    engine::Weak<Tube> keptTap_;
    engine::Ray keptRay_{};
    uint64_t keptLoad_ = 0;
    void TakeKeptTap();
    // The stream's beads end at the target's liquid surface: their fall is fitted to the drop.
    void AimStream(Tube& source, const Tube& target, float targetFillBefore);
    // Lowers the pouring place until the tilted source's top stays under pourCeiling.
    glm::vec3 UnderCeiling(const Tube& source, glm::vec3 place, float angle) const;
    void Tapped(Tube* tapped, const engine::Ray& ray);

    // Board tubes of the last levels, kept for the next load (reset, not rebuilt from the template);
    // those the board does not use wait inactive.
    std::vector<engine::Weak<Tube>> spareTubes_;
    int spareSkin_ = 0;
    Tube* TakeSpareTube(int skin, engine::GameObject& board);
    void ParkSpareTubes();

    struct PourContext {
        engine::Weak<Tube> source;
        engine::Weak<Tube> tube;  // the target
        int fillCount = 0;        // layers that move (what fits of the run)
        glm::vec3 sepos{0.f};
        float dis = 0.f;
        float duration = 0.f;
        uint64_t level = 0;  // the load the pour belongs to
    };

    void FirstTap(Tube* tapped);
    void SecondTap(Tube* tapped, const engine::Ray& ray);
    void Lift(Tube* t);
    void PutDown(Tube* t);
    void Refuse();
    void StartPour(Tube* s, Tube* d, const engine::Ray& ray);
    void OnTiltDone(const PourContext& ctx);
    void OnReturnDone(const PourContext& ctx);
    int TubeIndex(const Tube* t) const;
    int CurrentLevel() const;
    void HandTo(int t, bool prime);
    void ShowHand(bool show);
    // Tutorial gates: false refuses the tap. The rules answer; these apply the answer.
    void Apply(const tutorial::Answer& a);
    bool FirstTapGate(int tapped);
    bool SecondTapGate(int tapped, int source);
    void TutorialPourFinished(int target);
    void PlaceHand();
    void BuildBoard();
    void ClearBoard();

    uint64_t loads_ = 0;
    BoardChoice board_;
};

}  // namespace decant
