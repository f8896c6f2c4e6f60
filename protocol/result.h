#pragma once

#include <string>
#include <utility>
#include <variant>

namespace protocol {

// Why a value was refused before anything reached the line.
enum class RefusalKind {
    BadAddress,   // not a bus address 0-31
    OutOfRange,   // a number outside its field's range
    BadCharacter, // a character the field cannot hold
    BadLength,    // a text of the wrong length for its field
};

struct Refusal {
    RefusalKind kind;
    std::string message; // one sentence for the operator or a log, naming the field and value
};

// Either a value or the refusal that stopped it. A refused frame is never sent: senders test
// ok() and hand the refusal to their caller instead of writing anything.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Refusal refusal) : state_(std::in_place_index<1>, std::move(refusal)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Reading the value of a refused result throws std::bad_variant_access.
    const T& value() const { return std::get<0>(state_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const Refusal& refusal() const { return std::get<1>(state_); }

private:
    std::variant<T, Refusal> state_;
};

} // namespace protocol
