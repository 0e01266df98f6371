// A vector that keeps its first N elements inside itself, for the short lists
// of the action hot path (a target's running actions):
// stepping them then reads no separate heap block. Only what those lists need.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class T, std::size_t N> class SmallVector {
public:
    SmallVector() = default;
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    SmallVector(SmallVector&& o) noexcept { *this = std::move(o); }
    SmallVector& operator=(SmallVector&& o) noexcept {
        if (this == &o) return *this;
        clear();
        _heap = std::move(o._heap);
        for (std::size_t i = 0; i < N; ++i)
            _inline[i] = std::move(o._inline[i]);
        _size = std::exchange(o._size, 0);
        _spilled = std::exchange(o._spilled, false);
        o._heap.clear();
        return *this;
    }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* data() { return _spilled ? _heap.data() : _inline.data(); }
    const T* data() const { return _spilled ? _heap.data() : _inline.data(); }
    T* begin() { return data(); }
    T* end() { return data() + _size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }

    void push_back(T value) {
        if (!_spilled && _size < N) {
            _inline[_size++] = std::move(value);
            return;
        }
        if (!_spilled) { // from now on every element lives on the heap, until the list is empty
            _heap.reserve(N * 2);
            for (std::size_t i = 0; i < _size; ++i)
                _heap.push_back(std::exchange(
                    _inline [i], T {}));
            _spilled = true;
        }
        _heap.push_back(std::move(value));
        ++_size;
    }

    void erase(T* at) {
        if (_spilled) {
            _heap.erase(_heap.begin() + (at - _heap.data()));
            _spilled = !_heap.empty();
        } else {
            std::move(at + 1, _inline.data() + _size, at);
            _inline[_size - 1] = T{};
        }
        --_size;
    }

    void clear() {
        for (std::size_t i = 0; i < N; ++i)
            _inline[i] = T{};
        _heap.clear();
        _size = 0;
        _spilled = false;
    }

private:
    // The count and the flag first, then the inline elements: a short list reads one cache line.
    std::uint32_t _size = 0;
    bool _spilled = false;
    std::array<T, N> _inline {};
    std::vector<T> _heap;
};

} // namespace eng
