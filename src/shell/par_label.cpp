#include "shell/par_label.h"

#include <string>

#include "puzzle/level_manager.h"

namespace decant {

void ParLabel::Update() {
    const LevelManager* lm = LevelManager::Instance;
    if (!label || !lm) return;
    label->text = std::to_string(lm->pours) + " / par " + (lm->par > 0 ? std::to_string(lm->par) : "?");
}

}  // namespace decant
