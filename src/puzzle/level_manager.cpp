// Level loading: file lookup, the board build in its fixed order, the two layouts, the tutorial
// hand's starting place.
#include "puzzle/level_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "backend/fir_helper.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "puzzle/board_assist.h"
#include "puzzle/device_level.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_check.h"
#include "puzzle/par.h"
#include "puzzle/tube.h"
#include "puzzle/tutorial_rules.h"
#include "save/level_files.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

float RowX(int k, int m) {
    const int full = 4 * (m / 4);
    if (k < full) return 1.75f * static_cast<float>(k % 4);
    // The last partial row: k mod r, the index itself modulo the row's size.
    const int r = m % 4;
    return static_cast<float>(4 - r) - 0.35f + 1.75f * static_cast<float>(k % r);
}

std::optional<LevelData> ParseChecked(const std::string& text, const std::string& where, int paletteSize) {
    LevelParseResult parsed = ParseLevelData(text);
    if (!parsed.level) {
        engine::Log::Error("LevelManager: " + where + " is broken: " + parsed.error);
        return std::nullopt;
    }
    if (std::string why = ValidateLevel(*parsed.level, paletteSize); !why.empty()) {
        engine::Log::Error("LevelManager: " + where + " cannot be played: " + why);
        return std::nullopt;
    }
    return std::move(parsed.level);
}

}  // namespace

glm::vec3 LevelManager::BoardPosition(int k, int m) {
    float y;
    if (m <= 4)
        y = 2.45f;
    else if (m <= 8)
        y = k < 4 ? 1.2625f : 3.2125f;
    else
        y = 0.5f + (k >= 8 && k <= 11 ? 1.7f : 1.85f) * static_cast<float>(k / 4);
    return {RowX(k, m), y, static_cast<float>(k / 4)};
}

glm::vec3 LevelManager::RequirePosition(int j, int n) {
    float y;
    if (n <= 4)
        y = 2.45f;
    else if (n <= 8)
        y = j < 4 ? 1.475f : 3.425f;
    else
        y = 0.75f + (j >= 8 && j <= 11 ? 2.15f : 2.25f) * static_cast<float>(j / 4);
    return {RowX(j, n), y, static_cast<float>(j / 4)};
}

float LevelManager::RequireBgHeight(int n) {
    if (n >= 9) return 4.0f;
    if (n >= 5) return 3.4f;
    return 1.9f;
}

std::optional<LevelData> LevelManager::ReadLevel(int lvID, int paletteSize) {
    const auto playMode = PrefsUtils::CurrentPlayMode();
    const std::string device = LevelFiles::DevicePath(playMode, lvID);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(device, ec))) {
        // Only a level that can be won replaces the packaged one: the player could never get past it.
        const rules::RuleSet rules{PrefsUtils::checkmode(), PrefsUtils::Mode()};
        DeviceLevel checked = ReadDeviceLevel(device, rules, paletteSize);
        if (checked.level) {
            // A par in a file from elsewhere is not believed: the solver's, or none.
            checked.level->par = ProvePar(*checked.level, rules);
            return std::move(checked.level);
        }
        engine::Log::Error("LevelManager: device file " + device + " " + checked.why);
        engine::Log::Warning("LevelManager: using the packaged level instead of " + device);
    }
    const std::string name = LevelFiles::ResourceName(playMode, lvID);
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        engine::Log::Error("LevelManager: no level file " + name +
                           " on the device or among the packaged levels");
        return std::nullopt;
    }
    return ParseChecked(*text, "packaged level " + name, paletteSize);
}

void LevelManager::Start() {
    if (mode[0]) mode[0]->text = std::to_string(PrefsUtils::ShownLevelOf(PrefsUtils::PlayMode::Classic));
    if (mode[1]) mode[1]->text = std::to_string(PrefsUtils::ShownLevelOf(PrefsUtils::PlayMode::New));
}

void LevelManager::LoadLevel(int lvID) {
    LoadBoard(BoardChoice::Progress(lvID));
}

