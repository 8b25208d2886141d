// The camera with its two poses, the session objects, and the puzzle board: the object carrying
// LevelManager (child 0 the tube board, child 1 the quest panel), the tube templates per skin, the
// required-tube template, the tutorial hand and the character beside the board.
#include <string>

#include <glm/glm.hpp>

#include "app/assets/assets.h"
#include "app/scene/board_dressing.h"
#include "app/scene/pose_lens.h"
#include "app/scene/screens.h"
#include "backend/api_manager.h"
#include "backend/fir_helper.h"
#include "backend/main_thread_dispatcher.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "puzzle/character.h"
#include "puzzle/character_state.h"
#include "puzzle/decorate.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/palette.h"
#include "puzzle/tube.h"
#include "shell/ads_widgets.h"
#include "shell/load_level.h"
#include "shell/view_behaviours.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

constexpr int kTubeLayer = 8;
// The board stands around the origin; its first row at z 0, later rows further back.
constexpr glm::vec3 kBoardOrigin{-2.625f, 0.f, 0.f};
// From here the biggest board (16 tubes, four rows) is whole on a 9:16 screen between the top and
// bottom bars, and a one-row board still fills most of the width.
constexpr glm::vec3 kPuzzleEye{-0.1f, 4.4f, -10.5f};
constexpr glm::vec3 kPuzzleEuler{10.f, 0.f, 0.f};
constexpr int kMaxRows = 4;
// The room of the home view is built in front of this pose, well away from the board.
constexpr glm::vec3 kRoomEye{60.f, 6.f, -14.f};
constexpr float kTubeScale = 0.7f;

engine::GameObject& Child(engine::GameObject& parent, const char* name, glm::vec3 at = glm::vec3(0.f)) {
    auto& o = parent.CreateChild(name);
    o.transform().LocalPosition(at);
    return o;
}

engine::MeshRenderer& Mesh(engine::GameObject& o, engine::MeshPtr mesh, engine::MaterialPtr mat) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {std::move(mat)};
    return r;
}

std::vector<engine::SpritePtr> DecorationIcons() {
    std::vector<engine::SpritePtr> icons{nullptr};
    for (int id = 1; id <= 9; ++id) icons.push_back(assets::SpriteNamed("deco_" + std::to_string(id)));
    return icons;
}

// The tick above a tube: a decoration icon that grows in, hidden until the tube is complete.
Decorate& Tick(engine::GameObject& root, float height) {
    auto& tick = Child(root, "tick", {0.f, height + 0.45f, -0.2f});
    auto& icon = tick.AddComponent<engine::SpriteRenderer>();
    icon.size = {0.8f, 0.8f};
    icon.sprite = assets::SpriteNamed("tick");
    auto& deco = tick.AddComponent<Decorate>();
    deco.icon = &icon;
    deco.icons = DecorationIcons();
    tick.SetActive(false);
    return deco;
}

