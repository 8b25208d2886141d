/*
 * Offers the sixteen items as four pages of four cells and keeps one of them selected. spawnOption
 * builds the models and gives each cell its id, then has dragGrid pick a first item and show its
 * page. A selected cell writes its id and price to PrefsUtils, and the cells, the price label and
 * the buy step read them from there. Each cell then redraws itself from that shared selection on
 * every update.
 */
#include "decoration/option_grid.h"

#include <string>

#include "decoration/bg_controller.h"
#include "decoration/deco_preview_controller.h"
#include "decoration/set_controller.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace decant {

// ---- setidMesh --------------------------------------------------------------------------------

bool setidMesh::isunlock() const {
    return BgController::IsPlaced(id);
}

// Selects this cell. The price is stored along with the id because Update and the price label read
// the stored price, not the item's; changing one without the other would show a wrong price.
void setidMesh::refresh() {
    PrefsUtils::CurrenselectDeco(id);
    PrefsUtils::CurrentPrice(economy::DecoPrice(economy::SavedValues::Store(), id));
    if (auto* p = DecoPreviewController::Instance) p->EnableButtonUpgrade();
}

// Placed comes before selected, so an item that has just been bought stops looking selected even
// while its id is still the stored one. Only the selected cell drives the preview's upgrade
// button, so the cells do not overwrite each other's result.
void setidMesh::Update() {
    auto* button = GetComponent<engine::Button>();
    auto* look = button ? button : GetComponent<engine::Image>();
    if (isunlock()) {
        if (look) look->sprite = "store_unlocked_skin";
        if (button) button->interactable = false;
        return;
    }
    if (PrefsUtils::CurrenselectDeco() != id) {
        if (look) look->sprite = "store_locked_skin";
        return;
    }
    if (look) look->sprite = "store_selected_skin";
    if (auto* p = DecoPreviewController::Instance) {
        if (!economy::Affordable(economy::SavedValues::Store(), PrefsUtils::CurrentPrice())) {
            p->DisableUiButtonUpgrade();
            p->Can_not_Deco();
        } else {
            p->EnableUiButtonUpgrade();
            p->Can_Deco();
        }
    }
}

// ---- dragGrid ---------------------------------------------------------------------------------

void dragGrid::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartSlots("dragGrid", "cells", p.cells, 16);
    parts_ = std::move(p);
}

setidMesh* dragGrid::Cell(int i) const {
    return i >= 0 && i < static_cast<int>(parts_.cells.size()) ? parts_.cells[static_cast<size_t>(i)]
                                                               : nullptr;
}

// The position is written to both the transform and the UI offset, so the two stay in step.
void dragGrid::GridPosition(glm::vec3 p) {
    transform().LocalPosition(p);
    if (auto* e = GetComponent<engine::UIElement>()) e->offset = {p.x, p.y};
}

// With isFirst, all sixteen cells are searched and the page jumps to the one chosen. Without it,
// only cells of the current page can be chosen; if none there is for sale, the earlier selection
// and price stay.
void dragGrid::RefreshGrid(bool isFirst) {
    int a = -1;  // page slot of the last auto-selection
    for (int i = 0; i < 16; ++i) {
        setidMesh* cell = Cell(i);
        if (!cell) continue;
        const int b = i % 4;
        const int p = curTab;
        const bool locked = !cell->isunlock();
        if (isFirst || i < 4 * p || i >= 4 * p + 4) {
            // Takes the first cell for sale, but a choice in slot 1 of its page gives way to a
            // later one in slot 2. FirstSelection repeats this rule, so the two must be changed
            // together.
            if (isFirst && locked && (a == -1 || (a == 1 && b == 2))) {
                const int page = i / 4;
                GridPosition({startPos.x - kPageWidth * page, startPos.y, startPos.z});
                curTab = page;
                cell->refresh();
                a = b;
            }
            cell->gameObject().SetActive(false);
        } else {
            if (locked && a == -1) {
                cell->refresh();
                a = b;
            } else if (locked && a == 1 && b == 2) {
                cell->refresh();
                a = 2;
            }
            cell->gameObject().SetActive(true);
        }
    }
    // The loop above hid every cell because the final page is not known until it ends; only now
    // can that page be shown.
    if (isFirst)
        for (int i = 4 * curTab; i < 4 * curTab + 4; ++i)
            if (setidMesh* cell = Cell(i)) cell->gameObject().SetActive(true);
    if (nextBtn) nextBtn->gameObject().SetActive(curTab < 3);
    if (backBtn) backBtn->gameObject().SetActive(curTab > 0);
}

