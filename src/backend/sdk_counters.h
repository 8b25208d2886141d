#pragma once
// The SDK's stored counters the event log reports, read straight from their preference keys (the
// SDK's own accessors own these keys; this reads them only).
namespace decant::sdk_counters {

int ATKLevel();           // "ATK_Level", default 1
int DEFLevel();           // "DEF_Level", default 1
int CoinHavestLevel();    // "CoinHavestLevel", default 1
int CurrentCoinPlayer();  // "Current_Coin_Player", default 0
// "analy_pr_" + name, default 0.
int Counter(const char* name);
// The sum of the seven "spendMoney" counters.
int totalSpendMoney();

}  // namespace decant::sdk_counters
