/*
 * Splits script text into numbered lines, and each line into words. ParseScript cuts at newlines
 * and hands each piece to ParseLine, which moves one position through it and passes quoted words
 * to ReadQuoted. Bad syntax does not throw: the first problem ends the line and is kept in its
 * error. Such a line has no words, so only the error tells it from a blank one.
 */
#include "scenario/script.h"

namespace scenario {

namespace {

bool IsSpace(char c) {
    // A carriage return counts as space, so text with CRLF line ends gives the same words.
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted word starting after its opening quote; returns the position after the closing
// quote, or sets error.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, std::string& out, std::string& error) {
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') return pos + 1;
        if (c == '\\') {
            // A backslash at the very end has nothing to escape and falls through to the unclosed
            // quote error.
            if (pos + 1 >= line.size()) break;
            const char next = line[pos + 1];
            if (next != '"' && next != '\\') {
                error = std::string("unknown escape \\") + next + " in quotes (only \\\" and \\\\ are known)";
                return pos;
            }
            out += next;
            pos += 2;
            continue;
        }
        out += c;
        ++pos;
    }
    error = "a quote is not closed";
    return pos;
}

}  // namespace

ScriptLine ParseLine(std::string_view line, int number) {
    ScriptLine result;
    result.number = number;
    std::size_t pos = 0;
    std::size_t end_of_text = 0;
    while (true) {
        while (pos < line.size() && IsSpace(line[pos])) ++pos;
        if (pos >= line.size()) break;
        // A comment: at the start of the line, or a '#' standing alone as a word.
        if (line[pos] == '#' && (result.words.empty() || pos + 1 == line.size() || IsSpace(line[pos + 1])))
            break;
        Word word;
        if (line[pos] == '"') {
            word.quoted = true;
            pos = ReadQuoted(line, pos + 1, word.text, result.error);
            if (!result.error.empty()) break;
            // pos is already past the closing quote, so `"a"b` is refused instead of becoming two
            // words.
            if (pos < line.size() && !IsSpace(line[pos])) {
                result.error = "a closing quote must be followed by a space";
                break;
            }
        } else {
            while (pos < line.size() && !IsSpace(line[pos])) {
                if (line[pos] == '"') {
                    result.error = "a quote inside a word; quote the whole word";
                    break;
                }
                word.text += line[pos++];
            }
            // The break above left only the inner loop; this one stops the line.
            if (!result.error.empty()) break;
        }
        result.words.push_back(std::move(word));
        // Marks the end of the last whole word, so `wait 2  # soon` echoes as `wait 2`.
        end_of_text = pos;
    }
    if (!result.error.empty()) {
        // A broken line keeps its full text for the echo, any comment included.
        result.words.clear();
        end_of_text = line.size();
    }
    std::size_t begin = 0;
    while (begin < end_of_text && IsSpace(line[begin])) ++begin;
    while (end_of_text > begin && IsSpace(line[end_of_text - 1])) --end_of_text;
    result.text = std::string(line.substr(begin, end_of_text - begin));
    return result;
}

std::vector<ScriptLine> ParseScript(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(ParseLine(text.substr(start, end - start), ++number));
        // A final newline adds no extra line: "a\n" gives one, "a\n\nb" three, and empty text
        // none.
        start = end + 1;
    }
    return lines;
}

}  // namespace scenario
