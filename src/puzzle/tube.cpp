/*
 * Keeps what a tube shows in step with its colour array. Init draws the array at once; after that
 * SendColor lets the pour rules change both tubes' arrays and has each tube tween its liquid to
 * the height of its new contents. Drawing writes to the material instances made in Awake, so Awake
 * runs first, then RecordFresh, then Init; otherwise the recorded state would already hold a
 * level's liquid. SendColor raises the render queue of both tubes and the end of each liquid tween
 * lowers it again, so the two must stay paired.
 */
#include "puzzle/tube.h"

#include <string>

#include "backend/game_helper.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "puzzle/board_rules.h"
#include "puzzle/character.h"
#include "puzzle/decorate.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

// Five names for four slots: slot j uses entry j + 1, and the bottom slot fills entry 0 as well.
const char* const kColorTexture[] = {"_ColorTexture0", "_ColorTexture1", "_ColorTexture2", "_ColorTexture3",
                                     "_ColorTexture4"};
const char* const kColorFill[] = {"_ColorFill0", "_ColorFill1", "_ColorFill2", "_ColorFill3"};

// Colours count from 1 and 0 means an empty slot, so colour 3 reads element 2. Without a manager,
// or with a colour outside the list, the result is null.
engine::TexturePtr TextureOf(int colour) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || colour < 1 || static_cast<size_t>(colour) > lm->TubeTexture.size()) return nullptr;
    return lm->TubeTexture[colour - 1];
}

engine::SpritePtr SpriteOf(int colour) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || colour < 1 || static_cast<size_t>(colour) > lm->TubeSprites.size()) return nullptr;
    return lm->TubeSprites[colour - 1];
}

}  // namespace

void Tube::Awake() {
    allMesh = gameObject().GetComponentsInChildren<engine::MeshRenderer>(engine::IncludeInactive::Yes);
    for (auto* r : allMesh) r->InstantiateMaterials();
    SetShadowDown();
}

// Keeps raw pointers to the objects, sprite renderers and materials, so these must live as long as
// the records. Materials are copied by value, which lets the reset write them back whole.
void Tube::RecordFresh() {
    freshPoses_.clear();
    freshMaterials_.clear();
    freshSprites_.clear();
    // A lambda cannot name itself, so it receives itself as `self` to walk down the children.
    auto walk = [this](auto& self, engine::GameObject& o) -> void {
        auto& t = o.transform();
        freshPoses_.push_back({&o, o.activeSelf(), t.LocalPosition(), t.LocalScale(), t.LocalRotation()});
        if (auto* sr = o.GetComponent<engine::SpriteRenderer>())
            freshSprites_.push_back({sr, sr->sprite, sr->color, sr->size});
        for (const auto& c : o.Children()) self(self, *c);
    };
    walk(walk, gameObject());
    for (auto* r : allMesh)
        for (auto& m : r->sharedMaterials)
            if (m) freshMaterials_.emplace_back(m.get(), *m);
}

void Tube::ResetToFresh() {
    auto& tweens = scene().tweens();
    for (const FreshPose& f : freshPoses_) {
        // Killed before the pose is written back, so that no running tween moves the object away
        // from it again.
        tweens.KillObject(f.object->Id());
        auto& t = f.object->transform();
        t.LocalPosition(f.position);
        t.LocalRotation(f.rotation);
        t.LocalScale(f.scale);
        // The tube's own active flag is left as it is; only the objects below it get theirs back.
        if (f.object != &gameObject()) f.object->SetActive(f.active);
    }
    for (auto& [m, fresh] : freshMaterials_) *m = fresh;
    for (const FreshSprite& f : freshSprites_) {
        f.renderer->sprite = f.sprite;
        f.renderer->color = f.color;
        f.renderer->size = f.size;
    }
    for (auto* p : {fx, fxComplete})
        if (p) {
            p->Stop();
            p->Clear();
        }
    if (tick) tick->id = -1;
    SetShadowDown();
}