// The same choice as RefreshGrid(true), without touching cells or saved values. If only 0 is
// placed, item 1 is taken and then replaced by 2. If 0 and 2 are placed, 1 gives way to 6, which
// is slot 2 of the next page. With all placed the result is -1.
int dragGrid::FirstSelection(const std::function<bool(int)>& placed) {
    int a = -1, selected = -1;
    for (int i = 0; i < 16; ++i) {
        const int b = i % 4;
        if (!placed(i) && (a == -1 || (a == 1 && b == 2))) {
            selected = i;
            a = b;
        }
    }
    return selected;
}

// Going back a page moves the whole grid one page width to the right. On page 0 nothing moves, but
// the cells are still refreshed.
void dragGrid::moveLeft() {
    if (curTab > 0) {
        --curTab;
        glm::vec3 p = transform().LocalPosition();
        GridPosition({p.x + kPageWidth, p.y, p.z});
    }
    RefreshGrid(false);
}

void dragGrid::moveRight() {
    if (curTab < 3) {
        ++curTab;
        glm::vec3 p = transform().LocalPosition();
        GridPosition({p.x - kPageWidth, p.y, p.z});
    }
    RefreshGrid(false);
}

// ---- spawnOption ------------------------------------------------------------------------------

const spawnOption::CellPose spawnOption::kPoses[16] = {
    {0, -108, 300, -30, 0, 0}, {0, -75, 300, -30, 0, 0}, {-20, -108, 300, 0, 180, 0},
    {-9, -6, 300, 0, 180, 0},  {0, -61, 300, -30, 0, 0}, {13, -76, 300, -30, 0, 0},
    {-6, -76, 300, -30, 0, 0}, {4, -10, 300, 0, 180, 0}, {0, 41, 300, 65, 0, 0},
    {4, -74, 200, 0, -90, 20}, {0, -73, 300, -30, 0, 0}, {0, -72, 300, -30, 0, 0},
    {0, -75, 400, -30, 0, 0},  {0, -70, 300, 0, 45, 0},  {-6, -4, 300, -90, 0, 0},
    {0, -13, 250, -90, 0, 0},
};

void spawnOption::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartSlots("spawnOption", "cells", p.cells, 16);
    engine::CheckParts("spawnOption", {{"holder", p.holder ? &p.holder : nullptr}});
    parts_ = std::move(p);
}

// The cells must have their ids before RefreshGrid runs, because isunlock and refresh both go by
// id. A missing root or origin ends the loop, while a copy without a holder only skips that item.
void spawnOption::Start() {
    for (id = 0; id < 16 && id < static_cast<int>(mesh.size()); ++id) {
        if (!root || !origin) {
            engine::Log::Error("decoration: the option grid has no root or origin template");
            break;
        }
        auto& copy = scene().Instantiate(origin, root);
        engine::GameObject* holder = parts_.holder ? parts_.holder(copy) : nullptr;
        if (!holder) {
            engine::Log::Error("decoration: the option template has no model holder");
            continue;
        }
        if (mesh[static_cast<size_t>(id)])
            SetController::SetUILayer(scene().Instantiate(mesh[static_cast<size_t>(id)], holder));
        if (id < static_cast<int>(parts_.cells.size()))
            if (setidMesh* cell = parts_.cells[static_cast<size_t>(id)]) cell->id = id;
        const CellPose& c = kPoses[id];
        // The pose is added to the holder's own position, whereas scale and rotation are replaced
        // outright.
        holder->transform().LocalPosition(holder->transform().LocalPosition() + glm::vec3(c.dx, c.dy, 0.f));
        holder->transform().LocalScale(glm::vec3(c.s));
        holder->transform().EulerAngles({c.rx, c.ry, c.rz});
    }
    if (auto* g = GetComponent<dragGrid>()) g->RefreshGrid(true);
    isInit = true;
}

void spawnOption::OnEnable() {
    // Before Start has given out the ids a refresh could select the wrong item. Later openings
    // select afresh, since items may have been placed meanwhile.
    if (!isInit) return;
    if (auto* g = GetComponent<dragGrid>()) g->RefreshGrid(true);
}

void spawnOption::Update() {
    if (txtPrice) txtPrice->text = std::to_string(PrefsUtils::CurrentPrice());
}

}  // namespace decant
