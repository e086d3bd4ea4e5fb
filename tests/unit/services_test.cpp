// The engine's small services: opening addresses safely, random numbers, the log.

#include <gtest/gtest.h>

#include <set>

#include "base/names.h"
#include "engine/engine.h"
#include "setup/game_setup.h"

namespace {

TEST(OpenAddress, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // Kept in a named string because the case table stores only a pointer to its characters. It
    // must outlive the loop.
    const std::string store = std::string(CITYBUS_STORE_SCHEME) + "://details?id=com.citybus.game";
    const Case cases[] = {
        {"https://store.citybus.example/store/apps/details?id=com.citybus.game", true},
        {"http://citybus.example/more-games", true},
        {store.c_str(), true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"", false},
        {"https://citybus.example/a b", false},
        {"https://citybus.example/\n--quiet", false},
    };
    SetUpGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new engine per case, so that the log and the recorder start out empty.
        platform::Engine engine;
        auto opener = std::make_unique<platform::RecordingOpener>();
        // Taken before the move, which hands the opener to the engine. It may be used only while
        // that engine lives.
        auto* recorded = opener.get();
        engine.SetOpener(std::move(opener));
        engine.OpenAddress(c.address);
        if (c.opened) {
            EXPECT_EQ(recorded->opened, std::vector<std::string>{c.address});
            EXPECT_TRUE(engine.log().Lines().empty());
        } else {
            EXPECT_TRUE(recorded->opened.empty());
            ASSERT_EQ(engine.log().Lines().size(), 1u);
            EXPECT_EQ(engine.log().Lines()[0], "Refused to open \"" + std::string(c.address) +
                                                   "\": only http, https and store addresses are opened");
        }
    }
}

TEST(RandomRange, StaysInItsHalfOpenRangeAndReachesBothEnds) {
    platform::Random random(7);
    std::set<int> seen;
    // 20000 draws over 100 values give about 200 per value, so missing one is very unlikely, and
    // the fixed seed makes each run the same.
    for (int i = 0; i < 20000; ++i) {
        const int r = random.Range(150, 250);
        ASSERT_GE(r, 150);
        ASSERT_LT(r, 250);
        seen.insert(r);
    }
    // From 150 to 249 there are 100 values, so each one was drawn, the lowest and highest
    // included.
    EXPECT_EQ(seen.size(), 100u);
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(-3, -2), -3);
}

TEST(RandomRange, TheSameSeedRepeatsTheSameDraws) {
    platform::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Single draws may coincide between two seeds, so one difference in 50 is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(GameLog, KeepsLinesAsWrittenAndCountsAcrossClears) {
    platform::Log log;
    log.Write("LevelNUm3");
    log.Write("");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"LevelNUm3", ""}));
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    log.Write("asd11''3");
    // Counts every line since the log was made, including the two cleared ones.
    EXPECT_EQ(log.Written(), 3u);
    // Takes the number since the start, so the third line is 2 although it is now the first in
    // Lines().
    EXPECT_EQ(log.LineAt(2), "asd11''3");
}

}  // namespace

namespace {

TEST(NearestName, SuggestsWhatWasProbablyMeant) {
    const std::vector<std::string> known = {"Text", "SoundSource", "Button", "Play", "Cash", "A"};
    // "A" is there for the case "Z": one changed letter would make them equal, but that is the
    // whole name, so nothing may be suggested.
    const struct {
        const char* name;
        const char* nearest;
    } cases[] = {
        {"SoundSorce", "SoundSource"}, {"Txt", "Text"}, {"text", "Text"}, {"Plya", "Play"}, {"Csah", "Cash"},
        {"Buton", "Button"},           {"Money", ""},   {"Z", ""},        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::NearestName(c.name, known), c.nearest);
    }
    // The hint begins with a space so that it can be appended directly to an error, and it is
    // empty when no name is near.
    EXPECT_EQ(platform::DidYouMean("Txt", known), " (did you mean \"Text\"?)");
    EXPECT_EQ(platform::DidYouMean("Money", known), "");
}

TEST(ScriptValues, StringsPrintSoTheyCanBePastedBack) {
    // Each inner quote and each backslash gains a backslash in front, and the whole is put in
    // quotes.
    EXPECT_EQ(platform::Value(std::string("say \"hi\" \\ bye")).ToText(), R"("say \"hi\" \\ bye")");
}

}  // namespace
