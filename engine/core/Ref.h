#pragma once

// Intrusive reference counting for everything that lives in a scene: nodes, actions,
// listeners. A parent holds its children through Ref<T>; game code keeps plain pointers
// to nodes it does not own (the scene tree owns them) and never counts by hand.

#include <cstddef>
#include <utility>

namespace engine {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() const { ++m_count; }
    void release() const {
        if (--m_count == 0)
            delete this;
    }

protected:
    virtual ~RefCounted() = default;

private:
    mutable int m_count = 0;
};

// Owning handle. Copying shares ownership; the object is deleted with its last handle.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_object(object) { acquire(); }
    Ref(const Ref& other) : m_object(other.m_object) { acquire(); }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U> Ref(const Ref<U>& other) : m_object(other.get()) { acquire(); }
    ~Ref() { drop(); }

    Ref& operator=(const Ref& other) {
        Ref(other).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        drop();
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    operator T*() const { return m_object; }

    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

private:
    void acquire() {
        if (m_object)
            m_object->retain();
    }
    void drop() {
        if (T* object = std::exchange(m_object, nullptr))
            object->release();
    }

    T* m_object = nullptr;
};

// Allocates a reference-counted object and hands out its first owning handle.
template <typename T, typename... Args> Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
