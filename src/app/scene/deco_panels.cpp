// The decoration screens: decorate mode (the option grid, the decorate button and the watch-ad
// button), its back button, the buy panel with its claim, the preview panel of the next item, the
// decorate-mode button of the home view, and the panel camera that draws the models inside them.
// Sections: panel camera · option grid · decorate mode · buy panel · preview panel · wiring.
#include "app/scene/deco_panels.h"

#include "app/assets/assets.h"
#include "app/scene/panel_models.h"
#include "app/scene/room_items.h"
#include "app/scene/ui_kit.h"
#include "shell/ads_widgets.h"
#include "decoration/bg_controller.h"
#include "decoration/deco_preview_controller.h"
#include "decoration/option_grid.h"
#include "decoration/room_view.h"
#include "decoration/set_controller.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"
#include "shell/menu_ui.h"
#include "shell/ui_manager.h"

namespace decant {
using namespace uikit;

namespace {

// Builds the decoration screens as object trees under the canvas and then connects them to the
// controllers that run them. BuildDecoPanels drives it all: camera, home button, option sheet and
// the two modals come first, then wiring passes their pointers to the set controllers,
// BgController, cameraTransition, UIManager and RoomView. An item is known everywhere by its index
// 0 to 15, which has to match across cells, models, spawn points and names. Small behaviours poll
// saved progress each frame to keep captions and marks current. The canvas in refs must exist
// beforehand, and the controllers should too, since wiring for a null one is skipped.
const glm::vec4 kCream{1.f, 0.97f, 0.9f, 0.98f};
const glm::vec4 kCreamTop{1.f, 0.99f, 0.96f, 0.98f};

// An owned cell shows a tick and no price.
class OwnedMark : public engine::Behaviour {
  public:
    int item = 0;
    engine::GameObject* tick = nullptr;
    engine::GameObject* price = nullptr;
    void Update() override {
        // Polled every frame, so a purchase shows up without anyone notifying the cell. SetActive
        // is called only when the state differs.
        const bool placed = BgController::IsPlaced(item);
        if (tick && tick->activeSelf() != placed) tick->SetActive(placed);
        // The price is the tick's opposite, so equal values mean it is out of date: with placed
        // true and the price still active, it is switched off.
        if (price && price->activeSelf() == placed) price->SetActive(!placed);
    }
};

// The home view's way into decorate mode says when it opens while it is locked.
class RoomButtonCaption : public engine::Behaviour {
  public:
    engine::Label* caption = nullptr;
    void Update() override {
        if (!caption) return;
        // Either of the two level values is enough: 1 and 3 give "Room", while 2 and 2 still give
        // "Level 3". This changes the words only; it does not enable or disable the button.
        const bool open = PrefsUtils::Level() > 2 || PrefsUtils::Level1() > 2;
        caption->text = open ? "Room" : "Level 3";
    }
};

// The preview's title: what comes next, or that nothing does.
class PreviewTitle : public engine::Behaviour {
  public:
    engine::Label* title = nullptr;
    BgController* decoration = nullptr;
    void Update() override {
        // A missing controller counts as a room not yet full, so the title falls back to "Coming
        // next". BuildDecoPanels sets the pointer after the card has been built.
        if (title) title->text = decoration && decoration->full ? "All done!" : "Coming next";
    }
};

// ---- panel camera -----------------------------------------------------------------------------

void PanelCamera(engine::Scene& scene, GameSceneRefs& refs) {
    auto& o = scene.CreateObject("PanelCamera");
    // Standing 2000 in front of the panel space with clip planes at 1 and 4000, the camera sees
    // from 1999 in front of that plane to 2000 behind it, which leaves room for deep models.
    o.transform().Position(kPanelSpace + glm::vec3(0.f, 0.f, -2000.f));
    auto& cam = o.AddComponent<engine::Camera>();
    cam.orthographic = true;
    // The orthographic size is half the visible height, so one world unit equals one reference
    // pixel and model positions can use the same numbers as the UI.
    cam.orthographicSize = engine::kReferenceHeight / 2;
    cam.nearClipPlane = 1.f;
    cam.farClipPlane = 4000.f;
    cam.cullingMask = engine::LayerBit(kUILayer);
    cam.overlay = true;
    cam.overlayRoot = refs.canvas;  // under the ad cards' canvas
    cam.depth = 10;
    // The main camera gives up this layer, leaving the panel models to the panel camera; otherwise
    // both could draw them.
    if (refs.camera) refs.camera->cullingMask &= ~engine::LayerBit(kUILayer);
}

// Spawn points for one model per item, turned and scaled as the grid's cells show them.
struct Spots {
    engine::GameObject* root = nullptr;
    // Parallel lists indexed by item: the spot carries the item's tag, and the point carries the
    // pose.
    std::vector<engine::GameObject*> spots, points;
};
Spots SpawnPoints(engine::GameObject& area, const char* name, float size) {
    auto& root = area.CreateChild(name);
    Spots out;
    out.root = &root;
    // The area must already have its UIElement, because the lookup happens once, here. BuildModal
    // adds it before this is called.
    root.AddComponent<PanelModelPoint>().over = area.GetComponent<engine::UIElement>();
    for (int k = 0; k < 16; ++k) {
        auto& spot = root.CreateChild("Spot" + std::to_string(k));
        spot.Tag(ItemTag(k));
        engine::GameObject* point = &spot.CreateChild("Point");
        // Items tagged "ground" or "intable" get one more level, Spot/Point/Point. The pose goes
        // on the inner point, which is also the one listed, and the outer one keeps its default
        // transform.
        if (spot.Tag() == "ground" || spot.Tag() == "intable") point = &point->CreateChild("Point");
        const auto& c = spawnOption::kPoses[k];
        // The poses are written for a cell 150 high, so everything is scaled by the ratio. The
        // modals pass 300, which gives 2: a shift of 10 becomes 20 and the model is twice as
        // large.
        const float f = size / 150.f;
        // The added 40 repeats the height of the holder in OptionTemplate, so a pose with dy of
        // -40 lands exactly in the middle here as well.
        point->transform().LocalPosition({c.dx * f, (c.dy + 40.f) * f, 0.f});
        point->transform().LocalScale(glm::vec3(c.s * f));
        point->transform().LocalEulerAngles({c.rx, c.ry, c.rz});
        out.spots.push_back(&spot);
        out.points.push_back(point);
    }
    return out;
}

// ---- option grid ------------------------------------------------------------------------------

// The option template: its "Frame/Holder" is the model holder, a little above the cell's middle
// so that the poses' downward shifts centre floor pieces.
engine::Template OptionTemplate() {
    return [](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        auto& o = parent ? parent->CreateChild("Option") : scene.CreateObject("Option");
        // These two names form the path "Frame/Holder" that BuildGrid looks up in each copy;
        // renaming either one means changing that lookup too.
        auto& frame = o.CreateChild("Frame");
        auto& holder = frame.CreateChild("Holder");
        holder.transform().LocalPosition({0.f, 40.f, -200.f});
        return o;
    };
}

struct Grid {
    spawnOption* options = nullptr;
    dragGrid* pages = nullptr;
    std::vector<engine::Button*> cells;
};

Grid BuildGrid(engine::GameObject& sheet) {
    Grid g;
    auto& frameObj = sheet.CreateChild("GridFrame");
    auto& frame = frameObj.AddComponent<engine::UIElement>();
    // A point without size, 162 right of the sheet's middle. The grid's start position of -162
    // cancels this shift, so the first page is centred on the sheet.
    Apply(frame, {.anchor = {0.5f, 0.f}, .offset = {162.f, 8.f}, .size = {0.f, 0.f}});

    auto& gridObj = frameObj.CreateChild("OptionGrid");
    auto& gridUi = gridObj.AddComponent<engine::UIElement>();
    gridUi.size = {0.f, 0.f};
    // The sixteen cells come first: they are the grid's children 0..15.
    std::vector<engine::UIElement*> cellElements;
    for (int k = 0; k < 16; ++k) {
        // Four columns 130 apart, centred on their page: -195, -65, 65 and 195. Every four cells
        // start a new page, so cell 6 lies on page 1 in column 2, at one page width plus 65.
        const float colX = -195.f + 130.f * float(k % 4);
        auto& b = SpriteButton(
            gridObj, "Btn_Cell" + std::to_string(k),
            {.offset = {dragGrid::kPageWidth * float(k / 4) + colX, 0.f}, .size = {122.f, 150.f}},
            "store_locked_skin");
        b.normalSprite.clear();  // the cell's look sets the sprite itself
        auto& cell = b.gameObject().AddComponent<setidMesh>();
        cell.id = k;
        // The listener holds a reference to a component on the button's own object, not to a
        // local, so it stays valid after this function returns.
        b.AddListener([&cell] { cell.refresh(); });
        // Under the cell: the model may reach the cell's edges.
        auto& price = Text(b.gameObject(), "Price",
                           {.anchor = {0.5f, 0.f}, .offset = {0.f, -13.f}, .size = {110.f, 22.f}},
                           std::to_string(economy::DecoPrice(economy::SavedValues::Store(), k)), 19.f, kInk);
        auto& tick = Sprite(b.gameObject(), "Tick",
                            {.anchor = {1.f, 1.f}, .offset = {-20.f, -20.f}, .size = {40.f, 40.f}}, "tick");
        // The price text above is written once, at build time; this component only shows or hides
        // it.
        auto& owned = b.gameObject().AddComponent<OwnedMark>();
        owned.item = k;
        owned.tick = &tick.gameObject();
        owned.price = &price.gameObject();
        g.cells.push_back(&b);
        cellElements.push_back(&b);
    }
    // Created after the cells so that it becomes child 16 and leaves indices 0 to 15 to them.
    auto& root = gridObj.CreateChild("Models");
    root.AddComponent<GridModels>().cells = cellElements;

    g.pages = &gridObj.AddComponent<dragGrid>();
    g.pages->startPos = {-162.f, 200.f, 0.f};
    g.pages->GridPosition(g.pages->startPos);
    g.options = &gridObj.AddComponent<spawnOption>();
    g.options->root = &root;
    g.options->origin = OptionTemplate();
    std::vector<setidMesh*> cells;
    for (engine::Button* b : g.cells) cells.push_back(b->gameObject().GetComponent<setidMesh>());
    // The pager and the option spawner receive the same cell list in the same order, so an index
    // means the same item to both.
    g.pages->SetParts({.cells = cells});
    g.options->SetParts(
        {.cells = cells, .holder = [](engine::GameObject& copy) { return copy.Find("Frame/Holder"); }});
    // Pushed in item order, since a model's place in this list is its item index.
    for (int k = 0; k < 16; ++k) g.options->mesh.push_back(PanelModelTemplate(k));
    return g;
}

// ---- decorate mode ----------------------------------------------------------------------------

struct DecoMode {
    engine::GameObject* mode = nullptr;
    engine::Button* decorate = nullptr;
    engine::Button* watchAd = nullptr;
    engine::Label* price = nullptr;
    engine::GameObject* complete = nullptr;
    engine::GameObject* icon = nullptr;
    engine::Image* iconMoney = nullptr;
    engine::GameObject* iconBlocker = nullptr;
    Grid grid;
};

DecoMode BuildDecoMode(engine::GameObject& canvas) {
    DecoMode d;
    auto& mode = Stretch(canvas, "DecoMode");
    d.mode = &mode.gameObject();
    // With the pivot on its bottom edge and an offset of -20, the sheet has 20 of its 380 units
    // below the screen, which leaves 360 in view.
    auto& sheet =
        Panel(mode.gameObject(), "Sheet",
              {.anchor = {0.5f, 0.f}, .offset = {0.f, -20.f}, .size = {540.f, 380.f}, .pivot = {0.5f, 0.f}},
              kCream, kCreamTop, 34.f);
    sheet.raycastTarget = true;
    auto& s = sheet.gameObject();
    Text(s, "Heading", {.anchor = {0.5f, 1.f}, .offset = {0.f, -34.f}, .size = {360.f, 40.f}},
         "Decorate your room", 30.f, kInk);
    d.grid = BuildGrid(s);
    // The lambda captures the sheet by reference and is used only within this function. The two
    // arrows mirror each other: anchor 0 with 48 and anchor 1 with -48 both sit 48 inside their
    // edge.
    auto arrow = [&](const char* name, float anchorX, float x, const char* glyph) -> engine::Button& {
        auto& b = SpriteButton(
            s, name, {.anchor = {anchorX, 1.f}, .offset = {x, -34.f}, .size = {64.f, 50.f}}, "button_blue");
        Text(b.gameObject(), "Glyph", {.size = {60.f, 46.f}}, glyph, 34.f);
        return b;
    };
    d.grid.pages->backBtn = &arrow("Btn_GridBack", 0.f, 48.f, "<");
    d.grid.pages->nextBtn = &arrow("Btn_GridNext", 1.f, -48.f, ">");

    // The decorate button: child 0 the icon (its children: caption, price, money, blocker);
    // child 1 the watch-ad button, shown while money is short.
    auto& dec = SpriteButton(s, "Btn_Decorate",
                             {.anchor = {0.5f, 0.f}, .offset = {-60.f, 62.f}, .size = {300.f, 84.f}},
                             "button_orange");
    // Centred 60 left of the middle, this button spans -210 to 90. The ad button's centre is 90
    // past its right edge, so it spans 95 to 265 and just fits the sheet's half width of 270.
    d.decorate = &dec;
    auto& icon = Sprite(dec.gameObject(), "Icon",
                        {.anchor = {0.f, 0.5f}, .offset = {52.f, 0.f}, .size = {64.f, 64.f}}, "bt_decorate");
    icon.gameObject().AddComponent<ScaleToSize>().baseSize = {64.f, 64.f};
    auto& ig = icon.gameObject();
    Text(ig, "Caption", {.anchor = {0.5f, 0.5f}, .offset = {130.f, 14.f}, .size = {170.f, 36.f}}, "Decorate",
         30.f);
    // This one label is later given to both spawnOption and BgController, so the "50" is just its
    // starting text and a replacement label would have to reach both.
    d.price = &Text(ig, "DecoPrice",
                    {.anchor = {0.5f, 0.5f}, .offset = {140.f, -20.f}, .size = {120.f, 30.f}}, "50", 24.f);
    d.iconMoney = &Sprite(ig, "Money",
                          {.anchor = {0.5f, 0.5f}, .offset = {76.f, -20.f}, .size = {28.f, 28.f}}, "Money");
    auto& blocker =
        Panel(ig, "Blocker", {.size = {64.f, 64.f}}, {0.f, 0.f, 0.f, 0.3f}, {0.f, 0.f, 0.f, 0.3f}, 16.f);
    blocker.gameObject().SetActive(false);
    d.icon = &ig;
    d.iconBlocker = &blocker.gameObject();
    // Beside the decorate button, inside the sheet's right edge.
    auto& ad =
        SpriteButton(dec.gameObject(), "Btn_WatchAdUpgrade",
                     {.anchor = {1.f, 0.5f}, .offset = {90.f, 0.f}, .size = {170.f, 84.f}}, "button_pink");
    Sprite(ad.gameObject(), "Video", {.anchor = {0.f, 0.5f}, .offset = {34.f, 0.f}, .size = {44.f, 44.f}},
           "icon_video");
    Text(ad.gameObject(), "Caption", {.anchor = {0.5f, 0.5f}, .offset = {20.f, 0.f}, .size = {100.f, 40.f}},
         "+1000", 28.f);
    ad.gameObject().AddComponent<ButtonAds>();
    ad.gameObject().SetActive(false);
    d.watchAd = &ad;
    auto& done =
        Text(s, "RoomComplete", {.anchor = {0.5f, 0.f}, .offset = {0.f, 70.f}, .size = {460.f, 60.f}},
             "Your room is complete!", 32.f, {0.2f, 0.55f, 0.3f, 1.f});
    // The message is centred at 70 above the sheet's bottom and the decorate button at 62, so they
    // would overlap if both were active.
    done.gameObject().SetActive(false);
    d.complete = &done.gameObject();
    // The coins to spend, above the sheet.
    CoinCounter(mode.gameObject(), {.anchor = {0.5f, 1.f}, .offset = {0.f, -60.f}, .size = {190.f, 56.f}});
    mode.gameObject().SetActive(false);
    return d;
}

// ---- buy panel and preview panel --------------------------------------------------------------

// Shows the name of the item now selected (or the next one, for the preview).
class ItemName : public engine::Behaviour {
  public:
    engine::Label* label = nullptr;
    bool next = false;
    void Update() override {
        if (!label) return;
        // The preview names the item the grid will pick next; the buy panel the one selected.
        int i = next ? BgController::NextItem() : PrefsUtils::CurrenselectDeco();
        // The order is the item index and has to match the item order used by the grid and the
        // room.
        static const char* kNice[16] = {"Sofa",         "Coffee table", "Bookshelf", "Pictures",
                                        "Dining table", "Floor lamp",   "Plants",    "Wall clock",
                                        "Ceiling lamp", "Chairs",       "TV stand",  "Sink",
                                        "Table lamp",   "Flowers",      "Rug",       "Poufs"};
        // An index outside 0 to 15 clears the label, so -1 or 16 shows no name instead of reading
        // past the table.
        label->text = i >= 0 && i < 16 ? kNice[i] : "";
    }
};

struct Modal {
    engine::GameObject* root = nullptr;
    engine::GameObject* card = nullptr;
    engine::UIElement* area = nullptr;
};

// Children: 0 dim, 1 card, 2 model area; the caller adds the rest.
Modal BuildModal(engine::GameObject& canvas, const char* name, const char* title, bool next) {
    Modal m;
    auto& root = Stretch(canvas, name);
    m.root = &root.gameObject();
    auto& dim = Panel(*m.root, "Dim", {.size = {0.f, 0.f}}, {0.05f, 0.05f, 0.1f, 0.55f},
                      {0.05f, 0.05f, 0.1f, 0.45f}, 0.f);
    dim.stretch = true;
    dim.raycastTarget = true;
    auto& card =
        Panel(*m.root, "Card", {.offset = {0.f, 10.f}, .size = {440.f, 560.f}}, kCream, kCreamTop, 40.f);
    m.card = &card.gameObject();
    Panel(*m.card, "Ribbon", {.anchor = {0.5f, 1.f}, .offset = {0.f, -2.f}, .size = {360.f, 70.f}},
          {0.99f, 0.62f, 0.3f, 1.f}, {1.f, 0.78f, 0.42f, 1.f}, 30.f);
    auto& titleLabel = Text(
        *m.card, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -2.f}, .size = {340.f, 60.f}}, title, 32.f);
    // Only the preview gets a changing title; the buy panel keeps the text it was built with.
    if (next) m.card->AddComponent<PreviewTitle>().title = &titleLabel;
    auto& nameLabel =
        Text(*m.card, "ItemName", {.anchor = {0.5f, 0.f}, .offset = {0.f, 150.f}, .size = {360.f, 44.f}}, "",
             34.f, kInk);
    auto& namer = m.card->AddComponent<ItemName>();
    namer.label = &nameLabel;
    namer.next = next;
    Panel(*m.card, "Glow", {.offset = {0.f, 50.f}, .size = {300.f, 300.f}}, {1.f, 0.92f, 0.7f, 0.55f},
          {1.f, 0.97f, 0.86f, 0.55f}, 150.f);
    // The area hangs from the root and not from the card, which keeps it at child index 2 and puts
    // the spawn points outside the card's tree.
    auto& areaObj = m.root->CreateChild("ModelArea");
    m.area = &areaObj.AddComponent<engine::UIElement>();
    // The same 300 is passed to SpawnPoints for both modals; if the area's size changes, that
    // argument should follow so the models still fit.
    Apply(*m.area, {.offset = {0.f, 60.f}, .size = {300.f, 300.f}});
    return m;
}

}  // namespace

