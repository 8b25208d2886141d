/*
 * Steps the bot through the chest screens, one small action per frame, and tells the caller to
 * wait while one is up. Step looks for the key-chest room first and hands over to Room, which
 * spends the keys, may ask once for the video and then leaves; otherwise it presses on from the
 * progress screen. A successful press starts a cooldown shared by both screens. The chests opened
 * during a visit are collected in opened_, and Report turns them into one printed line.
 */
#include "app/bot_chests.h"

#include <cstdio>
#include <string>

#include "ads/ads_helper.h"
#include "platform/ui.h"
#include "progress/chest_controller.h"
#include "progress/chest_panel_controller.h"
#include "progress/info_chest_ui.h"

namespace decant {
namespace {

// Set to 6 by a press, the next six Step calls only count down, and the seventh may press again.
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
    // "deco_12" gives 12; a sprite without that prefix gives 0 and is counted as coins.
    const std::string& s = image->sprite;
    return s.rfind("deco_", 0) == 0 ? std::stoi(s.substr(5)) : 0;
}

}  // namespace

bool BotChests::ProgressShown() const {
    return refs_.chestInfo && refs_.chestInfo->gameObject().activeInHierarchy();
}

bool BotChests::Step(Finger& finger) {
    if (cooldown_ > 0) {
        --cooldown_;
        // Still reports the screen as up, so the level loop doesn't resume during the countdown.
        return ProgressShown() || Active(scene_, "KeyChests");
    }
    if (Active(scene_, "KeyChests")) return Room(finger);
    // The room went away without the bot's own exit press, so the visit is closed here.
    if (inRoom_) Report();
    if (!ProgressShown()) return false;
    // A full bar has no Next: the room opens by itself.
    if (finger.Press("Btn_ChestNext")) cooldown_ = kPressFrames;
    return true;
}

bool BotChests::Room(Finger& finger) {
    if (!inRoom_) {
        inRoom_ = true;
        askedVideo_ = false;
        opened_.clear();
    }
    ChestPanelController* room = refs_.chestRoom;
    if (!room) return true;
    auto press = [&](const std::string& button) {
        if (!finger.Press(button)) return false;
        cooldown_ = kPressFrames;
        return true;
    };
    if (room->currentkey > 0) {
        // The child count only bounds the numbers tried; chests are found by name, and gaps are
        // skipped.
        for (int i = 0; i < room->gameObject().ChildCount(); ++i) {
            ChestController* c = ChestAt(scene_, i);
            if (!c || !c->canOpen || !c->gameObject().activeInHierarchy()) continue;
            if (press("Chest_" + std::to_string(i))) {
                opened_.push_back(i);
                return true;
            }
        }
        return true;  // the chests are still spinning in
    }
    // Out of keys: let every opened chest show its prize first.
    for (int i : opened_)
        if (ChestController* c = ChestAt(scene_, i); c && c->chest && c->chest->gameObject().activeSelf())
            return true;
    // The flag is set only after a press lands, so a failed one is tried again next frame.
    if (!askedVideo_ && refs_.ads && refs_.ads->isGift4Show(true)) {
        if (press("Btn_GetMoreKeys")) {
            askedVideo_ = true;
            return true;
        }
    }
    if (askedVideo_ && room->watchAdsCount == 0 && scene_.ui().ButtonPoint("Btn_GetMoreKeys")) {
        // The video is still playing; its keys come back on a later frame.
        if (!scene_.ui().ButtonPoint("Btn_Continue")) return true;
    }
    if (scene_.ui().ButtonPoint("Btn_Continue")) {
        // Reporting first clears inRoom_, so Step doesn't print the visit again once the room
        // closes.
        Report();
        press("Btn_Continue");
    } else if (scene_.ui().ButtonPoint("Btn_SkipChests")) {
        Report();
        press("Btn_SkipChests");
    }
    return true;
}

void BotChests::Report() {
    if (!inRoom_) return;
    inRoom_ = false;
    ++visits_;
    int coins = 0;
    std::string icons;
    for (int i : opened_) {
        ChestController* c = ChestAt(scene_, i);
        // Prizes of icon 12, 50 coins and icon 7 print as "coins 50 icons 12,7".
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
