#pragma once
// A scenario script read into lines of words. One command per line; `#` at the start of a line,
// or standing alone as a word, starts a comment; "double quotes" hold spaces, and a backslash
// inside them escapes a quote or a backslash. `#Tag` in the middle of a line is a word (a tag path), not a
// comment.

#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Word {
    std::string text;
    bool quoted = false;
};

struct ScriptLine {
    int number = 0;           // 1-based line of the file
    std::string text;         // the line without its comment, trimmed, for echoing
    std::vector<Word> words;  // empty for blank and comment lines
    std::string error;        // why the line could not be read, or empty
};

// Read one line of a script.
ScriptLine ParseLine(std::string_view line, int number);
// Read a whole script; every line is kept, so each command knows its line number.
std::vector<ScriptLine> ParseScript(std::string_view text);

}  // namespace scenario