engine::Template BoardTubeTemplate(int skin) {
    return [skin](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        auto& root = scene.CreateObject("Tube", parent);
        root.Layer(kTubeLayer);
        root.transform().LocalScale(glm::vec3(kTubeScale));
        const float h = assets::TubeHeight(skin);
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.center = {0.f, h * 0.5f, 0.f};
        box.size = {1.3f, h + 0.2f, 1.3f};

        Mesh(Child(root, "glass"), assets::TubeGlassMesh(skin), assets::TubeGlassMaterial(skin));
        auto& liquid = Child(root, "tube");
        Mesh(liquid, assets::TubeLiquidMesh(skin), assets::LiquidMaterial(skin));
        auto& top = Child(root, "tube2");
        Mesh(top, assets::TubeLiquidMesh(skin), assets::LiquidMaterial(skin));

        auto& shadow = Child(root, "shadow");
        // Lies on the shelf; the tube's shadow poses stretch this small soft blob to about a tube's
        // width, offset towards the side away from the light.
        shadow.transform().LocalEulerAngles({90.f, 0.f, 0.f});
        auto& sr = shadow.AddComponent<engine::SpriteRenderer>();
        sr.sprite = assets::SpriteNamed("shadow");
        sr.size = {0.45f, 0.55f};
        sr.sortingOrder = -500;  // after the shelves, before any glass

        auto& fxObj = Child(root, "fx", {0.56f, 2.075f, 0.f});
        auto& fx = fxObj.AddComponent<engine::ParticleSystem>();
        fx.main.loop = true;
        fx.main.startSpeed = 0.5f;
        fx.main.gravityModifier = 1.f;
        fx.main.startSize = 0.12f;
        fx.rateOverTime = 40.f;
        fxObj.SetActive(false);

        auto& burstObj = Child(root, "fxComplete", {0.f, h, 0.f});
        auto& burst = burstObj.AddComponent<engine::ParticleSystem>();
        burst.burstCount = 24;
        burst.rateOverTime = 0.f;
        burst.main.duration = 0.5f;
        burst.main.startLifetime = 0.8f;
        burst.shape = engine::ParticleShape::Sphere;

        auto& tube = root.AddComponent<Tube>();
        tube.isReq = false;
        tube.shadow = &shadow;
        tube.tick = &Tick(root, h);
        tube.tube = &liquid;
        tube.tube2 = &top;
        tube.fx = &fx;
        tube.fxComplete = &burst;
        return root;
    };
}

engine::GameObject& RequiredTube(engine::Scene& scene, engine::GameObject* parent) {
    auto& root = scene.CreateObject("TubeReq", parent);
    root.transform().LocalScale(glm::vec3(kTubeScale));
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.enabled = false;
    const float h = assets::TubeHeight(1);
    Mesh(Child(root, "glass"), assets::TubeGlassMesh(1), assets::TubeGlassMaterial(1));
    auto& tube = root.AddComponent<Tube>();
    tube.isReq = true;
    for (int j = 0; j < 4; ++j) {
        auto& slot =
            Child(root, ("fill" + std::to_string(j)).c_str(), {0.f, h * (0.125f + 0.25f * j), -0.05f});
        auto& sr = slot.AddComponent<engine::SpriteRenderer>();
        sr.size = {0.8f, h * 0.24f};
        tube.fill.push_back(&sr);
    }
    tube.tick = &Tick(root, h);
    return root;
}

// A customer figure of the queue: body and head, with the reaction states.
engine::GameObject& Customer(engine::Scene& scene, engine::GameObject* parent, glm::vec4 shirt) {
    auto& root = scene.CreateObject("Customer", parent);
    Mesh(Child(root, "Body", {0.f, 1.f, 0.f}), assets::CylinderMesh(), assets::LitMaterial(shirt));
    Mesh(Child(root, "Head", {0.f, 1.9f, 0.f}), assets::SphereMesh(),
         assets::LitMaterial({0.98f, 0.82f, 0.68f, 1.f}));
    root.AddComponent<Character>();
    return root;
}

// A shelf of unit width (BoardDressing stretches it along x): a light wooden board with a
// rounded front lip, its top at the shelf object's origin.
engine::GameObject& Shelf(engine::GameObject& parent, int row) {
    auto& shelf = Child(parent, ("Shelf" + std::to_string(row)).c_str());
    Mesh(Child(shelf, "Board", {0.f, -0.11f, 0.f}), assets::BoxMesh(),
         assets::LitMaterial({0.98f, 0.86f, 0.7f, 1.f}))
        .transform()
        .LocalScale({1.f, 0.22f, 1.1f});
    Mesh(Child(shelf, "Lip", {0.f, -0.12f, -0.56f}), assets::BoxMesh(),
         assets::LitMaterial({0.96f, 0.62f, 0.5f, 1.f}))
        .transform()
        .LocalScale({1.02f, 0.28f, 0.08f});
    shelf.SetActive(false);
    return shelf;
}

}  // namespace

