#include "app/scene/board_dressing.h"

#include <algorithm>

#include "puzzle/level_manager.h"

namespace decant {
namespace {
constexpr float kShelfDrop = 0.06f;  // the shelf's top sits just under the tube bottoms
constexpr float kTubeHalfWidth = 0.5f;
}  // namespace

void BoardDressing::Update() {
    if (!levelManager) return;
    const int m = static_cast<int>(levelManager->tubes.size());
    if (m == placedFor_) return;
    placedFor_ = m;

    const int rows = (m + 3) / 4;
    for (int r = 0; r < static_cast<int>(shelves.size()); ++r) {
        engine::GameObject* shelf = shelves[static_cast<size_t>(r)];
        if (!shelf) continue;
        shelf->SetActive(r < rows);
        if (r >= rows) continue;
        float x0 = 1e9f, x1 = -1e9f;
        for (int k = 4 * r; k < std::min(m, 4 * r + 4); ++k) {
            const float x = LevelManager::BoardPosition(k, m).x;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
        // Every shelf as wide as the widest row, so the stack reads as one piece of furniture.
        x0 = std::min(x0, 0.f);
        x1 = std::max(x1, 5.25f);
        const glm::vec3 at = LevelManager::BoardPosition(4 * r, m);
        shelf->transform().LocalPosition({(x0 + x1) * 0.5f, at.y - kShelfDrop, at.z + 0.05f});
        shelf->transform().LocalScale({x1 - x0 + 2.f * kTubeHalfWidth + 0.5f, 1.f, 1.f});
    }

    if (character && rows > 0) {
        // At the free end of the top row, or behind its last tube when the row is full.
        const int top = rows - 1;
        const int inTop = m - 4 * top;
        // The partial row's order is by index modulo its size, so the rightmost tube is found by x.
        glm::vec3 last = LevelManager::BoardPosition(4 * top, m);
        for (int k = 4 * top + 1; k < m; ++k) {
            const glm::vec3 p = LevelManager::BoardPosition(k, m);
            if (p.x > last.x) last = p;
        }
        const bool full = inTop == 4;
        const float x = full ? last.x + 0.2f : std::min(last.x + 1.55f, 5.25f);
        character->LocalPosition({x, last.y - kShelfDrop, last.z + (full ? 0.75f : 0.1f)});
    }
}

}  // namespace decant
