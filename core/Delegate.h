#pragma once

// A delegate is an object pointer paired with one of its member functions.
// Two delegates are equal when both parts are equal, which is what lets
// handler lists refuse duplicates and remove a handler by value.
//
//     auto d = NRV::Delegate<void(int)>::Bind<&Widget::OnValue>(&widget);
//     d(3);                        // widget.OnValue(3)
//
// A delegate does not own its object: whoever adds it to a list removes it
// again before the object dies. The empty delegate is false and calling it
// is a programming error.

#include <utility>

namespace NRV {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        Delegate d;
        d.object_ = const_cast<void*>(static_cast<const void*>(object));
        d.stub_ = [](void* o, Args... args) -> R {
            return (static_cast<T*>(o)->*Method)(std::forward<Args>(args)...);
        };
        return d;
    }

    // Binds a free function; the object part stays null.
    template <R (*Function)(Args...)>
    static Delegate BindFunction() {
        Delegate d;
        d.stub_ = [](void*, Args... args) -> R { return Function(std::forward<Args>(args)...); };
        return d;
    }

    explicit operator bool() const { return stub_ != nullptr; }
    bool operator==(const Delegate& other) const = default;

    R operator()(Args... args) const { return stub_(object_, std::forward<Args>(args)...); }

    void* Object() const { return object_; }

private:
    using Stub = R (*)(void*, Args...);
    void* object_ = nullptr;
    Stub stub_ = nullptr;
};

} // namespace NRV