void BuildCamera(engine::Scene& scene, GameSceneRefs& refs) {
    auto& puzzlePose = scene.CreateObject("PuzzlePose");
    puzzlePose.transform().Position(kPuzzleEye);
    puzzlePose.transform().EulerAngles(kPuzzleEuler);
    auto& roomPose = scene.CreateObject("RoomPose");
    roomPose.transform().Position(kRoomEye);
    roomPose.transform().EulerAngles({12.f, 0.f, 0.f});
    refs.puzzlePose = &puzzlePose;
    refs.roomPose = &roomPose;

    auto& cam = scene.CreateObject("Main Camera");
    cam.Tag("MainCamera");
    cam.transform().Position(roomPose.transform().Position());
    cam.transform().Rotation(roomPose.transform().Rotation());
    refs.cameraObject = &cam;
    refs.camera = &cam.AddComponent<engine::Camera>();
    refs.camera->fieldOfView = 60.f;
    // A soft sky: the renderer lightens it towards the top.
    refs.camera->backgroundColor = {0.6f, 0.74f, 0.98f, 1.f};

    // Each pose's lens, never drawn through: a 2:1 or taller window sees the room at 92 degrees
    // (CameraSetup; its baseDeco stays unset, the base decoration shows at every shape) and the
    // board at the scene's 60.
    for (engine::GameObject* pose : {&roomPose, &puzzlePose}) {
        auto& lens = pose->AddComponent<engine::Camera>();
        lens.fieldOfView = refs.camera->fieldOfView;
        lens.cullingMask = 0;
        lens.enabled(false);
    }
    roomPose.AddComponent<CameraSetup>();
    auto& poseLens = cam.AddComponent<PoseLens>();
    poseLens.camera = refs.camera;
    poseLens.roomLens = roomPose.GetComponent<engine::Camera>();
    poseLens.puzzleLens = puzzlePose.GetComponent<engine::Camera>();

    // A pastel backdrop far behind the board.
    auto& backdrop = scene.CreateObject("PuzzleBackdrop");
    backdrop.transform().Position({-0.1f, 3.f, 9.f});
    backdrop.transform().EulerAngles(kPuzzleEuler);
    auto& bg = backdrop.AddComponent<engine::SpriteRenderer>();
    bg.sprite = assets::SpriteNamed("bg_puzzle");
    bg.size = {16.f, 28.f};
    bg.sortingOrder = -1500;  // before everything else of the world
}

void BuildSession(engine::Scene& scene, GameSceneRefs& refs) {
    refs.dispatcher = &scene.CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    scene.CreateObject("FIRhelper").AddComponent<FIRhelperService>();
    refs.apiManager = &scene.CreateObject("ApiManager").AddComponent<ApiManager>();
    refs.levelPack = &scene.CreateObject("LoadLevel").AddComponent<LoadLevel>();

    auto& sound = scene.CreateObject("SoundManager");
    auto& sm = sound.AddComponent<SoundManager>();
    auto& music = sound.CreateChild("Music").AddComponent<engine::AudioSource>();
    music.clip = assets::Clip("music");
    music.loop = true;
    sm.audioSource = &music;
    sm.soundSource = &sound.CreateChild("Sound").AddComponent<engine::AudioSource>();
    for (const char* name :
         {"ConnectingPeople", "merge_failed", "Pouring", "Eat", "FinishWinApplause", "open_chest"})
        sm.clips.push_back(assets::Clip(name));
    refs.soundManager = &sm;

    auto& gmObj = scene.CreateObject("GameManager");
    auto& gm = gmObj.AddComponent<GameManager>();
    auto& fxWin = scene.CreateObject("FxWin");
    fxWin.transform().Position({0.f, 6.f, -1.f});
    auto& confetti = fxWin.AddComponent<engine::ParticleSystem>();
    confetti.burstCount = 80;
    confetti.rateOverTime = 0.f;
    confetti.main.playOnAwake = true;
    confetti.main.startLifetime = 1.5f;
    confetti.shape = engine::ParticleShape::Sphere;
    fxWin.SetActive(false);
    // The spinner while an ad opens: a dimmed ring and the part that turns; it hides itself after 3 s.
    auto& adsLoading = scene.CreateObject("AdsLoading");
    adsLoading.CreateChild("Ring");
    auto& spinner = adsLoading.CreateChild("Spinner");
    adsLoading.AddComponent<AdsLoading>().SetParts({.spinner = &spinner});
    adsLoading.SetActive(false);
    gm.fxWin = &fxWin;
    gm.adsLoading = &adsLoading;
    refs.gameManager = &gm;
    refs.fxWin = &fxWin;
    refs.adsLoading = &adsLoading;
}

