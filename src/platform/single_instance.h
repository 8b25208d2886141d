#pragma once
// The one live instance of a scene controller, reached as T::Instance: set when it is made, cleared
// when that same one goes (a newer one stays). The derived class hands `this` in, so no cast runs
// on an object still under construction.
#include "platform/object.h"

namespace engine {

template <typename T, typename Base = Behaviour>
class SingleInstance : public Base {
  public:
    static inline T* Instance = nullptr;

  protected:
    explicit SingleInstance(T* self) : self_(self) { Instance = self; }
    ~SingleInstance() override {
        if (Instance == self_) Instance = nullptr;
    }

  private:
    T* self_;
};

}  // namespace engine
