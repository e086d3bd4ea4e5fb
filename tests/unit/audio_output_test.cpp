// The sound output on a machine without sound: it falls back to the silent driver and plays a
// gameplay scene's frames on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/sound_output.h"
#include "gameplay_fixture.h"

namespace {

class SoundOutputTest : public GameplayRun {};

TEST_F(SoundOutputTest, WithoutAWorkingDriverItFallsBackToTheSilentOne) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        audio::SoundOutput output;
        const platform::Status opened = output.Open();
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_TRUE(output.open());
        EXPECT_EQ(std::string(output.driver()), "dummy");

        LoadGameplay(1, 0);
        for (int frame = 0; frame < 30; ++frame) {
            engine().RunFrame();
            output.Update(engine(), engine().frameDuration());
        }
        EXPECT_TRUE(output.Open().ok());  // already open
    }
    if (old)
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
