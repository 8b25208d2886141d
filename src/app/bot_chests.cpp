#include "app/bot_chests.h"

#include <cstdio>
#include <string>

#include "ads/ads_helper.h"
#include "platform/ui.h"
#include "progress/chest_controller.h"
#include "progress/chest_panel_controller.h"

namespace decant {
namespace {

constexpr int kPressFrames = 6;

bool Active(engine::Scene& scene, const char* name) {
    engine::GameObject* o = scene.Find(name);
    return o && o->activeInHierarchy();
}

ChestController* ChestAt(engine::Scene& scene, int i) {
    engine::GameObject* o = scene.Find("Chest_" + std::to_string(i));
    return o ? o->GetComponent<ChestController>() : nullptr;
}

// The decoration icon a revealed chest shows, or 0 for coins.
int IconOf(ChestController* c) {
    if (!c) return 0;
    engine::Label* text = c->parts().prizeText;
    engine::Image* image = c->parts().prizeImage;
    if (!text || !image || text->text != "New") return 0;
    const std::string& s = image->sprite;
    return s.rfind("deco_", 0) == 0 ? std::stoi(s.substr(5)) : 0;
}

}  // namespace

bool ChestBot::Step(const std::function<void(glm::vec2)>& tap) {
    if (cooldown_ > 0) {
        --cooldown_;
        return Active(scene_, "ChestProgress") || Active(scene_, "KeyChests");
    }
    if (Active(scene_, "KeyChests")) return Room(tap);
    if (inRoom_) Report();
    if (!Active(scene_, "ChestProgress")) return false;
    // A full bar has no Next: the room opens by itself.
    if (auto p = scene_.ui().ButtonPoint("Btn_ChestNext")) {
        tap(*p);
        cooldown_ = kPressFrames;
    }
    return true;
}

bool ChestBot::Room(const std::function<void(glm::vec2)>& tap) {
    if (!inRoom_) {
        inRoom_ = true;
        askedVideo_ = false;
        opened_.clear();
    }
    engine::GameObject* roomObj = scene_.Find("ChestRoom");
    auto* room = roomObj ? roomObj->GetComponent<ChestPanelController>() : nullptr;
    if (!room) return true;
    auto press = [&](glm::vec2 p) {
        tap(p);
        cooldown_ = kPressFrames;
    };
    if (room->currentkey > 0) {
        for (int i = 0; i < roomObj->ChildCount(); ++i) {
            ChestController* c = ChestAt(scene_, i);
            if (!c || !c->canOpen || !c->gameObject().activeInHierarchy()) continue;
            if (auto p = scene_.ui().ButtonPoint("Chest_" + std::to_string(i))) {
                opened_.push_back(i);
                press(*p);
                return true;
            }
        }
        return true;  // the chests are still spinning in
    }
    // Out of keys: let every opened chest show its prize first.
    for (int i : opened_)
        if (ChestController* c = ChestAt(scene_, i); c && c->chest && c->chest->gameObject().activeSelf())
            return true;
    if (!askedVideo_ && AdsHelper::Instance && AdsHelper::Instance->isGift4Show(true)) {
        if (auto p = scene_.ui().ButtonPoint("Btn_GetMoreKeys")) {
            askedVideo_ = true;
            press(*p);
            return true;
        }
    }
    if (askedVideo_ && room->watchAdsCount == 0 && scene_.ui().ButtonPoint("Btn_GetMoreKeys")) {
        // The video is still playing; its keys come back on a later frame.
        if (!scene_.ui().ButtonPoint("Btn_Continue")) return true;
    }
    if (auto p = scene_.ui().ButtonPoint("Btn_Continue")) {
        Report();
        press(*p);
    } else if (auto q = scene_.ui().ButtonPoint("Btn_SkipChests")) {
        Report();
        press(*q);
    }
    return true;
}

void ChestBot::Report() {
    if (!inRoom_) return;
    inRoom_ = false;
    ++visits_;
    int coins = 0;
    std::string icons;
    for (int i : opened_) {
        ChestController* c = ChestAt(scene_, i);
        if (int d = IconOf(c)) {
            icons += (icons.empty() ? "" : ",") + std::to_string(d);
        } else if (c) {
            coins += c->coinReward;
        }
    }
    std::printf("key chests visit %d opened %zu coins %d icons %s\n", visits_, opened_.size(), coins,
                icons.empty() ? "none" : icons.c_str());
    std::fflush(stdout);
    opened_.clear();
}

}  // namespace decant
