#include "cutscenes/typewriter.h"

#include "base/error.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The length of the whole sequence at the start of rest, or 1 when it is cut short or broken.
std::size_t WholeSequence(std::string_view rest) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(rest[0]));
    if (length > rest.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(rest[i]))) return 1;
    return length;
}

constexpr std::size_t kPairLength = 4;  // the bytes of a character that UTF-16 writes as a pair

}  // namespace

std::vector<std::string> TypewriterLetters(std::string_view message) {
    std::vector<std::string> letters;
    while (!message.empty()) {
        const std::size_t length = WholeSequence(message);
        if (length == kPairLength) {
            letters.emplace_back(message.substr(0, 2));
            letters.emplace_back(message.substr(2, 2));
        } else {
            letters.emplace_back(message.substr(0, length));
        }
        message.remove_prefix(length);
    }
    return letters;
}

platform::Text& TypewriterTarget(const platform::Engine& engine, const std::string& path) {
    platform::SceneObject* object = engine.Find(path);
    if (!object) throw platform::GameError("no object at " + path + " to type into");
    auto* text = object->Get<platform::Text>();
    if (!text) throw platform::GameError(path + " has no Text to type into");
    return *text;
}

void StartTyping(platform::Component& owner, std::string& message, const float& pause, platform::Text& txt,
                 std::string messg) {
    message = std::move(messg);
    txt.text.clear();
    owner.StartRoutine(TypeText(txt, message, pause));
}

platform::Routine TypeText(platform::Text& txt, std::string message, const float& pause) {
    const platform::ComponentRef<platform::Text> target(txt.Self<platform::Text>(),
                                                        "the text widget being typed into");
    for (const std::string& letter : TypewriterLetters(message)) {
        target->text += letter;
        co_await platform::NextFrame{};
        co_await platform::Wait(pause);
    }
}
