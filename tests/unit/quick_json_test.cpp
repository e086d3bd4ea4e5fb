// The quick reader of JSON text builds what the careful reader builds, to the bit, or gives up and
// leaves the text to it.

#include "engine/quick_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene_text.h"

namespace {

using nlohmann::json;

// Equal in kind and, for numbers, in every bit: json's own == takes 1 and 1.0 as equal.
void ExpectSame(const json& quick, const json& careful, const std::string& where) {
    ASSERT_EQ(quick.type(), careful.type()) << where;
    if (quick.is_number_float()) {
        const double a = quick.get<double>(), b = careful.get<double>();
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << where << ": " << a << " against " << b;
    } else if (quick.is_object()) {
        ASSERT_EQ(quick.size(), careful.size()) << where;
        for (auto it = careful.begin(); it != careful.end(); ++it) {
            ASSERT_TRUE(quick.contains(it.key())) << where << "." << it.key();
            ExpectSame(quick.at(it.key()), it.value(), where + "." + it.key());
        }
    } else if (quick.is_array()) {
        ASSERT_EQ(quick.size(), careful.size()) << where;
        for (std::size_t i = 0; i < quick.size(); ++i)
            ExpectSame(quick[i], careful[i], where + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(quick, careful) << where;
    }
}

TEST(QuickJsonTest, ReadsWellFormedTextAsTheCarefulReaderDoes) {
    const std::vector<std::string> texts = {
        R"({"a": 1, "b": -1, "c": 0, "d": -0, "e": 1.0, "f": -0.0, "g": 1e2, "h": 2.5E-3})",
        R"([18446744073709551615, -9223372036854775808, 9223372036854775807, 0.1, 0.30000000000000004])",
        R"([3.141592653589793238462643383279, 1.7976931348623157e308, 2.2250738585072014e-308, 123456789012345678.9])",
        R"([1E+2, 1e-2, 5e-324, 4.9406564584124654e-324, 0.000001, 1e22, 1e23, 8.589973e9])",
        R"({"s": "plain", "e": "\"\\\/\b\f\n\r\t", "u": "\u00e9\u20ac\ud83d\ude00\u0041", "raw": "é€😀"})",
        R"({"k": 1, "k": 2, "": "empty key", "nested": {"list": [[], {}, [null, true, false]]}})",
        " \t\r\n [ 1 , 2 ] \n ",
        R"("just a string")",
        "42",
        "-7",
    };
    for (const std::string& text : texts) {
        const std::optional<json> quick = platform::ReadQuickJson(text, 200);
        ASSERT_TRUE(quick.has_value()) << text;
        ExpectSame(*quick, json::parse(text), text);
    }
}

TEST(QuickJsonTest, GivesUpOnWhatItIsNotSureOf) {
    const std::vector<std::string> texts = {
        "",  // nothing at all
        "{",
        R"({"a": 1,})",
        R"([1 2])",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "[1e400]",                 // out of range
        "[18446744073709551616]",  // too large for a whole number: the careful reader makes it a double
        "[-9223372036854775809]",
        R"(["tab	inside"])",
        R"(["\x"])",
        R"(["\ud83d"])",  // half a pair
        R"(["\ude00"])",
        "[\"\xC0\xAF\"]",          // an overlong form
        "[\"\xED\xA0\x80\"]",      // a surrogate written out
        "[\"\xF4\x90\x80\x80\"]",  // beyond the last code point
        "[\"\xE2\x82\"]",          // cut short
        "\xEF\xBB\xBF{}",          // a byte order mark
        "[nul]",
        "[true false]",
        "{} {}",
        "/* a comment */ {}",
        R"({"a" 1})",
        R"({1: 1})",
    };
    for (const std::string& text : texts)
        EXPECT_FALSE(platform::ReadQuickJson(text, 200).has_value()) << text;
}

TEST(QuickJsonTest, GivesUpBeyondItsNesting) {
    std::string deep;
    for (int i = 0; i < 3; ++i) deep += "[";
    for (int i = 0; i < 3; ++i) deep += "]";
    EXPECT_TRUE(platform::ReadQuickJson(deep, 3).has_value());
    EXPECT_FALSE(platform::ReadQuickJson(deep, 2).has_value());
    EXPECT_FALSE(platform::ReadQuickJson(R"({"a": {"b": {}}})", 2).has_value());
}

// Every scene and template the game ships reads the same both ways.
TEST(QuickJsonTest, ReadsEveryShippedFileAsTheCarefulReaderDoes) {
    int files = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(CITYBUS_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::optional<json> quick =
                platform::ReadQuickJson(text.str(), 2 * platform::kMaxObjectDepth);
            ASSERT_TRUE(quick.has_value()) << entry.path();
            ExpectSame(*quick, json::parse(text.str()), entry.path().filename().string());
            ++files;
        }
    EXPECT_GT(files, 0);
}

}  // namespace
