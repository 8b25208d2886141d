/*
 * Takes one chest from its entry to its prize. Enabling it resets the model and starts the drop
 * and the spin, and the spin coroutine then lets taps through. A tap spends a key of the room
 * found at the parent object and settles the prize at once. OpenReward runs later and only shows
 * what was settled. The room must have set coinReward and itemName before the tap, because they
 * tell a special item from a drawn prize.
 */
#include "progress/chest_controller.h"

#include <string>

#include "platform/log.h"
#include "platform/parts.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/chest_panel_controller.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

void Place(engine::UIElement* e, glm::vec2 at, glm::vec2 size) {
    if (!e) return;
    e->offset = at;
    e->size = size;
}

}  // namespace

// The chest has to be a direct child of the object that carries the room; otherwise this gives
// null and taps are ignored.
ChestPanelController* ChestController::Room() const {
    engine::GameObject* parent = gameObject().Parent();
    return parent ? parent->GetComponent<ChestPanelController>() : nullptr;
}

void ChestController::SetParts(const Parts& p) {
    PartsGiven();
    parts_ = p;
    OpenEffect = p.openEffect;
    chest = p.model ? &p.model->transform() : nullptr;
    engine::CheckParts("ChestController", {{"model", p.model},
                                           {"openEffect", p.openEffect},
                                           {"prizeImage", p.prizeImage},
                                           {"prizeText", p.prizeText},
                                           {"itemPicture", p.itemPicture}});
}

void ChestController::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->AddListener([this] { OnPointerClick(); });
}

void ChestController::OnEnable() {
    canOpen = false;
    if (item) item->SetActive(false);
    if (OpenEffect) OpenEffect->SetActive(true);
    anim = GetComponent<engine::Animator>();
    if (anim) anim->Play("Rotate");
    if (!chest) return;
    // A visit that starts while the last entry's motion still runs starts from the layout's pose.
    if (!restKnown_) {
        rest_ = chest->LocalPosition();
        restKnown_ = true;
    }
    // Killed before the pose is set, since a tween still running would move the model away from it
    // again.
    scene().tweens().KillTarget(*chest);
    chest->LocalPosition(rest_);
    chest->LocalEulerAngles({0.f, 180.f, 0.f});
    chest->LocalScale({100.f, 100.f, 100.f});
    glm::vec3 p = chest->LocalPosition();
    // With the default values the model goes to y = 10 - 80 = -70 in 0.4 / 2.5 = 0.16 seconds, and
    // the second yoyo loop brings it back to rest.
    scene().tweens().MoveLocal(*chest, {p.x, distance - 80.f, p.z},
                               {.duration = scaleTime / 2.5f,
                                .ease = engine::Ease::OutCirc,
                                .loops = 2,
                                .loopType = engine::LoopType::Yoyo});
    engine::StartCoroutine(*this, SpinIn());
}

engine::Routine ChestController::SpinIn() {
    co_await engine::Wait(scaleTime * 0.3f);
    if (chest) {
        // The model's parent carries no rotation, so a local turn is a turn about the world axes.
        scene().tweens().RotateLocal(*chest, chest->LocalEulerAngles() + glm::vec3(0.f, 360.f, 0.f),
                                     {.duration = rotateTime, .ease = engine::Ease::InOutQuint});
    }
    // The turn is not awaited, so taps count after 0.4 * 0.3 = 0.12 seconds instead of after the
    // whole spin. Without a model OnEnable returns early and the chest stays shut.
    canOpen = true;
}

void ChestController::OnDisable() {
    if (chest) chest->gameObject().SetActive(true);
    if (reward) reward->SetActive(false);
    canOpen = false;
}

void ChestController::OnPointerClick() {
    ChestPanelController* room = Room();
    if (!canOpen || !room || room->currentkey <= 0) return;
    // Closed first so that a second tap cannot spend another key on this chest. Both counters drop
    // before the calls below read them: the room reacts to zero keys, and RandomItem compares the
    // chests left with 8.
    canOpen = false;
    if (item) item->SetActive(false);
    room->currentkey -= 1;
    room->currentChest -= 1;
    room->UpdateDisplayPanelChest();
    room->DisplayCurrentKey();
    if (anim) anim->Play("Open");
    if (OpenEffect) OpenEffect->SetActive(true);
    if (!itemName.empty()) return;
    RandomItem();
    if (SoundManager::Instance) SoundManager::Instance->PlayOneShot("open_chest");
}

void ChestController::CoinPrize() {
    engine::Image* image = parts_.prizeImage;
    engine::Label* text = parts_.prizeText;
    if (image && !sprites.empty()) image->sprite = sprites[0];
    Place(image, {0.f, 27.f}, {100.f, 100.f});
    coinReward = engine::Random::Range(20, 50);
    economy::Apply(economy::Payout(economy::SavedValues::Store(), coinReward, "chest"));
    if (text) {
        text->text = std::to_string(coinReward);
        Place(text, {0.f, -54.f}, text->size);
        text->gameObject().SetActive(true);
    }
}

void ChestController::DecoPrize(int d) {
    engine::Image* image = parts_.prizeImage;
    engine::Label* text = parts_.prizeText;
    // Item d has its icon six places further on: 1 is at 7, 8 at 14. coinReward keeps the room's
    // marker, and that nonzero value makes OpenReward show the prize panel.
    const size_t at = static_cast<size_t>(d + 6);
    if (image && at < sprites.size()) image->sprite = sprites[at];
    Place(image, {0.f, 20.f}, {110.f, 110.f});
    if (text) {
        text->text = "New";
        Place(text, {0.f, -56.f}, text->size);
        text->gameObject().SetActive(true);
    }
    economy::Apply(economy::BadgePrize(economy::SavedValues::Store(), d));
    engine::Log::Info("chest: decoration icon " + std::to_string(d));
}

void ChestController::RandomItem() {
    const int n = static_cast<int>(sprites.size());
    const int drawn = engine::Random::Range(0, n);
    if (n == 0 || sprites[static_cast<size_t>(drawn)].empty()) return;
    // One counter above 4 is enough. Range leaves out its upper bound, so 3..9, seven draws in
    // ten, give coins. The rest pick an item 1..8, which turns into coins when its state is not 0.
    if (PrefsUtils::CurrentLevel1() > 4 || PrefsUtils::CurrentLevel2() > 4) {
        if (engine::Random::Range(0, 10) >= 3) return CoinPrize();
        const int d = engine::Random::Range(7, 15) - 6;
        if (PrefsUtils::DecoState(d) == 0) return DecoPrize(d);
        return CoinPrize();
    }
    // Picks an item 2..8, used only for the first chest opened of nine, when the tap has just
    // taken the count from 9 to 8.
    const int d = engine::Random::Range(8, 15) - 6;
    ChestPanelController* room = Room();
    if (room && room->currentChest == 8) return DecoPrize(d);
    CoinPrize();
}

void ChestController::OpenReward() {
    if (chest) chest->gameObject().SetActive(false);
    if (!itemName.empty() && item) {
        if (engine::Image* image = parts_.itemPicture) image->sprite = "Images/IconOutfit/" + itemName;
        item->SetActive(true);
    }
    if (coinReward != 0) {
        engine::StartCoroutine(*this, CoinBurst());
        if (reward) reward->SetActive(true);
    }
}

engine::Routine ChestController::CoinBurst() {
    co_await engine::Wait(0.15f);
    if (moneyFX)
        if (auto* ps = moneyFX->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void ChestController::SetTube(int id) {
    economy::Apply(economy::SkinGift(economy::SavedValues::Store(), id));
}

}  // namespace decant