void Tube::OnEnable() {
    if (LevelManager::Instance) character = LevelManager::Instance->character;
}

int Tube::GetLength() const {
    return rules::GetLength(*tubeColors);
}
int Tube::GetLastItem() const {
    return rules::GetLastItem(*tubeColors);
}
Tube::FillCountResult Tube::GetFillCount() const {
    auto r = rules::GetFillCount(*tubeColors, PrefsUtils::Mode());
    return {r.index, r.count};
}
bool Tube::IsNone() const {
    return rules::IsNone(*tubeColors);
}
bool Tube::CheckFill(const Tube& tube1) const {
    return rules::CheckFill(*tubeColors, *tube1.tubeColors, {PrefsUtils::checkmode(), PrefsUtils::Mode()});
}
bool Tube::CheckComplete(const std::vector<int32_t>& require) const {
    return rules::CheckComplete(*tubeColors, require, PrefsUtils::Mode());
}

// Four layers or more use a fixed height, because the material has heights only for fewer;
// kColorFill must not be indexed past 3.
float Tube::FillHeight(int layers) const {
    if (layers >= 4) return 1.25f;
    if (layers <= 0 || !grassFill) return 0.f;
    return grassFill->material().GetFloat(kColorFill[layers]);
}

// Empty slots are skipped and keep their last texture. The fake layer is overwritten by each
// filled slot and ends with the topmost: {2, 5, 0, 0} puts 2 in textures 0 and 1, 5 in texture 2,
// and leaves 5 on the fake layer.
void Tube::SetColourTextures() {
    const auto& c = *tubeColors;
    for (size_t j = 0; j < c.size() && j < 4; ++j) {
        if (c[j] == 0) continue;
        auto tex = TextureOf(c[j]);
        if (j == 0) grassFill->material().SetTexture(kColorTexture[0], tex);
        grassFill->material().SetTexture(kColorTexture[j + 1], tex);
        grassFake->material().SetTexture(kColorTexture[1], tex);
    }
}

void Tube::Init(bool col) {
    if (isReq) {
        for (size_t j = 0; j < fill.size(); ++j) {
            if (!fill[j]) continue;
            const int c = j < tubeColors->size() ? (*tubeColors)[j] : 0;
            fill[j]->sprite = c != 0 ? SpriteOf(c) : nullptr;
        }
    } else if (tube && tube2) {
        grassFill = tube->GetComponent<engine::MeshRenderer>();
        grassFake = tube2->GetComponent<engine::MeshRenderer>();
        if (grassFill && grassFake) {
            grassFill->material().SetFloat("_FillAmount", 0.f);
            grassFake->material().SetFloat("_FillAmount", 0.f);
            SetColourTextures();
            const int n = GetLength();
            if (n > 0) {
                const float h = FillHeight(n);
                grassFill->material().SetFloat("_FillAmount", h);
                grassFake->material().SetFloat("_FillAmount", h);
            }
        }
    }
    if (shadow) shadow->SetActive(col);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->enabled = col;
}