void LevelManager::RestartBoard() {
    if (board_.kind == BoardKind::Progress)
        LoadLevel(PrefsUtils::CurrentModeLevel());
    else
        LoadBoard(board_);
}

void LevelManager::LoadBoard(BoardChoice choice) {
    const int lvID = choice.level;
    // Only the step to the next level ends a pending win; any other load (a restart, a closing
    // shop) would put a board under the win panel that the panel's Next then replaces.
    if (GameManager::Instance && GameManager::Instance->IsWin()) {
        engine::Log::Info("LevelManager: level " + std::to_string(lvID) +
                          " not loaded: the level is won; the win panel's Next loads the next one");
        return;
    }
    const int palette = TubeTexture.empty()
                            ? kColourCount
                            : std::min<int>(kColourCount, static_cast<int>(TubeTexture.size()));
    std::optional<LevelData> level;
    if (choice.kind == BoardKind::Daily) {
        // Fresh arrays: the board pours into them, and a restart starts from the made board.
        if (choice.daily) {
            level.emplace();
            level->requireData = FromBoard(ToBoard(choice.daily->requireData));
            level->data = FromBoard(ToBoard(choice.daily->data));
            level->par = choice.daily->par;
        }
    } else {
        level = ReadLevel(lvID, palette);
    }
    board_ = std::move(choice);
    par = level ? level->par : 0;
    pours = 0;
    ++loads_;
    stepTut = 0;
    selectTube = nullptr;
    ClearBoard();
    if (GameManager::Instance) GameManager::Instance->HideWinFx();
    if (!level) {
        // Nothing of the last board may be played or counted under this level: the board stays
        // empty and the play screen offers the way back.
        engine::Log::Error("LevelManager: level " + std::to_string(lvID) + " of " + LevelFiles::Folder() +
                           " is not playable; the board is empty and the way back leads to the room");
        leveData = {};
        complete = {};
        if (parts_.quest) parts_.quest->SetActive(false);
        if (tutTap) tutTap->SetActive(false);
        ParkSpareTubes();
        if (GameManager::Instance) GameManager::Instance->LevelMissing();
        SetLevelText();
        LevelPlayable(false);
        if (BoardAssist::Instance) BoardAssist::Instance->LevelLoaded();
        return;
    }
    leveData = std::move(*level);
    complete.clear();  // keeps its storage for this level's records
    SetLevelText();
    LevelPlayable(true);

    require = leveData.requireData;
    try {
        BuildBoard();
    } catch (const std::out_of_range& e) {
        // Validation keeps this from happening; a level that still trips the indexer plays without it.
        engine::Log::Error(std::string("LevelManager: level ") + std::to_string(lvID) +
                           " is malformed: " + e.what());
    }
    // What this board did not take waits, reset and out of sight, for a bigger one.
    ParkSpareTubes();
    PlaceHand();

    // A replay or the daily puzzle is not the level's first play.
    if (board_.kind == BoardKind::Progress)
        FIRhelper::logEvent("play_lv" + std::to_string(PrefsUtils::CurrentShownLevel()));
    if (Instance) Instance->ShowQuest();
    if (BoardAssist::Instance) BoardAssist::Instance->LevelLoaded();
}

bool LevelManager::isMove() const {
    return GameManager::Instance && GameManager::Instance->isMove();
}

void LevelManager::ClearBoard() {
    auto& sc = scene();
    // The board's tubes are kept for the next board (BuildBoard resets and reuses them, and
    // ParkSpareTubes resets and hides what it leaves); their tweens stop here, so a pour that was
    // running ends with this board.
    for (Tube* t : tubes) {
        sc.tweens().KillObject(t->gameObject().Id());
        spareTubes_.emplace_back(t);
    }
    // Every required tube goes, also when the pattern had more of them than the board has tubes.
    for (Tube* r : requireTubes) sc.Destroy(r->gameObject());
    tubes = {};
    requireTubes = {};
    require = {};
}

