// Small holders that let callbacks hand values back, and the list shuffle.
#pragma once

#include <random>
#include <utility>
#include <vector>

// A mutable box: a callback handed a Ref changes the caller's value.
template <class T>
class Ref {
public:
    explicit Ref(T initial) : backing(std::move(initial)) {}
    T& Value() { return backing; }
    const T& Value() const { return backing; }

    T backing;
};

// A one-value carrier for callback arguments.
template <class T>
class GenericClass {
public:
    GenericClass() = default;
    explicit GenericClass(T value) : data(std::move(value)) {}
    const T& GetT() const { return data; }
    void Configure(T value) { data = std::move(value); }

    T data{};
};

namespace extension {

// The one generator every shuffle draws from, seeded once from the system.
std::mt19937& ShuffleGenerator();

// Fisher-Yates: every permutation is equally likely.
template <class T>
void Shuffle(std::vector<T>& list) {
    for (size_t n = list.size(); n > 1; --n) {
        size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(ShuffleGenerator());
        std::swap(list[k], list[n - 1]);
    }
}

}  // namespace extension