// Call it after the colours have changed, since the height comes from the array; `len` only sets
// the time, half a second per layer, so 3 layers take 1.5 s. The queue must have been raised by
// 1000 beforehand, because the end of the tween takes 1000 off.
void Tube::UpdateTube(int len, bool) {
    if (!grassFill || !grassFake) return;
    SetColourTextures();
    auto& fillMat = grassFill->material();
    // A tube poured empty rests at -0.5; starting from 0 makes the new liquid rise from the bottom
    // without a delay.
    if (fillMat.GetFloat("_FillAmount") < 0.f) {
        fillMat.SetFloat("_FillAmount", 0.f);
        grassFake->material().SetFloat("_FillAmount", 0.f);
    }
    const float d = static_cast<float>(len) * 0.5f;
    auto& tweens = scene().tweens();
    // The liquid tween's end puts the tube back into its render queue and stops the stream.
    engine::Weak<Tube> self(this);
    // Holds the tube weakly, as it may be gone when the tween ends.
    auto done = [self] {
        if (Tube* t = self.Get()) {
            if (t->fx) t->fx->gameObject().SetActive(false);
            t->SetRenderQueue(-1000);
        }
    };
    float h;
    if (GetLength() == 0 && fillMat.GetFloat("_FillAmount") > 0.f) {
        fillMat.SetFloat("_FillAmount", 0.f);
        grassFake->material().SetFloat("_FillAmount", 0.f);
        h = -0.5f;
    } else {
        h = FillHeight(GetLength());
    }
    tweens.MaterialFloat(gameObject(), grassFill->materialPtr(), "_FillAmount", h,
                         {.duration = d, .ease = engine::Ease::Linear, .onComplete = done});
    // No end callback here: a second one would lower the render queue twice.
    tweens.MaterialFloat(gameObject(), grassFake->materialPtr(), "_FillAmount", h,
                         {.duration = d, .ease = engine::Ease::Linear});
    if (SoundManager::Instance && !quiet_) SoundManager::Instance->PlayOneShot("Pouring");
}

int Tube::SendColor(Tube& tube1) {
    // Read before the move, which changes the top of this tube.
    const int c = GetLastItem();
    // Only what fits moves; the rest of the run stays in this tube.
    const int moved = rules::SendColor(*tubeColors, *tube1.tubeColors, PrefsUtils::Mode());
    // A refused pour leaves before the queue is raised, as no tween would follow to lower it.
    if (moved == 0) return 0;
    SetRenderQueue(1000);
    tube1.SetRenderQueue(1000);
    if (fx) {
        fx->transform().Rotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        fx->main.startLifetime = 0.66f;
        if (auto tex = TextureOf(c)) {
            // The width serves for both coordinates: a 64-pixel-wide texture is sampled at (32,
            // 32).
            const int w = tex->width();
            fx->material->color = tex->GetPixel(w / 2, w / 2);
        }
        fx->gameObject().SetActive(true);
        fx->Play();
    }
    tube1.UpdateTube(moved, false);
    quiet_ = true;
    UpdateTube(moved, false);
    quiet_ = false;
    return moved;
}

// Shifts the queue relative to its present value, so every raise needs an equal lowering.
void Tube::SetRenderQueue(int up) {
    for (auto* r : allMesh)
        for (auto& m : r->sharedMaterials)
            if (m) m->renderQueue += up;
}

void Tube::SetFxDir(int dir) {
    if (!fx) return;
    fx->transform().LocalPosition(dir == 1 ? glm::vec3(0.56f, 2.075f, 0.f) : glm::vec3(-0.56f, 2.075f, 0.f));
}

void Tube::ShowFxComplete() {
    if (character) character->OnCelebrate();
    if (fxComplete) fxComplete->Play();
    if (PrefsUtils::VibrateOn()) GameHelper::Vibrate(engine::VibrationKind::Success);
}

// A negative id hides the tick. SetEnable runs only when a hidden tick appears, so a new id has no
// effect while it is already showing.
void Tube::SetReComplete(int id) {
    if (!tick) return;
    if (id >= 0 && !tick->gameObject().activeSelf()) {
        tick->gameObject().SetActive(true);
        tick->SetEnable(id);
    }
    tick->gameObject().SetActive(id >= 0);
}

void Tube::SetShadowUp() {
    auto* sr = shadow ? shadow->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sr) return;
    sr->color = glm::vec4(0.f, 0.f, 0.f, 0.4f);
    shadow->transform().LocalPosition({-0.6f, -0.48f, 0.25f});
    shadow->transform().LocalScale({3.f, 2.f, 0.7f});
}

void Tube::SetShadowDown() {
    auto* sr = shadow ? shadow->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sr) return;
    sr->color = glm::vec4(0.f, 0.f, 0.f, 0.5f);
    shadow->transform().LocalPosition({-0.66f, -0.05f, 0.25f});
    shadow->transform().LocalScale({4.f, 2.f, 0.7f});
}

}  // namespace decant
