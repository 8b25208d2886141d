#pragma once
// The option grid of decorate mode: sixteen cells in four pages of four, each showing its item's
// model; the selection (and with it the price) follows the first item still to place.
//   spawnOption  builds the cells' models once and refreshes the grid each time it shows
//   dragGrid     the pages: which cells show, the auto-selection, the page buttons
//   setidMesh    one cell: its item, its selection, its look
#include <functional>
#include <vector>

#include "platform/object.h"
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

class dragGrid : public engine::Behaviour {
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

  private:
    setidMesh* Cell(int i) const;
};

class spawnOption : public engine::Behaviour {
  public:
    int id = 0;
    std::vector<engine::Template> mesh;
    engine::GameObject* root = nullptr;
    engine::Template origin;  // its child 0 -> child 0 holds the model
    engine::Label* txtPrice = nullptr;
    bool isInit = false;

    struct CellPose {
        float dx, dy, s, rx, ry, rz;
    };
    // How each item's model sits in its cell.
    static const CellPose kPoses[16];

    void Start() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace decant
