#pragma once
// The outcome of loading or parsing: a value, or an error text that names the file, the object
// path and the field. The caller decides what a failure means (the scene does not load, the store
// file is kept aside, the scenario line fails).

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// A result with no value: success, or an error text.
class Status {
public:
    Status() = default;
    static Status Fail(std::string error) {
        Status s;
        s.error_ = std::move(error);
        return s;
    }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    // The same failure with where it happened in front ("[2]: " + error); success stays success.
    Status Prefixed(std::string_view where) const {
        return ok() ? Status() : Fail(std::string(where) + error_);
    }

    // Compared and printed as its error text, "" on success, so a check can name the error it
    // expects: EXPECT_EQ(field.Write(...), "expected a number, got \"fast\"").
    friend bool operator==(const Status& s, std::string_view error) { return s.error_ == error; }
    friend std::ostream& operator<<(std::ostream& out, const Status& s) {
        return out << (s.ok() ? "ok" : "\"" + s.error_ + "\"");
    }

private:
    std::string error_;
};

template <typename T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    static Result Fail(std::string error) { return Result(Error{std::move(error)}); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    const std::string& error() const { return std::get<1>(v_).text; }
    // Success, or the same error without the value.
    Status status() const { return ok() ? Status() : Status::Fail(error()); }

private:
    struct Error {
        std::string text;
    };
    explicit Result(Error e) : v_(std::in_place_index<1>, std::move(e)) {}
    std::variant<T, Error> v_;
};

}  // namespace platform
