// The win check after each pour, the completion ticks, and the quest panel.
#include <charconv>
#include <string>

#include "backend/delayed_start_launcher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "puzzle/character.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

const std::vector<int32_t> kNoItems;

bool ParseRecord(const std::string& rec, int& t, int& i) {
    const auto comma = rec.find(',');
    if (comma == std::string::npos) return false;
    const char* b = rec.data();
    auto r1 = std::from_chars(b, b + comma, t);
    auto r2 = std::from_chars(b + comma + 1, b + rec.size(), i);
    return r1.ec == std::errc() && r1.ptr == b + comma && r2.ec == std::errc() && r2.ptr == b + rec.size();
}

int PickOwnedDecoration() {
    int owned[9];
    int n = 0;
    for (int j = 1; j <= 9; ++j)
        if (engine::Prefs::GetInt(PrefsUtils::DecoKey(j), 0) != 0) owned[n++] = j;
    if (n == 0) return 1;  // decoration 1 is owned from the first run on
    return owned[engine::Random::Range(0, n)];
}

}  // namespace

bool LevelManager::CheckWin(Tube* tube) {
    const int mode = PrefsUtils::Mode();
    const int r = static_cast<int>(require.size());
    const int nt = static_cast<int>(tubes.size());
    // Checked at every pour's end: the lists keep their storage.
    auto& w = win_.tubes;
    auto& number = win_.number;
    w.assign(static_cast<size_t>(r), nullptr);
    number.assign(static_cast<size_t>(r), 0);
    int next = 1;
    for (int i = 0; i < r; ++i) {
        w[i] = require[i]._items ? require[i]._items.get() : &kNoItems;
        if (!w[i]->empty() && (*w[i])[0] != 0) number[i] = next++;
    }
    auto requireTick = [&](int i, int id) {
        const int q = number[i] - 1;
        if (q >= 0 && q < static_cast<int>(requireTubes.size())) requireTubes[q]->SetReComplete(id);
    };

    // Re-check the old records: a tube poured out of loses its tick and its record.
    for (size_t k = 0; k < complete.size();) {
        int t = 0, i = 0;
        if (!ParseRecord(complete[k], t, i) || t < 0 || t >= nt || i < 0 || i >= r) {
            engine::Log::Error("LevelManager: dropping a bad completed-tube record \"" + complete[k] + "\"");
            complete.erase(complete.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (!tubes[t]->CheckComplete(*w[i])) {
            if (mode == 0) requireTick(i, -1);
            tubes[t]->SetReComplete(-1);
            complete.erase(complete.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        ++k;
    }

    bool failed = false;
    for (int b = 0; b < nt; ++b) {
        Tube* tb = tubes[b];
        bool matched = false;
        for (int i = 0; i < r; ++i) {
            if (!w[i] || !tb->CheckComplete(*w[i])) continue;
            const bool filled = !tb->tubeColors->empty() && (*tb->tubeColors)[0] != 0;
            if (filled && tb == tube) {
                tube->ShowFxComplete();
                if (SoundManager::Instance) SoundManager::Instance->PlayOneShot("Eat");
            }
            w[i] = nullptr;
            if (filled && (number[i] != 0 || mode != 0)) {
                const int id = PickOwnedDecoration();
                if (mode == 0) requireTick(i, id);
                tb->SetReComplete(id);
                complete.push_back(std::to_string(b) + "," + std::to_string(i));
            }
            matched = true;
            break;
        }
        if (!matched) failed = true;
    }

    if (failed || !GameManager::Instance || !GameManager::Instance->isInGame()) return false;
    HideQuest();
    if (tutTap) tutTap->SetActive(false);
    if (character) character->OnWin();
    GameManager::Instance->OnWin();
    engine::Log::Info("win");
    return true;
}

void LevelManager::HideQuest() {
    if (parts_.quest) parts_.quest->SetActive(false);
    // The board is held from here on: IsWait reads true while the win is pending, so no delayed
    // write is needed (one would outlive a quick next level and hold that board instead).
}

void LevelManager::ShowQuest() {
    if (engine::GameObject* quest = parts_.quest) {
        quest->SetActive(PrefsUtils::Mode() == 0);
        if (auto* anim = quest->GetComponent<engine::Animator>()) anim->SetTrigger("show");
    }
    if (GameManager::Instance) GameManager::Instance->LevelShown();
}

}  // namespace decant
