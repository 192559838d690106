#pragma once

#include <array>
#include <stdexcept>

namespace kesomaru {

// A fixed table indexed First..Last, so member n, slot nn and alarm nn read as
// they are numbered everywhere else (Members[1] is the cat, Alarms[5] the last alarm).
template <typename T, int First, int Last>
class Table {
public:
    static constexpr int first = First;
    static constexpr int last = Last;

    T& operator[](int n) { return items_.at(Index(n)); }
    const T& operator[](int n) const { return items_.at(Index(n)); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static size_t Index(int n) {
        if (n < First || n > Last) throw std::out_of_range("table index");
        return static_cast<size_t>(n - First);
    }
    std::array<T, Last - First + 1> items_{};
};

}  // namespace kesomaru
