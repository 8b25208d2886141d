#pragma once
// A signal: a lower component tells whoever the scene connected, without knowing who that is.
// Slots run in the order they were connected. A slot may connect or disconnect any slot (also
// itself) while the signal is emitting: a slot disconnected meanwhile is not called, one connected
// meanwhile first runs on the next emit. Single-threaded, like the scene that wires it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;
    // 0 is never a handle, so a default handle disconnects nothing.
    using Handle = std::uint64_t;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Handle connect(Slot slot) {
        if (!slot) return 0;
        const Handle h = ++next_;
        slots_.push_back(std::make_shared<Entry>(Entry{h, std::move(slot), true}));
        return h;
    }

    // True when the handle named a connected slot.
    bool disconnect(Handle h) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->handle != h) continue;
            (*it)->live = false;
            slots_.erase(it);
            return true;
        }
        return false;
    }

    void disconnectAll() {
        for (auto& e : slots_) e->live = false;
        slots_.clear();
    }

    bool empty() const { return slots_.empty(); }
    size_t size() const { return slots_.size(); }

    // Arguments are passed as lvalues to every slot, so a slot cannot move them away from the next.
    void emit(const Args&... args) const {
        // A copy of the list keeps the entries alive and the iteration valid when a slot changes it.
        const auto snapshot = slots_;
        for (const auto& e : snapshot)
            if (e->live) e->slot(args...);
    }
    void operator()(const Args&... args) const { emit(args...); }

  private:
    struct Entry {
        Handle handle;
        Slot slot;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> slots_;
    Handle next_ = 0;
};

// Disconnects on destruction: a scene object that connected a slot owns one of these, so the slot
// goes with it and never runs against a destroyed receiver.
template <typename... Args>
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Signal<Args...>& signal, typename Signal<Args...>::Slot slot)
        : signal_(&signal), handle_(signal.connect(std::move(slot))) {}
    ~ScopedConnection() { reset(); }
    ScopedConnection(ScopedConnection&& o) noexcept
        : signal_(std::exchange(o.signal_, nullptr)), handle_(std::exchange(o.handle_, 0)) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            reset();
            signal_ = std::exchange(o.signal_, nullptr);
            handle_ = std::exchange(o.handle_, 0);
        }
        return *this;
    }
    void reset() {
        if (signal_) signal_->disconnect(handle_);
        signal_ = nullptr;
        handle_ = 0;
    }

  private:
    Signal<Args...>* signal_ = nullptr;
    typename Signal<Args...>::Handle handle_ = 0;
};

}  // namespace engine
