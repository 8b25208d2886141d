#pragma once
// The real game scene at the room, with helpers to place items as claims would have saved them,
// open decorate mode and buy and claim by button names.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "decoration/bg_controller.h"
#include "decoration/option_grid.h"
#include "decoration/set_controller.h"
#include "platform/prefs.h"
#include "save/prefs_utils.h"
#include "shell/shell_fixture.h"

namespace roomtest {

using decant::BgController;
using decant::PrefsUtils;

class RoomTest : public shelltest::GameSceneTest {
  protected:
    // Saved state before the scene starts; by default decorating is open (past level 2).
    void BeforeBuild() override {
        engine::Prefs::SetInt("Level", 5);  // Level1
        PrefsUtils::CurrentLevel2(5);
        PrefsUtils::Free(3);
        Save();
    }
    virtual void Save() {}

    static void Place(std::initializer_list<int> items) {
        for (int i : items) engine::Prefs::SetInt(BgController::UnlockKey(i), i);
        PrefsUtils::LastDecoration(static_cast<int>(items.size()) - 1);
    }
    static void PlaceFirst(int n) {
        for (int i = 0; i < n; ++i) engine::Prefs::SetInt(BgController::UnlockKey(i), i);
        PrefsUtils::LastDecoration(n - 1);
    }

    BgController& Bg() { return *refs.decoration; }
    decant::dragGrid& Grid() { return *Obj("OptionGrid").GetComponent<decant::dragGrid>(); }
    engine::GameObject& Item(int i) { return refs.upgrade->Child(i); }
    engine::GameObject& Marker(int i) { return refs.markers->Child(i); }
    // The panels' model spots every item shares.
    const decant::SetController::PanelParts& PanelSpots() {
        return Item(0).GetComponent<decant::SetController>()->panelParts();
    }
    bool Shown(const std::string& name) { return scene->ui().ButtonPoint(name).has_value(); }
    int RoomModels(int i) {
        int n = 0;
        std::vector<engine::Transform*> stack{&Item(i).Find("Slots/Placed")->transform()};
        while (!stack.empty()) {
            auto* t = stack.back();
            stack.pop_back();
            for (int c = 0; c < t->ChildCount(); ++c) {
                auto& ch = t->GetChild(c);
                if (ch.gameObject().Name() == "RoomModel" && !ch.gameObject().IsDestroyed())
                    ++n;
                else
                    stack.push_back(&ch);
            }
        }
        return n;
    }
    // Decorate mode from the home view.
    void OpenDecorate() {
        ASSERT_TRUE(Press("Btn_DecoMode"));
        ASSERT_TRUE(Obj("DecoMode").activeSelf());
        Frames(1);
    }
    // Decorate, then the claim once the panel offers it.
    void BuyAndClaim() {
        ASSERT_TRUE(Press("Btn_Decorate"));
        ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 1.f));
        ASSERT_TRUE(Press("Btn_Claim"));
    }
    int Count(const std::string& event) {
        auto e = Events();
        return static_cast<int>(std::count(e.begin(), e.end(), event));
    }
    glm::vec3 CameraAt() const { return refs.cameraObject->transform().Position(); }
};

}  // namespace roomtest
