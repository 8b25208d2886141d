/*
 * Draws a shop cell from the saved state of its item, where 0 is locked, 2 is in use and other
 * values are owned. Nothing is cached, so a cell shows a changed save only after Refresh runs
 * again.
 */
#include "progress/pack.h"

#include <string>

#include "save/prefs_utils.h"

namespace decant {

void Pack::Refresh() {
    const std::string key = isDeco ? PrefsUtils::DecoKey(id) : PrefsUtils::TubeKey(id);
    const int v = isDeco ? PrefsUtils::DecoState(id) : PrefsUtils::TubeState(id);
    std::string frame;
    if (v != 0) {
        if (tubeSprite) {
            tubeSprite->sprite = key;
            tubeSprite->enabled(true);
        }
        if (iconQ) iconQ->gameObject().SetActive(false);
        frame = v == 2 ? "store_selected_skin" : "store_unlocked_skin";
    } else {
        if (tubeSprite) {
            tubeSprite->sprite.clear();
            tubeSprite->enabled(false);
        }
        if (iconQ) iconQ->gameObject().SetActive(true);
        frame = "store_locked_skin";
    }
    // The frame is the cell's own picture and its button's normal face.
    if (auto* button = GetComponent<engine::Button>()) {
        button->sprite = frame;
        button->normalSprite = frame;
    } else if (auto* image = GetComponent<engine::Image>()) {
        image->sprite = frame;
    }
}

// The kind is set first because Refresh picks both the key and the state by it.
void Pack::Init(bool deco) {
    isDeco = deco;
    Refresh();
}

}  // namespace decant
