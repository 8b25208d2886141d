/*
 * Both accessors share one key, and a missing key reads as level 1.
 */
#include "backend/player_prefs_util.h"

#include "platform/prefs.h"

namespace decant {

int PlayerPrefsUtil::Level() {
    return engine::Prefs::GetInt("play_level", 1);
}

void PlayerPrefsUtil::Level(int value) {
    engine::Prefs::SetInt("play_level", value);
}

}  // namespace decant