void BuildDecoPanels(engine::Scene& scene, GameSceneRefs& refs, DecoScreens& out) {
    PanelCamera(scene, refs);
    engine::GameObject& canvas = *refs.canvas;
    BgController* bg = refs.decoration;
    cameraTransition* ct = refs.transition;

    // The home view's way into decorate mode.
    if (out.homeView) {
        // Beside the mode buttons, clear of where the board stands.
        auto& b = SpriteButton(*out.homeView, "Btn_DecoMode",
                               {.anchor = {1.f, 0.f}, .offset = {-52.f, 370.f}, .size = {72.f, 72.f}},
                               "button_orange", "bt_decorate", 0.66f);
        auto& caption =
            Text(b.gameObject(), "Caption",
                 {.anchor = {0.5f, 0.f}, .offset = {0.f, -14.f}, .size = {100.f, 26.f}}, "Room", 22.f);
        b.gameObject().AddComponent<RoomButtonCaption>().caption = &caption;
        b.color = {0.7f, 0.7f, 0.7f, 1.f};  // until decorating opens
        // Set only when a home view was given, which is why the wiring below checks this pointer
        // before using it.
        out.decoButton = &b;
        // The coins the room is bought with, under the title.
        CoinCounter(*out.homeView, {.anchor = {0.5f, 1.f}, .offset = {0.f, -200.f}, .size = {170.f, 50.f}});
    }

    DecoMode mode = BuildDecoMode(canvas);
    auto& back = SpriteButton(canvas, "Btn_DecoBack",
                              {.anchor = {0.f, 1.f}, .offset = {56.f, -56.f}, .size = {80.f, 80.f}},
                              "button_blue", "icon_back");
    // The back button is a child of the canvas and not of decorate mode, so hiding the mode does
    // not hide it. It is therefore handed separately to the camera transition and the room view.
    back.gameObject().SetActive(false);

    // The buy panel: 0 dim, 1 card, 2 model area, 3 the claim.
    Modal buy = BuildModal(canvas, "BuyPanel", "New for your room!", false);
    Spots spawn = SpawnPoints(buy.area->gameObject(), "MeshSpawn", 300.f);
    auto& claim = SpriteButton(*buy.root, "Btn_Claim", {.offset = {0.f, -190.f}, .size = {280.f, 92.f}},
                               "button_green");
    Text(claim.gameObject(), "Caption", {.size = {260.f, 60.f}}, "Place it", 36.f);
    claim.gameObject().SetActive(false);
    buy.root->SetActive(false);

    // The preview panel: the next item, the way to decorate, the mark of a finished room.
    Modal pre = BuildModal(canvas, "DecoPreview", "Coming next", true);
    if (auto* t = pre.card->GetComponent<PreviewTitle>()) t->decoration = bg;
    Spots previewSpawn = SpawnPoints(pre.area->gameObject(), "MeshSpawn_preview", 300.f);
    auto& up = SpriteButton(*pre.root, "Btn_PreviewUpgrade", {.offset = {0.f, -190.f}, .size = {280.f, 92.f}},
                            "button_orange");
    auto& upIcon =
        Sprite(up.gameObject(), "Icon", {.anchor = {0.f, 0.5f}, .offset = {50.f, 0.f}, .size = {60.f, 60.f}},
               "bt_decorate");
    Text(up.gameObject(), "Caption", {.offset = {30.f, 0.f}, .size = {180.f, 40.f}}, "Decorate", 32.f);
    auto& upMoney = Sprite(up.gameObject(), "Money",
                           {.anchor = {1.f, 0.5f}, .offset = {-34.f, 0.f}, .size = {30.f, 30.f}}, "Money");
    auto& max = Text(*pre.root, "DecoMax", {.offset = {0.f, -190.f}, .size = {380.f, 60.f}},
                     "Your room is complete!", 32.f, {0.2f, 0.55f, 0.3f, 1.f});
    // This text and the upgrade button share the offset of -190, so only one of them should be
    // active at a time. DecoPreviewController receives both.
    max.gameObject().SetActive(false);
    auto& close = SpriteButton(*pre.root, "Btn_PreviewClose",
                               {.offset = {196.f, 268.f}, .size = {70.f, 70.f}}, "button_pink", "icon_close");
    pre.root->SetActive(false);
    auto& dpc = pre.root->AddComponent<DecoPreviewController>();
    dpc.btn_Upgrade = &up.gameObject();
    dpc.ui_button_Upgrade = &up;
    dpc.icon_button_deco = &upIcon;
    dpc.iconmoney = &upMoney;
    dpc.deco_max = &max.gameObject();

    // ---- wiring ----
    UIManager::Parts uiParts;
    // A missing upgrade root ends the loop at once. Otherwise the root needs at least 16 children,
    // in item order.
    for (int k = 0; k < 16 && refs.upgrade; ++k)
        if (auto* sc = uiParts.items.emplace_back(refs.upgrade->Child(k).GetComponent<SetController>())) {
            sc->MeshSpawn = spawn.root;
            sc->MeshSpawn_preview = previewSpawn.root;
            // Every controller gets its own copy of the full lists, not just its own entry, while
            // the spawned models share the two roots set above.
            sc->SetParts(SetController::PanelParts{.points = spawn.points,
                                                   .previewSpots = previewSpawn.spots,
                                                   .previewPoints = previewSpawn.points});
        }
    mode.grid.options->txtPrice = mode.price;
    if (bg) {
        bg->buttonUpgrade = &mode.decorate->gameObject();
        bg->buttonDeco = out.decoButton ? &out.decoButton->gameObject() : nullptr;
        bg->MenuGame = refs.menu ? &refs.menu->gameObject() : nullptr;
        bg->UISceneView = out.homeView;
        bg->panel_preview_Deco = pre.root;
        bg->panel = buy.root;
        bg->TxtPrice = mode.price;
        bg->roomComplete = mode.complete;
        bg->SetParts(BgController::DecorateParts{.icon = mode.icon,
                                                 .iconMoney = mode.iconMoney,
                                                 .iconBlocker = mode.iconBlocker,
                                                 .watchAd = &mode.watchAd->gameObject(),
                                                 .claim = &claim.gameObject()});
        // Runs the controller's wait() when the buy panel is shown, whichever code activated it.
        buy.root->AddComponent<OnShown>().shown = [bg] { bg->wait(); };
    }
    if (ct) {
        ct->Deco = mode.mode;
        ct->DecobacktoMain = &back.gameObject();
        ct->panel_deco_preview = pre.root;
    }
    if (refs.uiManager) {
        refs.uiManager->upgradeBGPanel = buy.root;
        refs.uiManager->Deco = refs.upgrade;
        // The list is moved away here, so uiParts must not be read afterwards.
        refs.uiManager->SetParts(std::move(uiParts));
    }
    // These buttons reach across both controllers, so they are wired as a group; with either one
    // null, none of them gets a listener.
    if (bg && ct) {
        if (out.decoButton) out.decoButton->AddListener([ct] { ct->Decoshow(); });
        back.AddListener([ct] { ct->DecoBack(); });
        // The buy panel takes the screen until its claim (the room view swaps the screens).
        mode.decorate->AddListener([bg] { bg->upGradeBG_click(); });
        mode.watchAd->AddListener([bg] { bg->WatchAdToUpgrade(); });
        // The isWatch test has to come before Claim(), which clears the bonus. A press during the
        // bonus ends there; an ordinary press starts the camera move, claims the item and then
        // checks for a free decoration.
        claim.AddListener([bg, ct] {
            if (bg->isWatch) {
                bg->Claim();  // the first press after the bonus only clears it
                return;
            }
            ct->Claim_move_cam();
            bg->Claim();
            ct->CheckFreeDeco();
        });
        // Leaves the preview first and then opens decorate mode. The close button below does only
        // the first half.
        up.AddListener([ct] {
            ct->back_deco_view();
            ct->Decoshow();
        });
        close.AddListener([ct] { ct->back_deco_view(); });
    }
    // Copied into a plain pointer because mode is a local struct that is gone once this function
    // returns, while the listeners live on.
    auto* grid = mode.grid.pages;
    mode.grid.pages->backBtn->AddListener([grid] { grid->moveLeft(); });
    mode.grid.pages->nextBtn->AddListener([grid] { grid->moveRight(); });
    // One owner of which room screen shows.
    auto& rv = scene.CreateObject("RoomView").AddComponent<RoomView>();
    refs.roomView = &rv;
    // May be null when the caller supplied no home view.
    rv.home = out.homeView;
    rv.decorate = mode.mode;
    rv.decorateBack = &back.gameObject();
    rv.buyPanel = buy.root;
    rv.preview = pre.root;
    rv.ingame = out.ingame;
    out.roomView = &rv;
    out.decoMode = mode.mode;
    out.buyPanel = buy.root;
    out.preview = pre.root;
}

}  // namespace decant
