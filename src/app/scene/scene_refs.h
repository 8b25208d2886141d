#pragma once
// What one screen's builder hands to the others: the scene's named objects and controllers.
// Builders run in the order of game_scene.cpp; a field is null until its builder ran.
#include "platform/object.h"

namespace engine {
class Camera;
class Button;
class Label;
}  // namespace engine

namespace decant {

class LevelManager;
class GameManager;
class Character;
class CharacterState;
class SoundManager;
class MainThreadDispatcher;
class UIManager;
class cameraTransition;
class uiSceneViewConreoller;
class MenuUI;
class RateUI;
class CompleteUI;
class FakeLoading;
class ApiManager;
class LoadLevel;
class ShopUI;
class InfoChestUI;
class ChestPanelController;
class BgController;
class AdsHelper;
class BoardAssist;
class RulesCard;
class RoomView;

struct GameSceneRefs {
    // camera and session (camera + puzzle builders)
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* puzzlePose = nullptr;  // the camera pose at the board
    engine::GameObject* roomPose = nullptr;    // the camera pose at the room (home view)
    LevelManager* levelManager = nullptr;
    engine::GameObject* board = nullptr;  // the object carrying LevelManager (child 0 board, 1 quest)
    GameManager* gameManager = nullptr;
    Character* character = nullptr;
    CharacterState* characterState = nullptr;
    SoundManager* soundManager = nullptr;
    MainThreadDispatcher* dispatcher = nullptr;
    engine::GameObject* fxWin = nullptr;
    engine::GameObject* adsLoading = nullptr;
    ApiManager* apiManager = nullptr;
    LoadLevel* levelPack = nullptr;
    FakeLoading* loading = nullptr;  // null unless the loading screen was built

    // screens (shell builders)
    engine::GameObject* canvas = nullptr;  // root of the UI
    UIManager* uiManager = nullptr;
    cameraTransition* transition = nullptr;
    uiSceneViewConreoller* homeView = nullptr;
    MenuUI* menu = nullptr;
    RateUI* rate = nullptr;
    CompleteUI* winPanel = nullptr;
    ShopUI* shop = nullptr;
    InfoChestUI* chestInfo = nullptr;           // the chest progress screen
    ChestPanelController* chestRoom = nullptr;  // the key-chest room
    engine::GameObject* room = nullptr;

    // the decorated room (room builders)
    BgController* decoration = nullptr;
    engine::GameObject* upgrade = nullptr;   // parent of the sixteen items
    engine::GameObject* markers = nullptr;   // marker i shows where item i goes
    engine::GameObject* baseDeco = nullptr;  // the chairs and the long chair
    engine::GameObject* decoNew = nullptr;   // close-up pose k looks at item k

    // the board's aids and the ad facade (assist, rules card and ads builders)
    BoardAssist* assist = nullptr;
    RulesCard* rulesCard = nullptr;
    AdsHelper* ads = nullptr;
    RoomView* roomView = nullptr;  // which room screen shows
};

}  // namespace decant