void LevelManager::SetParts(const Parts& p) {
    PartsGiven();
    parts_ = p;
    engine::CheckParts("LevelManager", {{"board", p.board}, {"quest", p.quest}});
}

void LevelManager::BuildBoard() {
    auto& sc = scene();
    engine::GameObject* board = parts_.board ? parts_.board : &gameObject();
    engine::GameObject* quest = parts_.quest ? parts_.quest : &gameObject();

    std::vector<Data> required;
    for (const Data& d : leveData.requireData)
        if (d.Item(0) != 0) required.push_back(d);
    const int n = static_cast<int>(required.size());
    if (tubeReqTemplate) {
        for (int j = 0; j < n; ++j) {
            engine::GameObject& obj = sc.Instantiate(tubeReqTemplate, quest);
            Tube* t = obj.GetComponent<Tube>();
            if (!t) continue;
            if (auto* box = obj.GetComponent<engine::BoxCollider>()) box->enabled = false;
            t->tubeColors = required[j]._items;
            obj.transform().LocalPosition(RequirePosition(j, n));
            t->Init(false);
            requireTubes.push_back(t);
        }
    }
    if (requireBg) requireBg->size = {5.5f, RequireBgHeight(n)};

    if (tubeTemplates.empty()) {
        engine::Log::Error("LevelManager: no tube templates in the scene");
        return;
    }
    int skin = PrefsUtils::CurrentTubeId();
    if (skin < 1 || skin > static_cast<int>(tubeTemplates.size())) {
        engine::Log::Warning("LevelManager: tube skin " + std::to_string(skin) +
                             " does not exist; using skin 1");
        skin = 1;
    }
    const int m = static_cast<int>(leveData.data.size());
    for (int k = 0; k < m; ++k) {
        Tube* t = TakeSpareTube(skin, *board);
        if (!t) {
            engine::GameObject& obj = sc.Instantiate(tubeTemplates[skin - 1], board);
            t = obj.GetComponent<Tube>();
            if (!t) continue;
            t->RecordFresh();
        }
        t->tubeColors = leveData.data[k]._items;
        t->transform().LocalPosition(BoardPosition(k, m));
        t->Init(true);
        tubes.push_back(t);
    }
}

Tube* LevelManager::TakeSpareTube(int skin, engine::GameObject& board) {
    if (skin != spareSkin_) {
        // Another skin: the kept tubes are of the old one.
        for (const auto& w : spareTubes_)
            if (Tube* t = w.Get()) scene().Destroy(t->gameObject());
        spareTubes_.clear();
        spareSkin_ = skin;
    }
    while (!spareTubes_.empty()) {
        // In board order, so a reused board lists its tubes as a fresh one does.
        Tube* t = spareTubes_.front().Get();
        spareTubes_.erase(spareTubes_.begin());
        if (!t || t->gameObject().Parent() != &board) continue;
        t->ResetToFresh();
        t->gameObject().SetActive(true);
        return t;
    }
    return nullptr;
}

void LevelManager::ParkSpareTubes() {
    std::erase_if(spareTubes_, [](const engine::Weak<Tube>& w) { return !w.Get(); });
    for (const auto& w : spareTubes_) {
        Tube* t = w.Get();
        t->ResetToFresh();
        t->gameObject().SetActive(false);
    }
}

void LevelManager::PlaceHand() {
    if (!tutTap) return;
    const int at = board_.kind == BoardKind::Progress
                       ? tutorial::HandAtLoad(PrefsUtils::checkmode(), PrefsUtils::CurrentModeLevel())
                       : -1;
    const bool atPlay = isPlay && isPlay();
    if (at >= 0 && atPlay && at < static_cast<int>(tubes.size())) {
        tutTap->SetActive(true);
        tutTap->transform().Position(tubes[at]->transform().Position());
    } else {
        tutTap->SetActive(false);
    }
}

}  // namespace decant
