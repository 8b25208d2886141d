#include "shell/rules_card.h"

#include "puzzle/level_manager.h"
#include "save/play_records.h"

namespace decant {

void RulesCard::Awake() {
    if (gotItButton) gotItButton->AddListener([this] { GotIt(); });
}

void RulesCard::LevelShown() {
    // The card belongs to the level it was shown on: left open, it would lie over the bigger
    // boards of later levels and take their taps.
    gameObject().SetActive(false);
    const auto mode = PrefsUtils::CurrentPlayMode();
    if (PlayRecords::RulesSeen(mode)) return;
    // Seen once shown: a player who leaves without pressing has still met it. A player past the
    // mode's first level (an older save) has met its rule already, and the card would lie over a
    // bigger board.
    PlayRecords::RulesSeen(mode, true);
    const LevelManager* lm = LevelManager::Instance;
    if (lm && lm->Choice().kind == BoardKind::Progress && lm->Choice().level == 1) Show(mode);
}

void RulesCard::Show(PrefsUtils::PlayMode mode) {
    const bool classic = mode == PrefsUtils::PlayMode::Classic;
    if (title) title->text = classic ? "Classic" : "New mode";
    if (rule)
        rule->text = classic ? "Pour any colour onto any colour,\none layer at a time."
                             : "Pour only onto the same colour\nor into an empty tube: the whole run.";
    if (picture[0]) picture[0]->SetActive(classic);
    if (picture[1]) picture[1]->SetActive(!classic);
    gameObject().SetActive(true);
}

void RulesCard::GotIt() {
    gameObject().SetActive(false);
}

}  // namespace decant
