#pragma once
// The bot's visits to the room, as a person would spend coins: between levels, when the item the
// option grid would pick is affordable, it goes back to the room, opens decorate mode, buys and
// places the item (again while the next one is affordable), closes the preview and returns; a gift
// offer on screen is claimed whenever it shows. Everything is done by pressing buttons, and a
// press is made again until the screen it leads to shows (an ad card may take it).
#include <memory>

#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

class BotRoom {
  public:
    enum class Result {
        Running,   // the visit takes this frame
        Enter,     // done: enter the play mode again
        Reloaded,  // a gift was claimed and play came back with its level loaded
    };

    BotRoom(engine::Scene& scene, GameSceneRefs& refs);
    ~BotRoom();

    // Between levels, with the board loaded: is a visit worth it?
    bool Wanted() const;
    void Start();
    // True while a visit or a gift claim runs, or a gift offer shows.
    bool Busy() const;
    Result Step();
    // Lets go of a press still held from the last frame. The autoplay calls it before anything
    // else acts (the ad bot above all), so no two parts of the bot hold the one pointer.
    void ReleasePointer();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
