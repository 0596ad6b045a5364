#pragma once
// Owned<T, Owner>: a field that every class may read and only `Owner` may write.
//
// Components show their state in fields named the way the game's design names them
// (`CarController.MaxSpeed`, `b_btn_Left` ...). Where such a field is the result of the
// component's own rules (a top speed worked out from its modifiers, a button held by a verb),
// an assignment from outside would bypass the rules. Owned keeps the field's name and its plain
// reads (`car.MaxSpeed * 2.0f`, `if (car.b_Pause)`) and makes any assignment outside `Owner` a
// compile error, so the owner's verbs are the only way in.
//
// Reads convert to `const T&`. Function templates do not see that conversion (`std::min`, glm's
// vector operators, gtest's EXPECT_EQ printing): use `get()` there.
#include <type_traits>

namespace platform {

template <class T, class Owner>
class Owned {
 public:
  constexpr Owned() = default;
  // The default member initialiser: `Owned<float, Car> MaxSpeed = 3.0f;`.
  constexpr Owned(const T& v) : value_(v) {}
  // A copy reads the value; it is as unassignable as the field it came from.
  constexpr Owned(const Owned&) = default;

  constexpr operator const T&() const { return value_; }
  constexpr const T& get() const { return value_; }
  constexpr const T* operator->() const { return &value_; }

  // Comparisons read the value (`car.effect == tpl`, `EXPECT_EQ(car.playerNumber, 1)`).
  template <class U>
    requires(!std::is_same_v<U, Owned>) && requires(const T& a, const U& b) { a == b; }
  friend constexpr bool operator==(const Owned& a, const U& b) {
    return a.value_ == b;
  }

 private:
  friend Owner;
  constexpr Owned& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  Owned& operator=(const Owned&) = delete;

  T value_{};
};

}  // namespace platform
