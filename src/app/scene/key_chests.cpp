// The key-chest room: nine 3D chests in a 3x3 grid over a deep backdrop, the three keys, the coin
// counter, and the get-more-keys, continue and skip buttons. Each chest is a transparent button
// (what a tap hits) carrying the model, its glow and sparkles, the prize panel and the coin burst;
// a camera of its own draws the chests, lined up every frame under their buttons.
#include <string>
#include <vector>

#include "app/assets/assets.h"
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/ads_widgets.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "progress/chest_controller.h"
#include "progress/chest_panel_controller.h"
#include "progress/money_bar.h"

namespace decant {
using namespace uikit;

namespace {

constexpr int kChestLayer = 9;
constexpr int kChests = 9;
constexpr float kOrthoSize = 480.f;  // half the reference height: one world unit per reference px
constexpr float kChestDepth = 600.f;
constexpr glm::vec3 kRoomCamera{0.f, -3000.f, 0.f};  // far from the board and the room
constexpr glm::vec4 kBackdrop{0.2f, 0.16f, 0.36f, 1.f};
// The grid and the rows above and below it, from the screen's top: the tallest stack that fits
// the shortest screen (540x960 less the banner's band) with no two pieces overlapping.
constexpr glm::vec2 kCell{150.f, 156.f};
constexpr glm::vec2 kPitch{162.f, 164.f};
constexpr float kRibbonAt = -56.f, kKeysAt = -128.f, kGridTop = -166.f;

void OnLayer(engine::GameObject& o, int layer) {
    o.Layer(layer);
    for (int i = 0; i < o.ChildCount(); ++i) OnLayer(o.Child(i), layer);
}

// Keeps each chest's 3D part under its button: at the button's centre, one world unit per
// reference pixel, whatever the window's size.
class ChestAnchors : public engine::Behaviour {
  public:
    engine::Camera* camera = nullptr;
    std::vector<engine::Button*> chests;

