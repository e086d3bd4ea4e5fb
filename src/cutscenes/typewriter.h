#pragma once
// The typewriter that AutoType and the ticket-sale cutscene share: a message appended to a text
// widget one letter at a time, each letter one frame and a pause after the one before.
//
// A letter is one UTF-16 code unit of the message, as the typed texts were written for. Text in
// this engine is UTF-8, so a character up to U+FFFF (one to three bytes) is one letter, and a
// character beyond it (four bytes; two code units in UTF-16) is two letters: its first two bytes,
// then its last two. Between the two steps the widget holds half a character, as a UTF-16 widget
// would hold the first half of the pair. A byte that begins no whole sequence is a letter alone.

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "ui/widgets.h"

// The letters of message, in order.
std::vector<std::string> TypewriterLetters(std::string_view message);

// The text widget of the object at path in the loaded scenes, for the scenes' calls that name it;
// a GameError when there is no such object or it carries no text widget.
platform::Text& TypewriterTarget(const platform::Engine& engine, const std::string& path);

// typeText of a typing component (owner, whose message and pause fields are given): message =
// messg, txt emptied, and the typing started on owner, its first letter shown at once.
void StartTyping(platform::Component& owner, std::string& message, const float& pause, platform::Text& txt,
                 std::string messg);

// The typing itself, a timed routine of the typing component: for each letter of message (taken
// when it is called), txt's text as it stands then followed by the letter, then one frame, then
// pause seconds as pause reads at that moment. Text that other code writes meanwhile stays, since
// each step appends to it. A widget that has left the scene ends the typing with one error line.
platform::Routine TypeText(platform::Text& txt, std::string message, const float& pause);
