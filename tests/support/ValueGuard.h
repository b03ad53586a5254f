#pragma once

#include <utility>

// Gives a process-wide variable (a global reference, a setting) a value for
// as long as the guard lives, then puts back the value it had before,
// whether or not the test's checks passed.
template <class T>
class ValueGuard {
  public:
    ValueGuard(T& variable, T value) : variable_(variable), previous_(variable) {
        variable_ = std::move(value);
    }
    ~ValueGuard() { variable_ = std::move(previous_); }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

  private:
    T& variable_;
    T previous_;
};