    void Update() override {
        const auto& s = scene();
        if (!camera || s.ScreenHeight() <= 0) return;
        for (engine::Button* b : chests) {
            engine::ScreenRect r = b->Rect();
            engine::Ray ray = camera->ScreenPointToRay(r.Center());
            const float unit = 2.f * kOrthoSize / float(s.ScreenHeight()) * b->Scale();
            b->transform().Position(ray.origin + ray.direction * kChestDepth);
            b->transform().LocalScale(glm::vec3(unit));
        }
    }
};

// The prize pictures: the coin, then entries 1..6 (never drawn as a prize picture, filled with the
// coin so that every draw lands on a picture), then decoration icons 1..8.
std::vector<std::string> PrizeSprites() {
    std::vector<std::string> s(7, "Money");
    for (int d = 1; d <= 8; ++d) s.push_back("deco_" + std::to_string(d));
    return s;
}

engine::ParticleSystem& Particles(engine::GameObject& o, glm::vec4 colour) {
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.main.startColor = colour;
    ps.main.loop = false;
    ps.rateOverTime = 0.f;
    return ps;
}

ChestController& BuildChest(engine::Scene& scene, engine::GameObject& room, int i,
                            std::vector<engine::Button*>& out) {
    const int col = i % 3, row = i / 3;
    auto& button = room.CreateChild("Chest_" + std::to_string(i));
    auto& b = button.AddComponent<engine::Button>();
    b.offset = {(col - 1) * kPitch.x, (1 - row) * kPitch.y};
    b.size = kCell;
    b.color = {1.f, 1.f, 1.f, 0.f};
    out.push_back(&b);

    // 0: the model, resting a little above the middle so its drop-in dip stays inside the cell.
    auto& model = assets::BuildChestModel(scene, button);
    model.transform().LocalPosition({0.f, 10.f, 0.f});
    // 1: the glow behind it and the sparkles of its arrival.
    auto& effect = scene.CreateObject("OpenEffect", &button);
    effect.transform().LocalPosition({0.f, 0.f, 140.f});
    auto& glow = scene.CreateObject("Glow", &effect);
    auto& sr = glow.AddComponent<engine::SpriteRenderer>();
    sr.sprite = assets::SpriteNamed("glow");
    sr.size = {190.f, 190.f};
    sr.color = {1.f, 0.9f, 0.6f, 0.8f};
    auto& sparkles = Particles(effect, {1.f, 0.95f, 0.7f, 1.f});
    sparkles.main.playOnAwake = true;
    sparkles.burstCount = 14;
    sparkles.shape = engine::ParticleShape::Sphere;
    sparkles.shapeRadius = 30.f;
    sparkles.main.startSpeed = 90.f;
    sparkles.main.startLifetime = 0.6f;
    sparkles.main.startSize = 12.f;
    // 2: the prize panel: picture and text.
    auto& card = Panel(button, "Reward", {.size = kCell - glm::vec2(4.f)}, {0.36f, 0.28f, 0.62f, 0.95f},
                       {0.55f, 0.45f, 0.85f, 0.95f}, 24.f);
    auto& r = card.gameObject();
    auto& prize = Sprite(r, "Prize", {.offset = {0.f, 27.f}, .size = {100.f, 100.f}}, "Money");
    auto& amount = Text(r, "Amount", {.offset = {0.f, -54.f}, .size = {140.f, 40.f}}, "0", 36.f);
    r.SetActive(false);
    // 3: a special item's picture (none in this layout).
    auto& item = Sprite(button, "Item", {.size = {120.f, 120.f}}, "");
    auto& picture = Sprite(item.gameObject(), "Picture", {.size = {110.f, 110.f}}, "");
    item.gameObject().SetActive(false);
    // 4: coins bursting out when a prize shows.
    auto& fx = scene.CreateObject("MoneyFX", &button);
    fx.transform().LocalPosition({0.f, 10.f, -40.f});
    auto& coins = Particles(fx, {1.f, 0.8f, 0.25f, 1.f});
    coins.burstCount = 18;
    coins.shape = engine::ParticleShape::Cone;
    coins.shapeAngle = 40.f;
    coins.main.startSpeed = 380.f;
    coins.main.startLifetime = 0.9f;
    coins.main.startSize = 18.f;
    coins.main.gravityModifier = 90.f;
    // 5: the chest's shadow on the floor.
    auto& shadow = scene.CreateObject("Shadow", &button);
    shadow.transform().LocalPosition({0.f, -48.f, 60.f});
    auto& ssr = shadow.AddComponent<engine::SpriteRenderer>();
    ssr.sprite = assets::SpriteNamed("shadow");
    ssr.size = {130.f, 34.f};
    ssr.color = {0.f, 0.f, 0.f, 0.45f};
    for (engine::GameObject* o : {&model, &effect, &fx, &shadow}) OnLayer(*o, kChestLayer);

    auto& anim = button.AddComponent<engine::Animator>();
    anim.AddState({.name = "Rotate", .length = 0.f});
    anim.AddState({.name = "Open", .length = 0.55f, .exitState = "Opened"});
    anim.AddState({.name = "Opened", .length = 0.f});
    anim.defaultState = "Rotate";

    auto& chest = button.AddComponent<ChestController>();
    chest.reward = &r;
    chest.item = &item.gameObject();
    chest.moneyFX = &fx;
    chest.sprites = PrizeSprites();
    chest.SetParts({.model = &model,
                    .openEffect = &effect,
                    .prizeImage = &prize,
                    .prizeText = &amount,
                    .itemPicture = &picture});
    assets::AddChestMotion(button, anim, model, &glow, [c = &chest] { c->OpenReward(); });
    return chest;
}

}  // namespace

void BuildKeyChests(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    engine::Scene& scene = canvas.scene();
    auto& screen = Stretch(canvas, "KeyChests", true);
    screen.order = 7;
    auto& g = screen.gameObject();
    s.keyChests = &g;

    // The room's own camera and backdrop, drawn over the board and under the UI.
    auto& camObj = scene.CreateObject("ChestCamera", &g);
    camObj.transform().Position(kRoomCamera);
    camObj.transform().EulerAngles({14.f, 0.f, 0.f});
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = kOrthoSize;
    cam.nearClipPlane = 1.f;
    cam.farClipPlane = 3000.f;
    cam.depth = 5;
    cam.cullingMask = 1u << kChestLayer;
    auto& backdrop = scene.CreateObject("Backdrop", &camObj);
    backdrop.transform().LocalPosition({0.f, 0.f, 2000.f});
    backdrop.transform().LocalScale({4000.f, 4000.f, 1.f});
    auto& bmr = backdrop.AddComponent<engine::MeshRenderer>();
    bmr.mesh = assets::QuadMesh();
    auto bm = assets::LitMaterial(kBackdrop);
    bm->SetFloat("_Emission", 1.f);
    bmr.sharedMaterials = {bm};
    // A soft light behind the grid.
    auto& light = scene.CreateObject("Spotlight", &camObj);
    light.transform().LocalPosition({0.f, 10.f, 1900.f});
    auto& lsr = light.AddComponent<engine::SpriteRenderer>();
    lsr.sprite = assets::SpriteNamed("glow");
    lsr.size = {760.f, 760.f};
    lsr.color = {0.75f, 0.6f, 1.f, 0.45f};
    OnLayer(camObj, kChestLayer);

    // Title, coins and the keys.
    auto& ribbon =
        Panel(g, "Ribbon", {.anchor = {0.5f, 1.f}, .offset = {0.f, kRibbonAt}, .size = {380.f, 80.f}},
              {0.97f, 0.55f, 0.25f, 1.f}, {1.f, 0.72f, 0.35f, 1.f}, 28.f);
    Text(ribbon.gameObject(), "Title", {.size = {360.f, 56.f}}, "Key chests", 42.f);
    auto& counter =
        Panel(g, "ChestCoins", {.anchor = {0.f, 1.f}, .offset = {88.f, kKeysAt}, .size = {150.f, 56.f}},
              {0.08f, 0.06f, 0.16f, 0.85f}, {0.16f, 0.13f, 0.28f, 0.85f}, 28.f);
    Sprite(counter.gameObject(), "Coin", {.anchor = {0.f, 0.5f}, .offset = {28.f, 0.f}, .size = {46.f, 46.f}},
           "coin");
    auto& total =
        Text(counter.gameObject(), "Amount",
             {.anchor = {0.f, 0.5f}, .offset = {60.f, 0.f}, .size = {84.f, 56.f}, .pivot = {0.f, 0.5f}}, "0",
             30.f);
    total.align = engine::TextAlign::Left;
    counter.gameObject().AddComponent<MoneyBar>().txtMoney = &total;

    const glm::vec2 keysAt{0.f, kKeysAt};
    auto& slots = Stretch(g, "KeySlots");
    for (int i = 0; i < 3; ++i) {
        auto& slot = Panel(
            slots.gameObject(), "Slot" + std::to_string(i),
            {.anchor = {0.5f, 1.f}, .offset = keysAt + glm::vec2((i - 1) * 72.f, 0.f), .size = {62.f, 62.f}},
            {0.f, 0.f, 0.f, 0.3f}, {0.f, 0.f, 0.f, 0.2f}, 31.f);
        (void)slot;
    }
    auto& keys = Stretch(g, "KeysDisplay");
    ChestPanelController::Parts roomParts;
    for (int i = 0; i < 3; ++i)
        roomParts.keys.push_back(&Sprite(keys.gameObject(), "Key" + std::to_string(i),
                                         {.anchor = {0.5f, 1.f},
                                          .offset = keysAt + glm::vec2((i - 1) * 72.f, 0.f),
                                          .size = {58.f, 58.f}},
                                         "key")
                                      .gameObject());

    // The chests.
    auto& roomUi = g.CreateChild("ChestRoom");
    auto& roomRect = roomUi.AddComponent<engine::UIElement>();
    roomRect.anchor = roomRect.pivot = {0.5f, 1.f};
    roomRect.offset = {0.f, kGridTop};
    roomRect.size = {2.f * kPitch.x + kCell.x, 2.f * kPitch.y + kCell.y};
    std::vector<engine::Button*> chests;
    for (int i = 0; i < kChests; ++i) roomParts.chests.push_back(&BuildChest(scene, roomUi, i, chests));
    auto& anchors = g.AddComponent<ChestAnchors>();
    anchors.camera = &cam;
    anchors.chests = chests;

    // The buttons.
    auto& more =
        SpriteButton(g, "Btn_GetMoreKeys",
                     {.anchor = {0.5f, 0.f}, .offset = {0.f, 190.f}, .size = {320.f, 80.f}}, "button_orange");
    Sprite(more.gameObject(), "Video", {.anchor = {0.f, 0.5f}, .offset = {44.f, 0.f}, .size = {48.f, 48.f}},
           "icon_video");
    Text(more.gameObject(), "Caption", {.size = {170.f, 56.f}}, "+3 keys", 36.f);
    more.gameObject().AddComponent<ButtonAds>();
    Sprite(more.gameObject(), "Key", {.anchor = {1.f, 0.5f}, .offset = {-46.f, 0.f}, .size = {46.f, 46.f}},
           "key");
    auto& cont =
        SpriteButton(g, "Btn_Continue", {.anchor = {0.5f, 0.f}, .offset = {0.f, 90.f}, .size = {300.f, 80.f}},
                     "button_green");
    Text(cont.gameObject(), "Caption", {.size = {280.f, 56.f}}, "Continue", 40.f);
    auto& skip = SpriteButton(g, "Btn_SkipChests",
                              {.anchor = {1.f, 1.f}, .offset = {-70.f, kKeysAt}, .size = {120.f, 56.f}},
                              "button_blue");
    Text(skip.gameObject(), "Caption", {.size = {110.f, 44.f}}, "Skip", 30.f);

    auto& room = roomUi.AddComponent<ChestPanelController>();
    room.Canvas = &g;
    room.keysDisplay = &keys.gameObject();
    room.SetParts(std::move(roomParts));
    room.skipButton = &skip.gameObject();
    room.getMoreKeysButton = &more.gameObject();
    room.continueButton = &cont.gameObject();
    more.AddListener([&room] { room.WatchAdToGetMoreKeys(); });
    cont.AddListener([&room] { room.btnContinute(); });
    // Skip leaves the chests still closed and goes back to play, as continue does.
    skip.AddListener([&room] { room.btnContinute(); });
    s.chestRoom = &room;
    refs.chestRoom = &room;
    g.SetActive(false);
}

}  // namespace decant
