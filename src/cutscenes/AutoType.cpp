/*
 * Both overloads end in StartTyping, which works on this component's own message and letterPause;
 * the path overload first finds its widget through TypewriterTarget.
 */
#include "cutscenes/AutoType.h"

#include "cutscenes/typewriter.h"
#include "engine/engine.h"

void AutoType::Describe(platform::TypeBuilder<AutoType>& t) {
    // The cast picks the overload that takes a path.
    t.Field("letterPause", &AutoType::letterPause)
        .Field("message", &AutoType::message)
        .Operation("typeText",
                   static_cast<void (AutoType::*)(const std::string&, std::string)>(&AutoType::typeText));
}

void AutoType::typeText(platform::Text& txt, std::string messg) {
    StartTyping(*this, message, letterPause, txt, std::move(messg));
}

void AutoType::typeText(const std::string& txt, std::string messg) {
    typeText(TypewriterTarget(engine(), txt), std::move(messg));
}
