#include "puzzle/tutorial_rules.h"

namespace decant::tutorial {
namespace {

Answer Accept(int step, int handTo = -1, bool prime = false, std::optional<bool> showHand = std::nullopt) {
    return Answer{true, step, handTo, prime, showHand};
}
Answer Refuse(int step) {
    return Answer{false, step, -1, false, std::nullopt};
}
Answer Keep(int step) {
    return Accept(step);
}

}  // namespace

Tutorial For(bool newMode, int level, int ruleVariant) {
    if (!newMode) {
        if (level == 1) return Tutorial::Classic1;
        if (level == 2 && ruleVariant == 2) return Tutorial::Classic2;
        return Tutorial::None;
    }
    if (level == 1) return Tutorial::New1;
    if (level == 2 && ruleVariant == 2) return Tutorial::New2;
    return Tutorial::None;
}

Answer FirstTap(Tutorial t, int step, int tapped) {
    struct Step {
        int only, handTo;
    };
    switch (t) {
        case Tutorial::Classic1: {
            // steps 0, 2, 4: the one tube accepted and where the hand goes next.
            static constexpr Step kSteps[] = {{1, 2}, {-1, -1}, {0, 2}, {-1, -1}, {0, 1}};
            if (step < 0 || step > 4 || kSteps[step].only < 0) return Keep(step);
            if (tapped != kSteps[step].only) return Refuse(step);
            return Accept(step + 1, kSteps[step].handTo, true);
        }
        case Tutorial::New1:
            if (tapped == 0 && step >= 0 && step <= 8 && step % 2 == 0) return Refuse(step);
            return Accept(step + 1, 0);
        case Tutorial::New2: {
            // steps 0..6: the one tube accepted (odd steps only gate) and where the hand goes.
            static constexpr Step kSteps[] = {{0, 2}, {2, -1}, {1, 2}, {2, -1}, {0, 1}, {-1, -1}, {0, 2}};
            if (step < 0 || step > 6 || kSteps[step].only < 0) return Keep(step);
            if (tapped != kSteps[step].only) return Refuse(step);
            if (kSteps[step].handTo < 0) return Keep(step);
            return Accept(step + 1, kSteps[step].handTo);
        }
        default:
            return Keep(step);
    }
}

Answer SecondTap(Tutorial t, int step, int tapped, int source) {
    switch (t) {
        case Tutorial::Classic1:
        case Tutorial::New2: {
            int only = -1;
            if (step == 1 || step == 3 || (t == Tutorial::New2 && step >= 7)) only = 2;
            if (step == 5) only = 1;
            if (only < 0) return Keep(step);
            if (tapped != only) return Refuse(step);
            return Accept(step, -1, false, false);
        }
        case Tutorial::New1:
            // The step counts on at the pour's end, so that every pour of the level brings the
            // hand back (counting here left no odd step for the pour's end to see).
            if (tapped == source) return Refuse(step);
            return Accept(step, -1, false, false);
        case Tutorial::Classic2:
            return Accept(step, -1, false, false);
        default:
            return Keep(step);
    }
}

Answer PourFinished(Tutorial t, int step, int target, int nextSource) {
    switch (t) {
        case Tutorial::Classic1:
            if ((step == 1 || step == 3) && target == 2) return Accept(step + 1, 0, false, true);
            break;
        case Tutorial::New1:
            // The hand shows the next pour's source; the first tap then moves it to T0.
            if (step == 1 || step == 3 || step == 5 || step == 7)
                return Accept(step + 1, nextSource >= 0 ? nextSource : 0, false, true);
            break;
        case Tutorial::New2:
            if (step == 1 || step == 3 || step == 5) return Accept(step + 1, step == 1 ? 1 : 0, false, true);
            if (step == 7) return Accept(step, -1, false, false);
            break;
        default:
            break;
    }
    return Keep(step);
}

int HandAtLoad(bool newMode, int level) {
    if (level == 1) return 1;
    if (newMode && level == 2) return 0;
    return -1;
}

}  // namespace decant::tutorial
