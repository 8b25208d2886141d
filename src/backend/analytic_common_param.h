#pragma once
// The SDK's play counters for analytics reports, each stored under "analy_pr_" + its name.
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/single_instance.h"

namespace decant {

#define DECANT_ANALY_COUNTER(name)                          \
    static int name() {                                     \
        return engine::Prefs::GetInt("analy_pr_" #name, 0); \
    }                                                       \
    static void name(int value) {                           \
        engine::Prefs::SetInt("analy_pr_" #name, value);    \
    }

class AnalyticCommonParam : public engine::SingleInstance<AnalyticCommonParam> {
  public:
    // Instance is replaced by each newly created copy.
    AnalyticCommonParam() : SingleInstance(this) {}

    DECANT_ANALY_COUNTER(countShowAdsFull)
    DECANT_ANALY_COUNTER(countShowAdsGift)
    DECANT_ANALY_COUNTER(countGiftUpgrade)
    DECANT_ANALY_COUNTER(countGiftGetMoreKey)
    DECANT_ANALY_COUNTER(levelLose)
    DECANT_ANALY_COUNTER(battleLose)
    DECANT_ANALY_COUNTER(countPlayCurrLevel)
    DECANT_ANALY_COUNTER(countGiftGetMoneyEndgame)
    DECANT_ANALY_COUNTER(countGiftGetMoreBox)
    DECANT_ANALY_COUNTER(countGiftGetMoneyInSkin)
    DECANT_ANALY_COUNTER(spendMoneyUpgradeAtk)
    DECANT_ANALY_COUNTER(spendMoneyUpgradeLvMoney)
    DECANT_ANALY_COUNTER(spendMoneyUpgradeDef)
    DECANT_ANALY_COUNTER(spendMoneyBuySkin)
    DECANT_ANALY_COUNTER(spendMoneyBuyGun)
    DECANT_ANALY_COUNTER(spendMoneyBuildTower)
    DECANT_ANALY_COUNTER(spendMoneyOther)
    DECANT_ANALY_COUNTER(totalEarnMoney)

    // Read only: the ad facade's daily reset adds to it (a missing value reads as -1 there).
    static int dayReturn() { return engine::Prefs::GetInt("analy_pr_dayReturn", 0); }
    static int totalSpendMoney() {
        return spendMoneyUpgradeAtk() + spendMoneyUpgradeLvMoney() + spendMoneyUpgradeDef() +
               spendMoneyBuySkin() + spendMoneyBuyGun() + spendMoneyBuildTower() + spendMoneyOther();
    }
};

#undef DECANT_ANALY_COUNTER

}  // namespace decant
