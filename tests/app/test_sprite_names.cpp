// Every sprite name the game shows is a picture of the atlas: a mistyped name would draw as a grey
// panel with no more than a warning in the log. Each shot brings the game to one of its screens
// through real presses; then every image, button and sprite renderer of the scene, shown or not,
// is checked against the atlas table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "app/shots.h"
#include "common/test_env.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

// Names painted by a rule rather than a table entry: the renderer asks for "<name>+sym" and falls
// back to the plain picture when there is none.
bool Painted(const std::set<std::string>& table, const std::string& name) {
    if (table.contains(name)) return true;
    return name.ends_with("+sym") && table.contains(name.substr(0, name.size() - 4));
}

std::vector<std::string> ShotNames() {
    std::vector<std::string> out;
    std::string_view all = decant::ShotScript::kNames;
    while (!all.empty()) {
        const size_t comma = all.find(',');
        std::string_view name = all.substr(0, comma);
        while (name.starts_with(' ')) name.remove_prefix(1);
        out.emplace_back(name);
        all = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
    }
    return out;
}

TEST(SpriteNames, EveryScreenShowsOnlyPicturesOfTheAtlas) {
    const auto& names = decant::assets::SpriteNames();
    const std::set<std::string> table(names.begin(), names.end());
    std::map<std::string, std::string> unknownOn;  // each unknown name, with the first shot showing it
    for (const std::string& shotName : ShotNames()) {
        testenv::TestEnv env;
        decant::ShotScript shot(shotName, false);
        shot.Prepare();
        engine::Scene scene;
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        for (int frame = 0; frame < 60 * 120 && shot.Step(scene, refs); ++frame) scene.Tick();
        std::set<std::string> unknown;
        for (const auto& root : scene.Roots()) {
            for (const engine::Image* img :
                 root->GetComponentsInChildren<engine::Image>(engine::IncludeInactive::Yes)) {
                if (!img->sprite.empty() && !Painted(table, img->sprite)) unknown.insert(img->sprite);
                if (auto* b = dynamic_cast<const engine::Button*>(img))
                    if (!b->normalSprite.empty() && !Painted(table, b->normalSprite))
                        unknown.insert(b->normalSprite);
            }
            for (const engine::SpriteRenderer* r :
                 root->GetComponentsInChildren<engine::SpriteRenderer>(engine::IncludeInactive::Yes))
                if (r->sprite && !r->sprite->texture && !Painted(table, r->sprite->name))
                    unknown.insert(r->sprite->name);
        }
        for (const std::string& name : unknown) unknownOn.emplace(name, shotName);
    }
    for (const auto& [name, shotName] : unknownOn)
        ADD_FAILURE() << "no picture named \"" << name << "\" (first on the " << shotName << " shot)";
}

}  // namespace
