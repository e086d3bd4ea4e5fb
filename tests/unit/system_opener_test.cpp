// The desktop opener: Open starts the opener program and returns while it is still running, the
// program is waited for off the main thread so no zombie is left, a program that cannot be
// started is one line on standard error, and a refused address never reaches the program.

#include "services/system_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "setup/game_setup.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAddress = "https://store.citybus.example/store/apps/details?id=com.citybus.game";

// A scratch directory with an opener script that waits for a go-ahead file before it writes its
// argument to "out". Told to go only once Open has returned, it can finish in time only if Open did
// not wait for it; left waiting it gives up after 30 s and writes that instead.
class SystemOpenerTest : public ::testing::Test {
protected:
    SystemOpenerTest() {
        fs::create_directories(dir_);
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "i=0\n"
                                  "while [ ! -e '"
                               << go_.string()
                               << "' ] && [ $i -lt 600 ]; do\n"
                                  "  sleep 0.05; i=$((i+1))\n"
                                  "done\n"
                                  "if [ -e '"
                               << go_.string()
                               << "' ]; then echo \"$1\"; else echo never told to go; fi"
                                  " > '"
                               << dir_.string()
                               << "/out.part'\n"
                                  "mv '"
                               << dir_.string() << "/out.part' '" << out_.string() << "'\n";
        fs::permissions(script_, fs::perms::owner_all);
    }
    ~SystemOpenerTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Go() const { std::ofstream(go_) << "go\n"; }

    // What the script wrote, once it has (within 60 s).
    std::string Out() const {
        for (int i = 0; i < 1200 && !fs::exists(out_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(out_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Whether a child of this process, running or ended, is still waiting to be reaped; looked at
    // without reaping it. Waits up to 10 s for it to go.
    static bool ChildLeft() {
        for (int i = 0; i < 200; ++i) {
            siginfo_t info{};
            if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    const fs::path dir_ = fs::temp_directory_path() / ("citybus-opener-test-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(std::random_device{}()));
    const fs::path script_ = dir_ / "opener";
    const fs::path go_ = dir_ / "go";
    const fs::path out_ = dir_ / "out";
};

TEST_F(SystemOpenerTest, OpenReturnsWhileTheProgramRunsAndTheProgramIsReaped) {
    auto opener = platform::MakeSystemOpener(script_.string());
    opener->Open(kAddress);
    // The opener may go while its program still runs; the program is reaped all the same.
    opener.reset();
    Go();
    EXPECT_EQ(Out(), std::string(kAddress) + "\n");
    EXPECT_FALSE(ChildLeft());
}

TEST_F(SystemOpenerTest, AProgramThatCannotBeStartedIsOneLineOnStandardError) {
    const std::string missing = (dir_ / "no-such-opener").string();
    auto opener = platform::MakeSystemOpener(missing);
    ::testing::internal::CaptureStderr();
    opener->Open(kAddress);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not start " + missing + " to open " + kAddress + "\n");
    EXPECT_FALSE(ChildLeft());
}

TEST_F(SystemOpenerTest, ARefusedAddressIsLoggedAndNeverReachesTheProgram) {
    SetUpGame();
    platform::Engine engine;
    engine.SetOpener(platform::MakeSystemOpener(script_.string()));
    engine.OpenAddress("file:///etc/passwd");
    ASSERT_EQ(engine.log().Lines().size(), 1u);
    EXPECT_EQ(engine.log().Lines()[0],
              "Refused to open \"file:///etc/passwd\": only http, https and store addresses are opened");
    EXPECT_FALSE(ChildLeft());
    EXPECT_FALSE(fs::exists(out_));
}

}  // namespace
