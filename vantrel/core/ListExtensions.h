#pragma once
/// @file
/// ListExtensions: small operations on lists offered to the game (a random element,
/// trimming, copying, joining into text).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/core/TextForm.h"
#include "vantrel/engine/base/Random.h"

namespace Vantrel::ListExtensions {

/// One element chosen by the engine's shared random generator; a one-element list returns
/// its element without drawing. Throws std::out_of_range("List is Empty") on an empty list.
/// (A list of bool hands out its element by value.)
template <class T, class A>
typename std::vector<T, A>::const_reference Random(const std::vector<T, A>& list) {
    if (list.empty())
        throw std::out_of_range("List is Empty");
    if (list.size() == 1)
        return list.front();
    const int count =
        static_cast<int>(std::min<std::size_t>(list.size(), static_cast<std::size_t>(INT32_MAX)));
    return list[static_cast<std::size_t>(Engine::Random::Range(0, count))];
}

/// Random(list), or the default T for an empty list (nothing drawn).
template <class T, class A>
T RandomOrDefault(const std::vector<T, A>& list) {
    if (list.empty())
        return T{};
    return Random(list);
}

/// Removes the last element; does nothing to an empty list.
template <class T, class A>
void RemoveLast(std::vector<T, A>& list) {
    if (!list.empty())
        list.pop_back();
}

/// Removes, in one pass, every element whose first occurrence lies after index. -1 leaves
/// the list alone; below -1 everything goes.
template <class T, class A>
void RemoveAfterAt(std::vector<T, A>& list, int index) {
    if (index == -1)
        return;
    const auto firstIndexOf = [&](const T& value) {
        return static_cast<long long>(std::find(list.begin(), list.end(), value) - list.begin());
    };
    std::vector<bool> drop(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        drop[i] = firstIndexOf(list[i]) > index;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (drop[i])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

/// A new list with the sequence's elements in order (the elements are copied as values:
/// pointers stay pointers to the same objects).
template <class Range>
auto Clone(const Range& sequence) {
    using T = std::decay_t<decltype(*std::begin(sequence))>;
    return std::vector<T>(std::begin(sequence), std::end(sequence));
}

/// Each element's text followed by ", " (the last one too): 1, 2, 3 gives "1, 2, 3, ".
template <class T, class A>
std::string JoinToString(const std::vector<T, A>& list) {
    std::string text;
    for (const T& element : list) {
        text += TextForm(element);
        text += ", ";
    }
    return text;
}

}  // namespace Vantrel::ListExtensions
