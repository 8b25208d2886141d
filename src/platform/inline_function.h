/*
 * Erases the type of a callable behind two members: a fixed buffer and a pointer to a static table
 * of operations. Emplace decides at compile time whether the buffer holds the callable itself or a
 * pointer to a heap copy, and picks the matching table; copying, moving, calling and destroying go
 * through that table and need not know which. A null ops_ means empty, with nothing in the buffer
 * to destroy.
 */
#pragma once
// A copyable callable like std::function that keeps callables of up to `Capacity` bytes in place:
// the completions that game code hands to tweens every pour (a lambda with a context of a few
// pointers and numbers) then cost no allocation. Larger ones go to the heap, as std::function would.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 128>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: as std::function
    // Excluding InlineFunction itself lets a copy of a non-const wrapper reach the copy
    // constructor instead of being nested inside a new one.
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit from any callable, as std::function
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      std::is_constructible_v<bool, const D&>) {
            if (!f) return;  // an empty std::function or a null pointer stays empty
        }
        Emplace<D>(std::forward<F>(f));
    }
    InlineFunction(const InlineFunction& o) {
        if (o.ops_) o.ops_->copy(buf_, o.buf_), ops_ = o.ops_;
    }
    InlineFunction(InlineFunction&& o) noexcept {
        // The table's move has already ended the life of the source's callable, so o.ops_ must
        // become null or o's destructor would destroy it again.
        if (o.ops_) o.ops_->move(buf_, o.buf_), ops_ = std::exchange(o.ops_, nullptr);
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            // The copy may throw, so it is made aside first; until it succeeds, *this keeps its
            // old callable.
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.ops_) o.ops_->move(buf_, o.buf_), ops_ = std::exchange(o.ops_, nullptr);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        // As with std::function, a const wrapper may run a mutable lambda and change its captured
        // state.
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src);  // leaves src destroyed
        void (*destroy)(void*);
    };
    // A throwing move would end the program inside the noexcept move operations, so such types go
    // to the heap, where a move only hands over the pointer. With the default Capacity a 128-byte
    // lambda can stay in place and a 136-byte one cannot.
    template <class D>
    static constexpr bool kInPlace =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D, class F>
    void Emplace(F&& f) {
        if constexpr (kInPlace<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            static constexpr Ops ops{
                [](void* p, Args&&... a) -> R {
                    return std::invoke(*static_cast<D*>(p), std::forward<Args>(a)...);
                },
                [](void* dst, const void* src) { ::new (dst) D(*static_cast<const D*>(src)); },
                [](void* dst, void* src) {
                    ::new (dst) D(std::move(*static_cast<D*>(src)));
                    static_cast<D*>(src)->~D();
                },
                [](void* p) { static_cast<D*>(p)->~D(); }};
            ops_ = &ops;
        } else {
            *static_cast<D**>(static_cast<void*>(buf_)) = new D(std::forward<F>(f));
            static constexpr Ops ops{
                [](void* p, Args&&... a) -> R {
                    return std::invoke(**static_cast<D**>(p), std::forward<Args>(a)...);
                },
                [](void* dst, const void* src) {
                    *static_cast<D**>(dst) = new D(**static_cast<D* const*>(src));
                },
                [](void* dst, void* src) { *static_cast<D**>(dst) = *static_cast<D**>(src); },
                [](void* p) { delete *static_cast<D**>(p); }};
            ops_ = &ops;
        }
    }
    void Reset() {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
