#include "engine/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace platform {

std::string FormatNumber(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return buf;
}

std::string Value::ToText() const {
    if (IsNone()) return "none";
    if (IsBool()) return AsBool() ? "true" : "false";
    if (IsInt()) return std::to_string(std::get<long long>(v_));
    if (IsFloat()) return FormatNumber(std::get<double>(v_));
    if (IsString()) {
        // Written so that it can be pasted back into a script.
        std::string out = "\"";
        for (char ch : AsString()) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        return out + "\"";
    }
    std::string out = "(";
    const auto& n = AsNumbers();
    for (std::size_t i = 0; i < n.size(); ++i) out += (i ? ", " : "") + FormatNumber(n[i]);
    return out + ")";
}

const char* Value::KindName() const {
    if (IsNone()) return "none";
    if (IsBool()) return "bool";
    if (IsInt()) return "int";
    if (IsFloat()) return "float";
    if (IsString()) return "string";
    return "vector";
}

bool Value::Matches(const Value& expected, double tolerance) const {
    if (IsNumber() && expected.IsNumber()) return std::fabs(AsNumber() - expected.AsNumber()) <= tolerance;
    if (IsNumbers() && expected.IsNumbers()) {
        const auto &a = AsNumbers(), &b = expected.AsNumbers();
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;  // so a NaN fails too
        return true;
    }
    return v_ == expected.v_;
}

namespace {

template <typename N>
std::string Bound(N n) {
    if constexpr (std::is_integral_v<N>)
        return std::to_string(n);
    else
        return FormatNumber(static_cast<double>(n));
}

}  // namespace

template <typename N>
Result<N> NumberAs(const Value& v, std::string_view expected, NonFinite non_finite) {
    using Limits = std::numeric_limits<N>;
    const auto refuse = [&](bool with_range) {
        std::string what = "expected " + std::string(expected);
        if (with_range) what += " from " + Bound(Limits::lowest()) + " to " + Bound(Limits::max());
        return Result<N>::Fail(what + ", got " + v.ToText());
    };
    if (!v.IsNumber()) return refuse(false);
    // Written so that nan fails the range test too.
    const auto within = [](auto n) {
        using T = decltype(n);
        // A float is compared with the type's bounds as the nearest floats to them.
        if constexpr (std::is_floating_point_v<T>)
            return n >= static_cast<T>(Limits::lowest()) && n <= static_cast<T>(Limits::max());
        else
            return n >= Limits::lowest() && n <= Limits::max();
    };
    if constexpr (std::is_integral_v<N>) {
        // A fraction is the wrong kind; a float too large for the type is, above all, out of range.
        if (v.IsFloat()) return refuse(!within(v.AsNumber()));
        if (!within(v.AsInt())) return refuse(true);
        return static_cast<N>(v.AsInt());
    } else {
        const double d = v.AsNumber();
        if (!within(d) && !(non_finite == NonFinite::kKept && !std::isfinite(d))) return refuse(true);
        return static_cast<N>(d);
    }
}

template Result<int> NumberAs<int>(const Value&, std::string_view, NonFinite);
template Result<long long> NumberAs<long long>(const Value&, std::string_view, NonFinite);
template Result<float> NumberAs<float>(const Value&, std::string_view, NonFinite);
template Result<double> NumberAs<double>(const Value&, std::string_view, NonFinite);

Value ParseValueWord(const std::string& word, bool quoted) {
    if (quoted) return Value(word);
    if (word == "true") return Value(true);
    if (word == "false") return Value(false);
    if (word == "none") return Value();
    if (!word.empty()) {
        char* end = nullptr;
        errno = 0;
        const long long i = std::strtoll(word.c_str(), &end, 10);
        // A whole number beyond a long long reads as the float it is, not as the nearest long long.
        if (*end == '\0' && errno != ERANGE) return Value(i);
        const double d = std::strtod(word.c_str(), &end);
        if (*end == '\0') return Value(d);
    }
    return Value(word);
}

}  // namespace platform
