#include "app/scene/board_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/assets/assets.h"
#include "platform/scene.h"
#include "puzzle/level_manager.h"

namespace decant {
namespace {

constexpr float kTubeScale = 0.7f;
constexpr float kHalfWidth = 0.46f;   // a tube's collider, scaled
constexpr float kBelow = 0.34f;       // the shelf's board and lip under a row
constexpr float kShelfLeft = -0.75f;  // every shelf spans at least the four tubes of a full row
constexpr float kShelfRight = 6.0f;
constexpr float kGap = 10.f;  // reference px kept free next to either bar and the screen's sides

float TallestTube() {
    float h = 0.f;
    for (int s = 1; s <= assets::kTubeSkinCount; ++s) h = std::max(h, assets::TubeHeight(s));
    return h * kTubeScale;
}

// The highest top of the active UI elements under the bar (its own rectangle, which may be the whole
// screen, aside). Read every frame: the tree is walked in place rather than gathered into a list.
void RaiseToTops(const engine::GameObject& o, const engine::GameObject& bar, float& top) {
    if (!o.activeInHierarchy()) return;
    if (&o != &bar)
        for (const auto& c : o.Components())
            if (auto* e = dynamic_cast<const engine::UIElement*>(c.get()))
                top = std::max(top, e->Rect().max.y);
    for (int i = 0; i < o.ChildCount(); ++i) RaiseToTops(o.Child(i), bar, top);
}

float BarTop(const engine::GameObject& bar) {
    float top = 0.f;
    RaiseToTops(bar, bar, top);
    return top;
}

}  // namespace

void BoardFit::Awake() {
    auto& o = gameObject().CreateChild("BoardFitProbe");
    probe_ = &o.AddComponent<engine::Camera>();
    probe_->cullingMask = 0;
    probe_->enabled(false);
}

glm::vec3 BoardFit::FittedEye(int m) {
    if (m <= 0 || !pose || !probe_ || !board || !topBar || !bottomBar) return startEye_;
    const engine::Scene& s = scene();
    const float W = static_cast<float>(s.ScreenWidth()), H = static_cast<float>(s.ScreenHeight());
    if (W <= 0.f || H <= 0.f) return startEye_;

    // The board's box: every tube with the lift over it, the shelves under the rows.
    const float tall = TallestTube();
    const float lift = levelManager ? levelManager->up : 0.35f;
    glm::vec3 lo(kShelfLeft, 1e9f, 1e9f), hi(kShelfRight, -1e9f, -1e9f);
    for (int k = 0; k < m; ++k) {
        const glm::vec3 p = LevelManager::BoardPosition(k, m);
        lo = glm::min(lo, p - glm::vec3(kHalfWidth, kBelow, kHalfWidth + 0.6f));
        hi = glm::max(hi, p + glm::vec3(kHalfWidth, tall + lift, kHalfWidth));
    }
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(
            board->TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    const glm::vec3 centre = board->TransformPoint((lo + hi) * 0.5f);

    // The band between the bars, in screen pixels (bottom-left origin).
    const float k = topBar->Scale();
    float bandTop = topBar->Rect().min.y - kGap * k;
    const float bandBottom = BarTop(*bottomBar) + kGap * k;
    if (bandTop - bandBottom < 40.f) return pose->Position();
    const glm::vec2 bandMin(kGap * k, bandBottom), bandMax(W - kGap * k, bandTop);

    engine::Transform& t = probe_->transform();
    const glm::quat rot = pose->Rotation();
    t.Rotation(rot);
    probe_->fieldOfView = lens ? lens->fieldOfView : 60.f;
    const glm::vec3 f = rot * glm::vec3(0, 0, 1), right = rot * glm::vec3(1, 0, 0),
                    up = rot * glm::vec3(0, 1, 0);
    const float nearest = glm::dot(centre - startEye_, f);  // never closer than the start pose
    const float tanHalf = std::tan(glm::radians(probe_->fieldOfView) * 0.5f);
    glm::vec3 eye = startEye_;
    for (int it = 0; it < 12; ++it) {
        t.Position(eye);
        glm::vec2 mn(1e9f), mx(-1e9f);
        for (const glm::vec3& c : corners) {
            const glm::vec3 sp = probe_->WorldToScreenPoint(c);
            mn = glm::min(mn, glm::vec2(sp));
            mx = glm::max(mx, glm::vec2(sp));
        }
        const glm::vec2 need = (mx - mn) / (bandMax - bandMin);
        const float D = glm::dot(centre - eye, f);
        const float D2 = std::max(D * std::max(need.x, need.y), nearest);
        // Off-centre by this many pixels at the new distance.
        const glm::vec2 shift = (bandMin + bandMax) * 0.5f - (mn + mx) * 0.5f;
        const float perPixel = 2.f * D * tanHalf / H;  // world units per pixel at the board's depth
        eye += f * (D - D2) - (right * shift.x + up * shift.y) * perPixel;
    }
    return eye;
}

void BoardFit::Update() {
    if (!levelManager || !pose) return;
    if (!haveStart_) {
        startEye_ = pose->Position();
        haveStart_ = true;
    }
    // The bars are measured only while the play screen shows them: fitted to a hidden screen, the
    // pose would move while the camera is at the room, and the next flight would land on that
    // pose and stay there after the bars come back.
    if (!topBar || !bottomBar || !topBar->gameObject().activeInHierarchy() || !bottomBar->activeInHierarchy())
        return;
    const engine::Scene& s = scene();
    Key key{
        .tubes = static_cast<int>(levelManager->tubes.size()), .w = s.ScreenWidth(), .h = s.ScreenHeight()};
    key.top = topBar->Rect().min.y;
    key.bottom = BarTop(*bottomBar);
    if (key.tubes <= 0 || key == key_) return;
    key_ = key;
    const glm::vec3 was = pose->Position();
    pose->Position(FittedEye(key.tubes));
    // A camera standing at the board moves with its pose at once, so a tap aimed through it meets
    // the board it shows; one on its way (a flight lands where it was sent) is left alone.
    if (camera && glm::distance(camera->Position(), was) < 1e-3f) camera->Position(pose->Position());
}

}  // namespace decant
