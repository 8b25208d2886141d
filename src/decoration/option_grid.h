#pragma once
// The option grid of decorate mode: sixteen cells in four pages of four, each showing its item's
// model; the selection (and with it the price) follows the first item still to place.
//   spawnOption  builds the cells' models once and refreshes the grid each time it shows
//   dragGrid     the pages: which cells show, the auto-selection, the page buttons
//   setidMesh    one cell: its item, its selection, its look
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace decant {

class setidMesh : public engine::Behaviour {
  public:
    int id = 0;
    // The cell's item is placed.
    bool isunlock() const;
    // Selects the cell's item and sets its price.
    void refresh();
    void Update() override;
};

class dragGrid : public engine::Behaviour, public engine::PartsUser {
  public:
    static constexpr float kPageWidth = 580.f;
    engine::Button* nextBtn = nullptr;
    engine::Button* backBtn = nullptr;
    int curTab = 0;
    glm::vec3 startPos{-162.f, 200.f, 0.f};

    void RefreshGrid(bool isFirst);
    // The item the grid selects when it opens, given which items are placed; -1 when none is left.
    static int FirstSelection(const std::function<bool(int)>& placed);
    void moveLeft();
    void moveRight();
    // The grid's local position; mirrored into its UI offset so the cells follow.
    void GridPosition(glm::vec3 p);

    struct Parts {
        std::vector<setidMesh*> cells;  // cell i offers item i
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "dragGrid"; }

  private:
    setidMesh* Cell(int i) const;
    Parts parts_;
};

class spawnOption : public engine::Behaviour, public engine::PartsUser {
  public:
    int id = 0;
    std::vector<engine::Template> mesh;
    engine::GameObject* root = nullptr;
    engine::Template origin;  // one copy per item
    engine::Label* txtPrice = nullptr;
    bool isInit = false;

    struct Parts {
        std::vector<setidMesh*> cells;  // cell i offers item i
        // Where the model goes in a copy of `origin` (the template knows its own tree).
        std::function<engine::GameObject*(engine::GameObject& copy)> holder;
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "spawnOption"; }

    struct CellPose {
        float dx, dy, s, rx, ry, rz;
    };
    // How each item's model sits in its cell.
    static const CellPose kPoses[16];

    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    Parts parts_;
};

}  // namespace decant
