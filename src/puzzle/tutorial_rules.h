#pragma once
// The scripted tutorials of the first levels as plain rules: given the tutorial, its step and the
// tube tapped, the answer says whether the tap is accepted, the next step and what the hand does.
// LevelManager only applies the answer.
#include <optional>

namespace decant::tutorial {

enum class Tutorial { None, Classic1, New1, New2, Classic2 };

// Which tutorial a level runs: the play mode, the level file number and the rule variant.
Tutorial For(bool newMode, int level, int ruleVariant);

struct Answer {
    bool accept = true;
    int step = 0;                  // the step after this tap or pour
    int handTo = -1;               // the tube the hand moves to; -1 leaves it where it is
    bool prime = false;            // the hand sits a little left of that tube
    std::optional<bool> showHand;  // show or hide the hand; nothing leaves it as it is
};

Answer FirstTap(Tutorial t, int step, int tapped);
Answer SecondTap(Tutorial t, int step, int tapped, int source);
// `nextSource`: the tube the next pour of new level 1 starts from (the first one after T0 that
// still holds liquid), where its hand goes; -1 when none is known.
Answer PourFinished(Tutorial t, int step, int target, int nextSource = -1);

// The tube the hand points at when a level loads, -1 for none.
int HandAtLoad(bool newMode, int level);

}  // namespace decant::tutorial
