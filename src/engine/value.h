#pragma once
// A loose value as scenario scripts and button bindings write it: a bool, a whole number, a
// number with a fraction, a string, a vector of numbers, or nothing.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

namespace platform {

class Value {
public:
    using Numbers = std::vector<double>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<long long>(i)) {}
    Value(long long i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Numbers n) : v_(std::move(n)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsInt() const { return std::holds_alternative<long long>(v_); }
    bool IsFloat() const { return std::holds_alternative<double>(v_); }
    bool IsNumber() const { return IsInt() || IsFloat(); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsNumbers() const { return std::holds_alternative<Numbers>(v_); }

    bool AsBool() const { return std::get<bool>(v_); }
    long long AsInt() const {
        return IsInt() ? std::get<long long>(v_) : static_cast<long long>(std::get<double>(v_));
    }
    double AsNumber() const {
        return IsInt() ? static_cast<double>(std::get<long long>(v_)) : std::get<double>(v_);
    }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const Numbers& AsNumbers() const { return std::get<Numbers>(v_); }

    // The value as a script would write it: true, 3, 0.5, "text", (1, 2, 3), none.
    std::string ToText() const;
    // The kind's name for error lines: "bool", "int", "float", "string", "vector", "none".
    const char* KindName() const;

    // Equal as a script means it: numbers within tolerance, anything else exactly.
    bool Matches(const Value& expected, double tolerance) const;

private:
    std::variant<std::monostate, bool, long long, double, std::string, Numbers> v_;
};

// Read a script word: true/false, an integer, a float, a "quoted string" (already unquoted by
// the caller when quoted is set), or a bare word taken as a string.
Value ParseValueWord(const std::string& word, bool quoted);

// What a number that is not finite (nan, inf) comes to when it is converted: scene data and scripts
// never mean one, but a value handed over by code may carry one on purpose (a fill amount takes nan
// as 0), and it converts to itself.
enum class NonFinite { kRefused, kKept };

// The one conversion of a value to a C++ number N (int, long long, float or double). A whole-number
// type takes only whole numbers, a floating type any number; either refuses a number outside its
// range. expected names the kind in the error: "expected an int, got 1.5", "expected an int from
// -2147483648 to 2147483647, got 4294967297", "expected a number from -3.402823e+38 to
// 3.402823e+38, got 1e+39" (also for nan and inf, unless kept).
template <typename N>
Result<N> NumberAs(const Value& v, std::string_view expected, NonFinite non_finite = NonFinite::kRefused);

// Numbers printed the way the game shows them: no trailing zeros, up to 7 significant digits.
std::string FormatNumber(double d);

}  // namespace platform
