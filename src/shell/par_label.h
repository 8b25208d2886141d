#pragma once
// The play screen's count of pours against the board's par: "7 / par 7", "3 / par ?" when the par
// is not known.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class ParLabel : public engine::Behaviour {
  public:
    engine::Label* label = nullptr;
    void Update() override;

  private:
    int shownPours_ = -1, shownPar_ = -1;  // the text is rebuilt only when these change
};

}  // namespace decant
