#pragma once
// The home view's two mode buttons (0 classic, 1 new mode) and their level labels.
#include <vector>

#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class uiSceneViewConreoller : public engine::SingleInstance<uiSceneViewConreoller> {
  public:
    uiSceneViewConreoller() : SingleInstance(this) {}

    std::vector<engine::Button*> button;  // 0 classic, 1 new mode
    std::vector<engine::Label*> level;    // 0 classic, 1 new mode

    void EnableButtonClassic() { SetButton(0, true); }
    void EnableButtonNewmod() { SetButton(1, true); }
    void DisableButtonClassic() { SetButton(0, false); }
    void DisableButtonNewmod() { SetButton(1, false); }
    void UpdateTextLevelClassic();
    void UpdateTextLevelNewmod();

  private:
    void SetButton(size_t i, bool on);
    void SetLabel(size_t i, int value);
};

}  // namespace decant
