// The canvas and its screens, and the wiring between them and the shell's controllers.
#include "app/scene/board_fit.h"
#include "app/scene/deco_panels.h"
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "platform/camera.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/back_key.h"
#include "shell/camera_transition.h"
#include "shell/menu_ui.h"
#include "shell/rate_ui.h"
#include "shell/rules_card.h"
#include "shell/ui_manager.h"
#include "shell/ui_scene_view_controller.h"

namespace decant {

void BuildScreens(engine::Scene& scene, GameSceneRefs& refs) {
    auto& canvasObj = scene.CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<engine::UIElement>();
    canvas.stretch = true;
    canvas.order = 100;  // above any other UI root
    refs.canvas = &canvasObj;

    ShellScreens s;
    BuildHomeView(canvasObj, refs, s);
    BuildPlayHud(canvasObj, refs, s);
    BuildWinPanel(canvasObj, refs, s);
    BuildShop(canvasObj, refs, s);
    BuildKeyChests(canvasObj, refs, s);
    BuildChestProgress(canvasObj, refs, s);
    BuildMenu(canvasObj, refs, s);
    BuildRateDialog(canvasObj, refs, s);
    BuildLevelMap(canvasObj, refs, s);
    BuildRulesCard(canvasObj, refs, s);

    auto& ui = canvasObj.AddComponent<UIManager>();
    refs.uiManager = &ui;
    ui.menuUI = refs.menu;
    ui.shopUI = refs.shop;
    ui.ingameUI = s.ingame;
    ui.uiIngame = s.ingame;
    ui.level = s.levelLabel;
    ui.noLevelMessage = s.noLevel;
    ui.restartBtn = s.restartButton;
    ui.skipBtn = s.skipButton;
    ui.menuBtn = s.menuButton;
    ui.shopBtn = s.shopButton;
    ui.winUI = s.win;
    // The win panel's Next goes through the chest progress screen.
    ui.chestUi = s.chestProgress;
    ui.UISceneView = s.homeView;
    ui.character = refs.character;
    ui.cam = refs.camera;
    std::vector<engine::GameObject*> blocked;
    for (engine::Button* b : {s.restartButton, s.skipButton, s.menuButton, s.shopButton, s.backButton})
        blocked.push_back(&b->gameObject());
    ui.button = blocked;
    if (refs.menu) refs.menu->button = blocked;
    if (refs.rate && s.rateOpenButton) s.rateOpenButton->AddListener([r = refs.rate] { r->Show(); });
    if (refs.menu && s.rulesOpenButton)
        s.rulesOpenButton->AddListener([m = refs.menu, r = refs.rulesCard] {
            m->ClickClose();
            if (r) r->Show(PrefsUtils::CurrentPlayMode());
        });
    auto& backKey = canvasObj.AddComponent<BackKey>();
    backKey.menu = refs.menu;
    backKey.rate = refs.rate;
    backKey.shop = refs.shop;
    backKey.backButton = s.backButton;

    // The room and the play screen swap on the camera's moves; the way back is the HUD's button.
    if (auto* ct = refs.transition) {
        ct->txtLevel_main = s.levelLabel;
        ct->UISceneview = s.homeView;
        ct->Ingame = s.ingame;
        ct->clasi = &s.classicButton->gameObject();
        ct->newmod = &s.newModeButton->gameObject();
        ct->mode = {s.classicLevel, s.newModeLevel};
        // The board fills the same labels with the shown levels when the scene starts.
        if (refs.levelManager) refs.levelManager->mode = {s.classicLevel, s.newModeLevel};
        s.classicButton->AddListener([ct] { ct->_classic(); });
        s.newModeButton->AddListener([ct] { ct->_newmode(); });
        s.backButton->AddListener([ct] { ct->back(); });
    }
    // The camera's pose at the board keeps the board between the title and the commands.
    if (refs.puzzlePose && refs.cameraObject && refs.levelManager) {
        auto& fit = refs.puzzlePose->AddComponent<BoardFit>();
        fit.pose = &refs.puzzlePose->transform();
        fit.camera = &refs.cameraObject->transform();
        fit.lens = refs.puzzlePose->GetComponent<engine::Camera>();  // the board's, not the room's
        fit.board = refs.levelManager->gameObject().Find("TubeBoard")
                        ? &refs.levelManager->gameObject().Find("TubeBoard")->transform()
                        : nullptr;
        fit.levelManager = refs.levelManager;
        // The pours-and-par line is the lowest of the top bar.
        engine::GameObject* par = s.ingame->Find("ParCount");
        fit.topBar = par ? par->GetComponent<engine::UIElement>() : s.levelLabel;
        fit.bottomBar = s.ingame->Find("BottomBar");
    }
    // The decoration screens lie above every other screen.
    DecoScreens deco{.homeView = s.homeView, .ingame = s.ingame};
    BuildDecoPanels(scene, refs, deco);
    backKey.room = deco.roomView;
    backKey.transition = refs.transition;
    backKey.decoration = refs.decoration;
    // The chest screens hand their gift items to the decoration panel built above.
    WireChestScreens(refs, s);

    BuildAssist(scene, refs, s);

    // The scene starts at the room.
    s.ingame->SetActive(false);
}

}  // namespace decant