void BuildPuzzle(engine::Scene& scene, GameSceneRefs& refs) {
    auto& carrier = scene.CreateObject("LevelManager");
    auto& board = Child(carrier, "TubeBoard", kBoardOrigin);
    // Just under the level title, behind the board: clear of the top bar.
    auto& quest = Child(carrier, "QuestPanel", {-1.3f, 6.f, 4.f});
    quest.transform().LocalScale(glm::vec3(0.45f));
    auto& questAnim = quest.AddComponent<engine::Animator>();
    questAnim.AddState({.name = "idle", .length = 0.f});
    questAnim.AddState({.name = "show", .length = 0.4f, .exitState = "idle"});
    questAnim.AddTransition("show", "show");
    auto& plate = Child(quest, "RequireBg", {2.625f, 2.8f, 0.6f});
    auto& plateSr = plate.AddComponent<engine::SpriteRenderer>();
    plateSr.sprite = assets::SpriteNamed("quest_bg");
    plateSr.drawMode = engine::SpriteDrawMode::Sliced;

    auto& hand = scene.CreateObject("TutHand");
    auto& handSr = Child(hand, "Sprite", {0.35f, 0.3f, -0.6f}).AddComponent<engine::SpriteRenderer>();
    handSr.sprite = assets::SpriteNamed("hand");
    handSr.size = {0.9f, 0.9f};
    hand.SetActive(false);

    // The shelves under the rows and the character on the top one, placed per level.
    auto& dressing = scene.CreateObject("BoardDressing");
    dressing.transform().Position(kBoardOrigin);
    auto& dress = dressing.AddComponent<BoardDressing>();
    for (int r = 0; r < kMaxRows; ++r) dress.shelves.push_back(&Shelf(dressing, r));

    auto& charObj = scene.CreateObject("Character", &dressing);
    charObj.transform().LocalPosition({5.25f, 2.39f, 0.1f});
    charObj.transform().LocalEulerAngles({0.f, -25.f, 0.f});  // turned towards the board
    charObj.transform().LocalScale(glm::vec3(0.8f));
    assets::BuildCharacter(scene, &charObj);
    auto& character = charObj.AddComponent<Character>();
    dress.character = &charObj.transform();
    refs.character = &character;

    auto& lm = carrier.AddComponent<LevelManager>();
    for (int s = 1; s <= assets::kTubeSkinCount; ++s) lm.tubeTemplates.push_back(BoardTubeTemplate(s));
    lm.tubeReqTemplate = RequiredTube;
    lm.requireBg = &plateSr;
    lm.tutTap = &hand;
    lm.character = &character;
    for (int c = 1; c <= kColourCount; ++c) {
        lm.TubeSprites.push_back(assets::ColourSprite(c));
        lm.TubeTexture.push_back(assets::ColourTexture(c));
    }
    lm.layerMask = engine::LayerBit(kTubeLayer);
    lm.SetParts({.board = &board, .quest = &quest});
    refs.levelManager = &lm;
    dress.levelManager = &lm;
    refs.board = &carrier;

    // The queue of customers behind the board.
    auto& queue = scene.CreateObject("CharacterState");
    auto& cs = queue.AddComponent<CharacterState>();
    cs.waitChar = &Child(queue, "WaitChar", {9.5f, 0.f, 6.f});
    cs.oderChar = &Child(queue, "OderChar", {8.f, 0.f, 5.f});
    for (glm::vec4 shirt : {glm::vec4{0.3f, 0.6f, 0.9f, 1.f}, glm::vec4{0.5f, 0.8f, 0.4f, 1.f}}) {
        cs.characters.push_back(
            [shirt](engine::Scene& sc, engine::GameObject* parent) -> engine::GameObject& {
                return Customer(sc, parent, shirt);
            });
    }
    refs.characterState = &cs;
}

}  // namespace decant
