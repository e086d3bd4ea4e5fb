#pragma once
// Types a message into a text widget letter by letter: the widget is emptied, the first letter
// shows at once and each further one a frame plus `letterPause` later (see typewriter.h for what
// a letter is). No code calls it; the scenes' calls and signals do, naming the widget by path.

#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class AutoType : public platform::Component {
public:
    float letterPause = 0.2f;  // seconds after each letter's frame

    // Types messg into txt. A second call while one is typing empties txt again and types its
    // message too: the letters of both go on arriving, interleaved.
    void typeText(platform::Text& txt, std::string messg);
    // The same into the text widget of the object at path; none there is one error line.
    void typeText(const std::string& txt, std::string messg);

    static void Describe(platform::TypeBuilder<AutoType>& t);

private:
    std::string message;  // the message being typed, set by typeText
};
