#pragma once

#include <cstddef>

namespace korvell {

// A service a window cannot work without, as a member of its services struct. It is made only
// from a reference (never from a pointer or null), and has no empty state, so a services struct
// that leaves it out does not compile, in every build type. Unlike a reference member it can be
// copied and assigned, so a window keeps its services struct by value and a test can replace one
// service in a copy.
template <typename T> class Required {
public:
    Required(T& service) noexcept : m_service(&service) {} // NOLINT(google-explicit-constructor)
    Required(T* service) = delete;                         // write the service, not its address
    Required(std::nullptr_t) = delete;

    T& operator*() const noexcept { return *m_service; }
    T* operator->() const noexcept { return m_service; }
    operator T&() const noexcept { return *m_service; } // NOLINT(google-explicit-constructor)

private:
    T* m_service;
};

} // namespace korvell
