// The rules card on the play screen, below the board and above the commands: the mode's rule in a
// sentence and a picture of one pour (two small tubes and an arrow), and its button.
#include <string>

#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "app/assets/assets.h"
#include "shell/rules_card.h"

namespace decant {
using namespace uikit;

namespace {
constexpr glm::vec4 kGlass{0.85f, 0.9f, 0.97f, 1.f};

// A small tube with its layers from the bottom (colour ids, 0 empty).
void MiniTube(engine::GameObject& parent, const std::string& name, float x,
              std::initializer_list<int> layers) {
    auto& tube = Panel(parent, name, {.anchor = {0.f, 0.5f}, .offset = {x, 0.f}, .size = {30.f, 84.f}},
                       kGlass, kGlass, 10.f);
    int k = 0;
    for (int c : layers) {
        if (c > 0) {
            const glm::vec4 colour = assets::LiquidColour(c);
            Panel(tube.gameObject(), name + "_" + std::to_string(k),
                  {.anchor = {0.5f, 0.f}, .offset = {0.f, 12.f + 19.f * k}, .size = {24.f, 18.f}}, colour,
                  colour, 4.f);
        }
        ++k;
    }
}

engine::GameObject& Picture(engine::GameObject& card, const char* name, bool classic) {
    auto& pic = card.CreateChild(name);
    auto& e = pic.AddComponent<engine::UIElement>();
    e.anchor = {0.f, 0.5f};
    e.offset = {100.f, 0.f};
    e.size = {160.f, 120.f};
    // From a tube topped with colour 1 into one topped with colour 2 (classic) or with colour 1 (new).
    MiniTube(pic, std::string(name) + "_From", 20.f, {2, 1, 1});
    Text(pic, std::string(name) + "_Arrow",
         {.anchor = {0.f, 0.5f}, .offset = {80.f, 0.f}, .size = {40.f, 40.f}}, ">", 34.f, kInk);
    MiniTube(pic, std::string(name) + "_To", 140.f,
             classic ? std::initializer_list<int>{3, 2} : std::initializer_list<int>{3, 1});
    return pic;
}
}  // namespace

void BuildRulesCard(engine::GameObject&, GameSceneRefs& refs, ShellScreens& s) {
    if (!s.ingame) return;
    auto& card =
        Panel(*s.ingame, "RulesCard", {.anchor = {0.5f, 0.f}, .offset = {0.f, 285.f}, .size = {500.f, 170.f}},
              {0.99f, 0.96f, 0.88f, 0.97f}, {1.f, 1.f, 0.97f, 0.97f}, 26.f);
    auto& g = card.gameObject();
    auto& rules = g.AddComponent<RulesCard>();
    refs.rulesCard = &rules;
    rules.title =
        &Text(g, "RulesTitle",
              {.anchor = {0.f, 1.f}, .offset = {190.f, -26.f}, .size = {290.f, 36.f}, .pivot = {0.f, 0.5f}},
              "New mode", 28.f, kInk);
    rules.title->align = engine::TextAlign::Left;
    rules.rule =
        &Text(g, "RulesText",
              {.anchor = {0.f, 1.f}, .offset = {190.f, -76.f}, .size = {300.f, 60.f}, .pivot = {0.f, 0.5f}},
              "", 19.f, kInk, false);
    rules.rule->align = engine::TextAlign::Left;
    rules.picture = {&Picture(g, "RulesPictureClassic", true), &Picture(g, "RulesPictureNew", false)};
    auto& ok =
        SpriteButton(g, "Btn_GotIt", {.anchor = {1.f, 0.f}, .offset = {-90.f, 34.f}, .size = {150.f, 50.f}},
                     "button_green");
    Text(ok.gameObject(), "Caption", {.size = {140.f, 40.f}}, "Got it", 26.f);
    rules.gotItButton = &ok;
    g.SetActive(false);
}

}  // namespace decant
