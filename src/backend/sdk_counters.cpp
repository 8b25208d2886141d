/*
 * Reads counters from the preference store at each call and keeps no copy, so a result reflects
 * what is stored at that moment.
 */
#include "backend/sdk_counters.h"

#include <string>

#include "platform/prefs.h"

namespace decant::sdk_counters {

int ATKLevel() {
    return engine::Prefs::GetInt("ATK_Level", 1);
}
int DEFLevel() {
    return engine::Prefs::GetInt("DEF_Level", 1);
}
int CoinHavestLevel() {
    return engine::Prefs::GetInt("CoinHavestLevel", 1);
}
int CurrentCoinPlayer() {
    return engine::Prefs::GetInt("Current_Coin_Player", 0);
}
// Counter("levelLose") reads "analy_pr_levelLose".
int Counter(const char* name) {
    return engine::Prefs::GetInt(std::string("analy_pr_") + name, 0);
}
// Summed anew on each call; a counter not yet stored adds 0.
int totalSpendMoney() {
    int sum = 0;
    for (const char* n : {"spendMoneyUpgradeAtk", "spendMoneyUpgradeLvMoney", "spendMoneyUpgradeDef",
                          "spendMoneyBuySkin", "spendMoneyBuyGun", "spendMoneyBuildTower", "spendMoneyOther"})
        sum += Counter(n);
    return sum;
}

}  // namespace decant::sdk_counters
