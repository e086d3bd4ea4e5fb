#include "engine/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

Value ParseValueWord(const std::string& word, bool quoted) {
    if (quoted) return Value(word);
    if (word == "true") return Value(true);
    if (word == "false") return Value(false);
    if (word == "none") return Value();
    if (!word.empty()) {
        char* end = nullptr;
        const long long i = std::strtoll(word.c_str(), &end, 10);
        if (*end == '\0') return Value(i);
        const double d = std::strtod(word.c_str(), &end);
        if (*end == '\0') return Value(d);
    }
    return Value(word);
}

}  // namespace platform
