#pragma once
// The SDK's preference accessor: one property per stored value, read with its default when the
// key is missing and written straight back. It carries the keys of a family of games; this one
// reads a few of them and the remote configuration writes others.
#include <string>

#include "platform/prefs.h"

namespace decant {

#define DECANT_PREF_INT(name, key, def)         \
    static int name() {                         \
        return engine::Prefs::GetInt(key, def); \
    }                                           \
    static void name(int value) {               \
        engine::Prefs::SetInt(key, value);      \
    }
#define DECANT_PREF_FLOAT(name, key, def)         \
    static float name() {                         \
        return engine::Prefs::GetFloat(key, def); \
    }                                             \
    static void name(float value) {               \
        engine::Prefs::SetFloat(key, value);      \
    }
#define DECANT_PREF_STRING(name, key, def)         \
    static std::string name() {                    \
        return engine::Prefs::GetString(key, def); \
    }                                              \
    static void name(const std::string& value) {   \
        engine::Prefs::SetString(key, value);      \
    }

class PlayerPrefsUtil {
  public:
    // Made on first use; lives for the run.
    static PlayerPrefsUtil& Instance() {
        static PlayerPrefsUtil instance;
        return instance;
    }

    // Read by this game (nothing writes "play_level", so it reads 1).
    DECANT_PREF_INT(Level, "play_level", 1)
    DECANT_PREF_INT(ATKLevel, "ATK_Level", 1)
    DECANT_PREF_INT(DEFLevel, "DEF_Level", 1)
    DECANT_PREF_INT(CoinHavestLevel, "CoinHavestLevel", 1)
    DECANT_PREF_INT(CurrentCoinPlayer, "Current_Coin_Player", 0)
    // Written by the remote configuration.
    DECANT_PREF_INT(PerGetKeyAndGift, "PerGetKeyAndGift", 30)
    DECANT_PREF_INT(PerGetOnlyKeyOrGift, "PerGetOnlyKeyOrGift", 10)
    DECANT_PREF_INT(IsMoveFollowATouch, "IsMoveFollowATouch", 0)
    DECANT_PREF_FLOAT(maxMoveWhen1, "maxMoveWhen1", 0.8f)
    DECANT_PREF_INT(TypeBattleFight, "cf_TypeBattleFight", 1)
    DECANT_PREF_INT(IsUpInfoAlly, "cf_IsUpInfoAlly", 1)
    DECANT_PREF_INT(isShowBtnCloseRatePn, "isShowBtnCloseRatePn", 1)
    DECANT_PREF_INT(levelShowRating1, "levelShowRating1", 2)
    DECANT_PREF_INT(levelShowRating2, "levelShowRating2", 10)
    DECANT_PREF_INT(minVelocityHoz, "cf_minVelocityHoz", 10)
    DECANT_PREF_INT(maxVelocityHoz, "cf_maxVelocityHoz", 16)
    DECANT_PREF_INT(sensitivity, "cf_sensitivity", 45)
    // The family's other keys, unused here.
    DECANT_PREF_STRING(DefaultName, "default_name", "")
    DECANT_PREF_INT(GetGift, "GetGift", 0)
    DECANT_PREF_INT(memGunBoss, "memBossGun", -1)
    DECANT_PREF_INT(Count4Hard3, "Count4Hard3", 0)
    DECANT_PREF_INT(CountForHasTurnRun, "CountForHasTurnRun", 0)
    DECANT_PREF_INT(Count4Hard4, "Count4Hard4", 0)
    DECANT_PREF_INT(countKeyGift, "countKeyGift", 0)
    DECANT_PREF_INT(enemyLvPower, "enemyLvPower", 1)
    DECANT_PREF_INT(enemyLvPowerDeltaic, "enemyLvPowerDeltaic", 0)
    DECANT_PREF_INT(currentMemBossGun, "currentMemBossGun", 1)
    DECANT_PREF_INT(enemyLvArmor, "enemyLvArmor", 1)
    DECANT_PREF_INT(enemyLvArmorDeltaic, "enemyLvArmorDeltaic", 0)
    DECANT_PREF_INT(IsSecondPlay, "play_second", 0)
    DECANT_PREF_INT(FirstPlayBonusLevel, "first_play_bonus_level", 0)
    DECANT_PREF_INT(OpenFightAfterGame, "open_fight_after_game", 0)
    DECANT_PREF_INT(FirstTimeOpenBuilding, "first_open_building", -1)
    DECANT_PREF_INT(memIdxbonusMap, "play_level_bonus", -2)
    DECANT_PREF_INT(NormalLevelBonusCount, "normal_level_bonus_count", 0)
    DECANT_PREF_STRING(DataBuildingPlayer, "data_building_player", "")
    DECANT_PREF_STRING(MemMapgen, "mem_map_genlv", "")
    DECANT_PREF_INT(memTypeBoss, "boss_type", 0)
    DECANT_PREF_INT(memCastleCurr, "mem_CastleCurlv", -1)
    DECANT_PREF_STRING(memdataenemy, "mem_data_enemylv", "")
    DECANT_PREF_INT(CurrentDiamond, "current_diamond", 0)
    DECANT_PREF_INT(CurrentKeyPlayer, "CurrentKeyPlayer", 0)
    DECANT_PREF_INT(CurrentChanceAttack, "CurrentChanceAttack", 0)
    DECANT_PREF_INT(CurrentWorld, "current_world", 1)
    DECANT_PREF_STRING(PlayerName, "player_name", "")
    DECANT_PREF_STRING(CurrentWeaponItem, "current_weapon_item", "AK47Classic")
    DECANT_PREF_INT(ProcessGiftBonus, "ProcessGiftBonus", 0)
    DECANT_PREF_STRING(ItemOwned, "ItemOwned", "")
    DECANT_PREF_STRING(WeaponOwned, "WeaponOwned", "")
    DECANT_PREF_STRING(CurrentItemOutfit, "CurrentItemOutfit", "")
    DECANT_PREF_STRING(CurrentBonusGift, "CurrentBonusGift", "backpack1")
    DECANT_PREF_INT(MusicSetting, "MusicSetting", 0)
    DECANT_PREF_INT(isShowRate, "is_show_rate", 0)
    DECANT_PREF_INT(OpenAppCount, "open_app_count", 0)

  private:
    PlayerPrefsUtil() = default;
};

#undef DECANT_PREF_INT
#undef DECANT_PREF_FLOAT
#undef DECANT_PREF_STRING

}  // namespace decant
