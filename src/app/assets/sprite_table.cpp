// Sprite name -> how it is painted. The names are the ones the screens use ("Bg_on", "Money",
// "store_locked_skin", ...); the pictures are in sprite_icons.cpp.
#include "app/assets/sprite_table.h"

#include "app/assets/sprite_icons.h"
#include "puzzle/palette.h"

namespace decant::assets::sprite {
namespace {

using Painter = std::function<void(Canvas&)>;

// The values are width, height, border and painter, in the order SpriteDef stores them. A border
// of 40 on 96 pixels leaves 16 in the middle to stretch, so a face's rounded corners must fit
// within 40 pixels.
SpriteDef Face(Painter p) {  // buttons, panels and tabs
    return {96, 96, 40.f, std::move(p)};
}
// A border of 0 means there are no fixed edges: the picture scales as a whole.
SpriteDef Icon(Painter p) {
    return {128, 128, 0.f, std::move(p)};
}
SpriteDef Small(Painter p) {  // lights and the board's layers
    return {64, 64, 0.f, std::move(p)};
}
// The colour is converted once, while the table is built, and the painter keeps the result by
// value.
SpriteDef Button(uint32_t colour) {
    return Face([c = Hex(colour)](Canvas& cv) { ButtonFace(cv, c); });
}
SpriteDef Plate(glm::vec4 c, glm::vec4 top) {
    return Face([=](Canvas& cv) { Panel(cv, c, top); });
}
// Takes a plain function, so the painter holds just a pointer to it, and Glyph adds the same
// shadow and fill to each shape.
SpriteDef Glyphed(float (*shape)(glm::vec2)) {
    return Icon([shape](Canvas& cv) { Glyph(cv, shape); });
}

// Collects painters without painting: no pixels are made until Paint is called on an entry.
// Several names may share a picture, as "chest_open" and "Open" do, so a change to a family
// function can alter more than one sprite.
SpriteTable Build() {
    SpriteTable t{
        {"button", Button(0x5ED16A)},
        {"button_green", Button(0x5ED16A)},
        {"button_orange", Button(0xFF9F1C)},
        {"button_blue", Button(0x4EA8FF)},
        {"button_pink", Button(0xFF6FA5)},
        {"button_grey", Button(0xB9B4C7)},
        {"button_purple", Button(0x9B6BFF)},
        // The random unlock's face: a wide button.
        {"unlock_random", Button(0x9B6BFF)},
        {"panel", Plate(Hex(0xFFF6EC), Hex(0xFFFFFF))},
        {"panel_dark", Plate(Hex(0x4B3A78), Hex(0x6A55A8))},
        {"plate", Plate(Hex(0xFFFFFF, 0.55f), Hex(0xFFFFFF, 0.8f))},
        // The plate behind the required pattern: frosted white with a soft rim.
        {"quest_bg", Plate(Hex(0xFFFFFF, 0.72f), Hex(0xFFFFFF, 0.9f))},
        // The shop's tabs: the open one and the other.
        {"Button_tab_shop", Face([](Canvas& cv) {
             Tab(cv, Hex(0x9B6BFF), Hex(0xC6A8FF), {1, 1, 1, 1});
         })},
        {"a", Face([](Canvas& cv) { Tab(cv, Hex(0xE4DCF5), Hex(0xF4F0FB), Hex(0xCBBFE6)); })},
        {"round_rect", {64, 64, 24.f, RoundRect}},
        {"progress_bg", {64, 32, 15.f, ProgressBack}},
        {"progress_fill", {64, 32, 15.f, ProgressFill}},
        {"ribbon", {256, 64, 24.f, Ribbon}},
        {"Bg_on", {192, 96, 0.f, [](Canvas& cv) { Toggle(cv, true); }}},
        {"Bg_off", {192, 96, 0.f, [](Canvas& cv) { Toggle(cv, false); }}},

        {"star", Icon([](Canvas& cv) { StarIcon(cv, kGold, false); })},
        {"star_2", Icon([](Canvas& cv) { StarIcon(cv, kGrey, true); })},
        {"tick", Icon(Tick)},
        {"hand", Icon(Hand)},
        {"coin", Icon([](Canvas& cv) { Coin(cv, kGold); })},
        {"Money", Icon([](Canvas& cv) { Coin(cv, kGold); })},
        {"Money_grey", Icon([](Canvas& cv) { Coin(cv, kGrey); })},
        {"key", Icon(Key)},
        {"Chest", Icon([](Canvas& cv) { Chest(cv, false); })},
        {"chest_open", Icon([](Canvas& cv) { Chest(cv, true); })},
        {"Open", Icon([](Canvas& cv) { Chest(cv, true); })},
        {"Rotate", Icon([](Canvas& cv) {
             RotateArrow(cv, {1, 1, 1, 1});
         })},
        {"ad_ring", Icon(AdRing)},
        {"badge_video", Icon(VideoBadge)},
        {"close", Icon(CloseButton)},
        {"New", Icon(NewBadge)},
        {"lock", Icon(Lock)},
        {"bt_decorate", Icon([](Canvas& cv) { DecorateButton(cv, true); })},
        {"bt_decorate_grey", Icon([](Canvas& cv) { DecorateButton(cv, false); })},

        {"icon_settings", Glyphed(GearShape)},
        {"icon_menu", Glyphed(BurgerShape)},
        {"icon_restart", Glyphed(RestartShape)},
        {"icon_skip", Glyphed(SkipShape)},
        {"icon_back", Glyphed(BackShape)},
        {"icon_home", Glyphed(HomeShape)},
        {"icon_close", Glyphed(CloseShape)},
        {"icon_video", Glyphed(VideoShape)},
        {"icon_heart", Glyphed(HeartShape)},
        {"icon_shop", Glyphed(BagShape)},

        {"store_locked_skin", Icon([](Canvas& cv) { ShopCell(cv, Cell::Locked); })},
        {"store_unlocked_skin", Icon([](Canvas& cv) { ShopCell(cv, Cell::Unlocked); })},
        {"store_selected_skin", Icon([](Canvas& cv) { ShopCell(cv, Cell::Selected); })},
        {"shop_highlight", Icon(ShopHighlight)},
        // The tab icons; the closed tab shows the same pictures, faded.
        {"icon_tube", Icon([](Canvas& cv) { SkinPicture(cv, 1); })},
        {"icon_deco", Icon([](Canvas& cv) { DecoIcon(cv, 1); })},
        {"icon_tube_bg", Icon([](Canvas& cv) {
             SkinPicture(cv, 1);
             // Fading comes last because it acts on what is already on the canvas; before
             // SkinPicture there would be nothing to fade.
             cv.Fade(0.55f);
         })},
        {"icon_deco_bg", Icon([](Canvas& cv) {
             DecoIcon(cv, 1);
             cv.Fade(0.55f);
         })},

        {"shadow", Small(Shadow)},
        {"particle", Small(Particle)},
        {"glow", Small(Glow)},
        {"spark", Small(Spark)},
        {"bg_puzzle",
         {135, 240, 0.f,
          [](Canvas& cv) {
              // The backdrop covers the full picture, so it has to come before the bubbles or it
              // would paint over them.
              Backdrop(cv, Hex(0xFFD6E8), Hex(0x9ED8FF));
              Bubbles(cv);
          }}},
        {"bg_room", {135, 240, 0.f, [](Canvas& cv) { Backdrop(cv, Hex(0xFFE9C7), Hex(0xFFC7D9)); }}},
    };
    // The painters run long after this loop has ended, so they capture i by value; a reference
    // would be left dangling.
    for (int i = 1; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        t["deco_" + n] = Icon([i](Canvas& cv) { DecoIcon(cv, i); });
        // Case matters in these names: "tube_1" is the simple silhouette from TubeIcon, while
        // "Tube_1" is the fuller SkinPicture. "deco_1" and "Deco_1" do look the same.
        t["tube_" + n] = Icon([i](Canvas& cv) { TubeIcon(cv, i); });
        // The shop's item pictures, named after the ownership keys.
        t["Tube_" + n] = Icon([i](Canvas& cv) { SkinPicture(cv, i); });
        t["Deco_" + n] = Icon([i](Canvas& cv) { DecoIcon(cv, i); });
    }
    // Colours count from 1 and the upper bound is included. Each gets a plain layer, a layer with
    // its symbol and the white symbol alone.
    for (int c = 1; c <= kColourCount; ++c) {
        const std::string n = std::to_string(c);
        t["colour_" + n] = Small([c](Canvas& cv) { ColourLayer(cv, c, false); });
        // Drawn instead of "colour_N" while the symbol option is on.
        t["colour_" + n + "+sym"] = Small([c](Canvas& cv) { ColourLayer(cv, c, true); });
        t["symbol_" + n] = Small([c](Canvas& cv) { Symbol(cv, c); });
    }
    return t;
}

}  // namespace

// Each call starts on a fresh canvas and paints again; nothing is cached here, so a caller that
// needs the picture repeatedly should keep the result.
engine::SpriteImage SpriteDef::Paint() const {
    Canvas cv(width, height);
    paint(cv);
    engine::SpriteImage img = cv.Image();
    // The one border width is spread over the four sides.
    img.border = glm::vec4(border);
    return img;
}

// The table is built on the first call, and C++ guarantees that this happens once even if several
// threads arrive together. Later calls return the same object, so references to it stay valid
// until the program shuts down.
const SpriteTable& Table() {
    static const SpriteTable t = Build();
    return t;
}

}  // namespace decant::assets::sprite
