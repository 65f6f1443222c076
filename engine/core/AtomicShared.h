// std::atomic<std::shared_ptr<T>> where the standard library has it. The browser build's libc++
// 13 does not, and that build runs no threads, so a plain shared pointer with the same load and
// store serves there.
#pragma once

#include <atomic>
#include <memory>

namespace qf {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000 && defined(__EMSCRIPTEN__)
template <class T>
class AtomicShared {
public:
    AtomicShared() = default;
    AtomicShared(std::shared_ptr<T> value) : value(std::move(value)) {}
    std::shared_ptr<T> load() const { return value; }
    void store(std::shared_ptr<T> next) { value = std::move(next); }

private:
    std::shared_ptr<T> value;
};
#else
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T> >;
#endif

}  // namespace qf
