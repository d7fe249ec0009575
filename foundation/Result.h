// What a call gives back: its value, or the error that stood in its way.
// Each layer keeps its own error type (the log's LogError, a drawing's
// OutputError, a file's FileError, the words of a refusal); only this
// envelope is shared, so that every caller tests and reads a failure the
// same way and none can be ignored unseen.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace orvel {

// The value of a call that has nothing to give but may fail.
struct Done {};

// An error on its way into a Result, for the Results whose value and error
// are of one type: `return Fail(text);`.
template <typename E>
struct Failure {
    E Error;
};

template <typename E>
Failure<std::decay_t<E>> Fail(E&& error) {
    return {std::forward<E>(error)};
}

namespace ResultDetail {
// Stands in for the error's own constructor where the value has the error's type.
struct NoError {
    NoError() = delete;
};
}  // namespace ResultDetail

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    // An error converts by itself where it cannot be taken for a value.
    Result(std::conditional_t<std::is_same_v<T, E>, ResultDetail::NoError, E> error)
        : v_(std::in_place_index<1>, std::move(error)) {}
    template <typename F>
    Result(Failure<F> failure) : v_(std::in_place_index<1>, E(std::move(failure.Error))) {}

    bool HasValue() const { return v_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // Only when there is a value.
    T& operator*() & { return std::get<0>(v_); }
    const T& operator*() const& { return std::get<0>(v_); }
    T&& operator*() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    // Only when there is none.
    const E& Error() const { return std::get<1>(v_); }

private:
    std::variant<T, E> v_;
};

}  // namespace orvel
