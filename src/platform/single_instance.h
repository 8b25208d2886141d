#pragma once
// The one live instance of a scene controller, reached as T::Instance: set when it is made, cleared
// when that same one goes. The derived class hands `this` in, so no cast runs on an object still
// under construction.
//
// Two rules for a newer copy: Keep::Newest (the default) gives it the place; Keep::First leaves the
// place to the live one (a controller that survives scene changes), and the newer one's Awake sees
// TakeInstance() false and destroys its own object.
#include "platform/object.h"

namespace engine {

enum class Keep { Newest, First };

template <typename T, typename Base = Behaviour>
class SingleInstance : public Base {
  public:
    static inline T* Instance = nullptr;

  protected:
    explicit SingleInstance(T* self, Keep keep = Keep::Newest) : self_(self) {
        if (keep == Keep::Newest || !Instance) Instance = self;
    }
    ~SingleInstance() override {
        if (Instance == self_) Instance = nullptr;
    }

    // True when this one holds the place, taking it first when it is free (the one kept went).
    bool TakeInstance() {
        if (!Instance) Instance = self_;
        return Instance == self_;
    }

  private:
    T* self_;
};

}  // namespace engine
