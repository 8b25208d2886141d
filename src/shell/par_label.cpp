/*
 * Polls the level manager and writes its pours and par into one label.
 */
#include "shell/par_label.h"

#include <string>

#include "puzzle/level_manager.h"

namespace decant {

void ParLabel::Update() {
    const LevelManager* lm = LevelManager::Instance;
    // The shown values start at -1, so a first count of 0 still gets written.
    if (!label || !lm || (lm->pours == shownPours_ && lm->par == shownPar_)) return;
    shownPours_ = lm->pours;
    shownPar_ = lm->par;
    label->text = std::to_string(lm->pours) + " / par " + (lm->par > 0 ? std::to_string(lm->par) : "?");
}

}  // namespace decant
