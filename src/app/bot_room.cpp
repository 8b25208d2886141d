#include "app/bot_room.h"

#include <cstdio>
#include <string>

#include "app/ui_driver.h"
#include "decoration/bg_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

enum class Stage {
    Idle,
    Back,
    OpenDeco,
    Buy,
    WaitClaim,
    Claimed,
    ClosePreview,
    LeaveDeco,
    Settle,
    GiftClaimed
};

constexpr int kFps = 60;
// A press whose screen has not shown after this many frames is pressed again: an ad card or the
// banner that came up between the press and its release took it.
constexpr int kRetryFrames = kFps;

}  // namespace

struct BotRoom::Impl {
    engine::Scene& scene;
    GameSceneRefs& refs;
    BoardView board;
    Finger finger;
    Stage stage = Stage::Idle;
    int frames = 0;  // in the current step
    uint64_t loads = 0;

    Impl(engine::Scene& s, GameSceneRefs& r) : scene(s), refs(r), board(r), finger(s) {}

    bool Shown(const char* button) const { return scene.ui().ButtonPoint(button).has_value(); }
    bool Press(const char* button) { return finger.Press(button); }
    void Go(Stage s) {
        stage = s;
        frames = 0;
    }
    // Presses on the first frame of a step and again every kRetryFrames until the step moves on.
    bool PressNowAndThen(const char* button) { return frames % kRetryFrames == 1 && Press(button); }
    // A release takes its frame: the next press waits for the one after, so a press and a release
    // never meet in one frame.
    bool justReleased = false;
    void Release() {
        if (!finger.Busy()) return;
        finger.Step();
        justReleased = true;
    }
    bool Active(const char* name) const {
        engine::GameObject* o = scene.Find(name);
        return o && o->activeInHierarchy();
    }

    static bool DecoratingOpen() { return economy::DecoratingOpen(economy::SavedValues::Store()); }
    // The item decorate mode will offer is for sale and the coins pay for it.
    static bool Affordable() {
        const economy::SavedValues saved = economy::SavedValues::Store();
        const int item = BgController::NextItem();
        return item >= 0 && economy::Affordable(saved, economy::DecoPrice(saved, item));
    }
    // A gift offer holds the screen from the moment its panel opens; its claim shows a moment later.
    bool GiftOffered() const {
        const int free = PrefsUtils::Free();
        return (free == 1 || free == 2) && Active("BuyPanel");
    }
    bool HomeReady() const {
        auto* b = scene.Find("Btn_DecoMode");
        auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
        return Active("HomeView") && button && button->interactable && Shown("Btn_NewMode") &&
               scene.Find("Btn_NewMode")->GetComponent<engine::Button>()->interactable;
    }

    BotRoom::Result Fail(const std::string& why) {
        engine::Log::Warning("autoplay: the room visit gave up: " + why);
        Go(Stage::Idle);
        return Result::Enter;
    }

    BotRoom::Result Run() {
        ++frames;
        if (frames > 20 * kFps) return Fail("a step took longer than 20 s");
        switch (stage) {
            case Stage::Idle:
                if (GiftOffered() && Shown("Btn_Claim")) {
                    loads = board.Loads();
                    Press("Btn_Claim");
                    Go(Stage::GiftClaimed);
                }
                return Result::Running;
            case Stage::GiftClaimed: {
                // The gift return flies back to play and loads the level on arrival.
                if (board.Present() && board.Loads() != loads && !board.Held() && !board.Pouring() &&
                    board.TubeCount() > 0) {
                    Go(Stage::Idle);
                    return Result::Reloaded;
                }
                return Result::Running;
            }
            case Stage::Back:
                if (HomeReady()) {
                    Go(Stage::OpenDeco);
                } else if (Active("Ingame")) {
                    if (!PressNowAndThen("Btn_Back") && frames == 1) return Fail("no way back to the room");
                }
                return Result::Running;
            case Stage::OpenDeco:
                if (Active("DecoMode")) {
                    if (frames > 3) Go(Stage::Buy);
                } else if (!PressNowAndThen("Btn_DecoMode") && frames == 1) {
                    return Fail("no decorate-mode button");
                }
                return Result::Running;
            case Stage::Buy:
                if (!refs.decoration || !refs.decoration->IconPulsing() ||
                    !economy::Affordable(economy::SavedValues::Store(), PrefsUtils::CurrentPrice())) {
                    Go(Stage::LeaveDeco);
                    return Result::Running;
                }
                Press("Btn_Decorate");
                Go(Stage::WaitClaim);
                return Result::Running;
            case Stage::WaitClaim:
                if (Shown("Btn_Claim")) {
                    Press("Btn_Claim");
                    Go(Stage::Claimed);
                } else if (Active("DecoMode") && frames % kRetryFrames == 0) {
                    Go(Stage::Buy);  // the panel never opened: the press was taken
                }
                return Result::Running;
            case Stage::Claimed:
                // The close-up and the preview that reopens 1.5 s after a paid claim. A claim
                // that still shows was not taken (or only cleared the video bonus): again.
                if (frames % kRetryFrames == 0 && Shown("Btn_Claim")) Press("Btn_Claim");
                if (frames > 3 * kFps && !Active("BuyPanel")) Go(Stage::ClosePreview);
                return Result::Running;
            case Stage::ClosePreview:
                if (Shown("Btn_PreviewClose") && frames % 10 == 1) Press("Btn_PreviewClose");
                if (frames > kFps / 2 && HomeReady()) {
                    if (Affordable()) {
                        Go(Stage::OpenDeco);
                    } else {
                        Go(Stage::Settle);
                    }
                }
                return Result::Running;
            case Stage::LeaveDeco:
                if (!Active("DecoMode")) {
                    Go(Stage::Settle);
                } else {
                    PressNowAndThen("Btn_DecoBack");
                }
                return Result::Running;
            case Stage::Settle:
                if (frames > kFps / 2 && HomeReady()) {
                    Go(Stage::Idle);
                    return Result::Enter;
                }
                return Result::Running;
        }
        return Result::Running;
    }
};

BotRoom::BotRoom(engine::Scene& scene, GameSceneRefs& refs) : impl_(std::make_unique<Impl>(scene, refs)) {}
BotRoom::~BotRoom() = default;

bool BotRoom::Wanted() const {
    return impl_->refs.decoration && Impl::DecoratingOpen() && Impl::Affordable() && impl_->Shown("Btn_Back");
}

void BotRoom::Start() {
    impl_->Go(Stage::Back);
}

bool BotRoom::Busy() const {
    return impl_->stage != Stage::Idle || impl_->GiftOffered();
}

BotRoom::Result BotRoom::Step() {
    impl_->Release();
    if (impl_->justReleased) {
        impl_->justReleased = false;
        return Result::Running;
    }
    return impl_->Run();
}

void BotRoom::ReleasePointer() {
    impl_->Release();
}

}  // namespace decant
