#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

// A callable of no arguments, as std::function<void()>, that keeps a callable of up to
// kInlineSize bytes in its own storage. libstdc++'s std::function keeps only trivially
// copyable callables of 16 bytes inline, so a lambda holding a weak_ptr, or a weakly bound
// method (core::weakBind: a weak_ptr and a member pointer, 32 bytes), costs it a heap
// allocation every time one is made or copied; here making, moving and copying them
// allocates nothing. Larger callables go to the heap, as std::function does.
//
// Made from an empty std::function or a null function pointer, it is empty too. Calling an
// empty one throws std::bad_function_call.
class Callback {
  public:
    static constexpr std::size_t kInlineSize = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

    template <class F, class D = std::decay_t<F>,
              std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_v<D&>, int> = 0>
    Callback(F&& fn) {  // NOLINT(google-explicit-constructor): .onComplete = [weak] { ... }
        if constexpr (std::is_pointer_v<D>) {
            if (fn == nullptr) return;
        } else if constexpr (IsStdFunction<D>::value) {
            if (!fn) return;
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(fn));
        } else {
            ::new (static_cast<void*>(buffer_)) void*(new D(std::forward<F>(fn)));
        }
        ops_ = &Model<D>::kOps;
    }

    Callback(const Callback& other) {
        if (other.ops_ == nullptr) return;
        other.ops_->copy(other.buffer_, buffer_);
        ops_ = other.ops_;
    }
    Callback(Callback&& other) noexcept { takeFrom(other); }
    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            reset();
            takeFrom(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~Callback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return ops_ == nullptr; }

    void operator()() const {
        if (ops_ == nullptr) throw std::bad_function_call();
        ops_->invoke(buffer_);
    }

    // Ends the callable held (its captures are destroyed now).
    void reset() noexcept {
        if (ops_ == nullptr) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(buffer_);
    }

  private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class R, class... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineSize &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    struct Ops {
        void (*invoke)(void* storage);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` with nothing to destroy
        void (*destroy)(void* storage) noexcept;
    };

    template <class D>
    struct Model {
        static D& get(void* storage) {
            if constexpr (kFitsInline<D>)
                return *std::launder(static_cast<D*>(storage));
            else
                return *static_cast<D*>(*std::launder(static_cast<void**>(storage)));
        }
        static void invoke(void* storage) { static_cast<void>(std::invoke(get(storage))); }
        static void copy(const void* from, void* to) {
            const D& source = get(const_cast<void*>(from));
            if constexpr (kFitsInline<D>)
                ::new (to) D(source);
            else
                ::new (to) void*(new D(source));
        }
        static void move(void* from, void* to) noexcept {
            if constexpr (kFitsInline<D>) {
                ::new (to) D(std::move(get(from)));
                get(from).~D();
            } else {
                ::new (to) void*(*std::launder(static_cast<void**>(from)));
            }
        }
        static void destroy(void* storage) noexcept {
            if constexpr (kFitsInline<D>)
                get(storage).~D();
            else
                delete &get(storage);
        }
        static constexpr Ops kOps{invoke, copy, move, destroy};
    };

    void takeFrom(Callback& other) noexcept {
        if (other.ops_ == nullptr) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char buffer_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace tween
