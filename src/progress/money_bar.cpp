#include "progress/money_bar.h"

#include <string>

#include "save/prefs_utils.h"

namespace decant {

void MoneyBar::Update() {
    if (txtMoney) txtMoney->text = std::to_string(PrefsUtils::Money());
}

}  // namespace decant
