#include "progress/money_bar.h"

#include <string>

#include "puzzle/game_manager.h"
#include "save/prefs_utils.h"

namespace decant {

void MoneyBar::Update() {
    if (!txtMoney) return;
    // The coins of a win count from the moment its panel shows them.
    const int unshown = GameManager::Instance ? GameManager::Instance->winCoins : 0;
    txtMoney->text = std::to_string(SaturatingAdd(PrefsUtils::Money(), -unshown));
}

}  // namespace decant
