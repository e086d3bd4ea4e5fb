/*
 * Parses JSON text in one forward pass, building nlohmann values directly. ReadQuickJson makes a
 * reader for a single call; Whole reads one value and insists that nothing but space follows it.
 * Value picks the reading method from the first character, and Record and List call Value again
 * for what they hold. All of them share one cursor, at_, and a false from any of them passes
 * straight up and ends the read, so neither the cursor nor a half-filled value needs restoring.
 */
#include "engine/quick_json.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

namespace {

using json = nlohmann::json;

// Reads one value after another by descent; every failure is a give-up, with no reason kept.
class QuickReader {
public:
    // Only pointers into the text are kept, so the text has to outlive the reader; the strings in
    // the result are copies.
    QuickReader(std::string_view text, std::size_t max_nesting)
        : at_(text.data()), end_(text.data() + text.size()), maxNesting_(max_nesting) {}

    std::optional<json> Whole() {
        json value;
        SkipSpace();
        if (!Value(value, 0)) return std::nullopt;
        SkipSpace();
        if (at_ != end_) return std::nullopt;  // more after the value
        return value;
    }

private:
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    // The cursor moves only on a match, so a caller can try one character and then another, as
    // Record does with '}' and ','.
    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    // The length is compared first so that the view never reaches past end_ when the text stops
    // inside a word, as in "tru".
    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Expects leading space to be skipped already. nesting counts the records and lists open
    // around this value: with a limit of 1, [1] is read but [[1]] is refused, and with 0 only
    // plain values are.
    bool Value(json& out, std::size_t nesting) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return Record(out, nesting + 1);
            case '[':
                return List(out, nesting + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                // Set before the word is checked; when Word fails, Whole drops the value, so the
                // early result is not seen.
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                // Any other first character lands here, and Number refuses whatever starts with
                // neither a minus nor a digit, such as a stray comma or the ']' after a trailing
                // one.
                return Number(out);
        }
    }

    bool Record(json& out, std::size_t nesting) {
        if (nesting > maxNesting_) return false;
        ++at_;
        out = json::object();
        json::object_t& record = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (Take('}')) return true;
        for (;;) {
            std::string key;
            // A key is required after each comma, so {"a":1,} fails here on the closing brace.
            if (!String(key)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            json value;
            if (!Value(value, nesting)) return false;
            record.insert_or_assign(std::move(key), std::move(value));  // the last of equal keys wins
            SkipSpace();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    bool List(json& out, std::size_t nesting) {
        if (nesting > maxNesting_) return false;
        ++at_;
        out = json::array();
        json::array_t& list = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (Take(']')) return true;
        for (;;) {
            // The element is added as null and filled in place, which saves a move. Nested lists
            // grow their own arrays, so the reference holds until Value returns.
            if (!Value(list.emplace_back(), nesting)) return false;
            SkipSpace();
            if (Take(']')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    // A string, its escapes undone; text that is not UTF-8 or holds a control character is refused.
    bool String(std::string& out) {
        if (!Take('"')) return false;
        for (;;) {
            // Plain ASCII is gathered as a run and appended at once; the loop stops only at a
            // quote, a backslash, a control character, a byte of 0x80 or more, or the end.
            const char* plain = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            out.append(plain, at_);
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else if (!Utf8(out)) {
                return false;
            }
        }
    }

    bool Escape(std::string& out) {
        ++at_;
        if (at_ == end_) return false;
        const char c = *at_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;  // the second half of a pair, alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // The size of the code decides the number of bytes, one to four, with six bits in each
        // byte after the first: 0x20AC becomes E2 82 AC.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Adds four hex digits of either case onto code, which the caller must start at zero; "00e9"
    // gives 0xE9.
    bool Hex4(std::uint32_t& code) {
        if (end_ - at_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // One character of two to four bytes, copied as it is if it is well formed UTF-8.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(*at_);
        int more;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // The narrower second-byte bounds shut out overlong forms after E0 and F0, surrogate
            // halves after ED, and codes above 0x10FFFF after F4.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The character takes more + 1 bytes, so having just more bytes left is too few.
        if (end_ - at_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto b = static_cast<unsigned char>(at_[i]);
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
        }
        out.append(at_, static_cast<std::size_t>(more + 1));
        at_ += more + 1;
        return true;
    }

    // A number as the careful reader keeps it: a whole number without a sign as unsigned, with one
    // as signed, anything with a fraction or an exponent as a double, rounded as strtod rounds.
    bool Number(json& out) {
        const char* start = at_;
        const bool negative = Take('-');
        const char* digits = at_;
        if (at_ == end_ || *at_ < '0' || *at_ > '9') return false;
        // A leading zero stands alone: in "01" the number ends after the 0, and the left-over 1
        // makes the caller give up.
        if (*at_ == '0')
            ++at_;
        else
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        const char* wholeEnd = at_;
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (!Digits()) return false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!Digits()) return false;
        }
        if (whole) {
            std::uint64_t magnitude = 0;
            const auto [end, error] = std::from_chars(digits, wholeEnd, magnitude);
            if (error != std::errc() || end != wholeEnd)
                return false;  // too large: left to the careful reader
            if (!negative) {
                out = magnitude;
                return true;
            }
            // The size of the lowest signed value, 9223372036854775808, is one more than the
            // highest, so it cannot be negated as a signed number and is given its result directly
            // below.
            constexpr std::uint64_t kMostNegative =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
            if (magnitude > kMostNegative) return false;
            out = magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
            return true;
        }
        double value = 0;
        // Starts from the sign, unlike the whole-number case, and must use up exactly the
        // characters scanned above.
        const auto [end, error] = std::from_chars(start, at_, value);
        if (error != std::errc() || end != at_) return false;  // out of range, even towards zero
        out = value;
        return true;
    }

    // Skips a run of digits and fails if there is none, which refuses "1." and "1e+".
    bool Digits() {
        const char* first = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ != first;
    }

    // Next character to read; it is compared with end_ before being followed, since the text need
    // not end in a zero byte.
    const char* at_;
    const char* end_;
    std::size_t maxNesting_;
};

}  // namespace

std::optional<json> ReadQuickJson(std::string_view text, std::size_t max_nesting) {
    return QuickReader(text, max_nesting).Whole();
}

}  // namespace platform
