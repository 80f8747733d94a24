// What the sound retries watch: the paths the environment names, and a
// description that changes when a server makes its socket anew.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_sound_sources.h"
#include "tests/scratch_folder.h"

namespace {

const char* const kVariables[] = {"PULSE_SERVER", "SDL_AUDIODRIVER", "PULSE_RUNTIME_PATH",
                                  "XDG_RUNTIME_DIR"};

// Sets the four variables the watch reads, an empty value leaving one unset,
// and puts the test's own environment back afterwards.
class SoundSourcePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            Set(kVariables[i], saved_[i].value_or(""));
        }
    }
    static void Set(const char* name, const std::string& value) {
        if (value.empty()) {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SoundSourcePathsTest, FollowTheEnvironment) {
    struct Case {
        std::string server, driver, pulseRuntime, runtime;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {"", "", "", "/run/user/1000", {"/run/user/1000/pulse/native", "/dev/snd"}},
        {"", "", "/tmp/pulse-here", "/run/user/1000", {"/tmp/pulse-here/native", "/dev/snd"}},
        {"", "", "", "", {}},
        {"tcp:sound.example", "", "", "/run/user/1000", {}},
        {"", "alsa", "", "/run/user/1000", {}},
    };
    for (const Case& c : cases) {
        Set("PULSE_SERVER", c.server);
        Set("SDL_AUDIODRIVER", c.driver);
        Set("PULSE_RUNTIME_PATH", c.pulseRuntime);
        Set("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(sdl::SoundSourcePaths(), c.paths)
            << "PULSE_SERVER=" << c.server << " SDL_AUDIODRIVER=" << c.driver
            << " PULSE_RUNTIME_PATH=" << c.pulseRuntime << " XDG_RUNTIME_DIR=" << c.runtime;
    }
}

// Makes a listening Unix socket at 'path', as a sound server does; the
// descriptor is closed and the name stays, as after a crash.
void MakeSocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    close(fd);
}

TEST(SoundSources, ADescriptionChangesWhenTheSocketIsMadeAnew) {
    std::string folder = MakeScratchFolder(std::filesystem::temp_directory_path().string());
    ASSERT_FALSE(folder.empty());
    const std::vector<std::string> paths = {folder + "/native"};

    const std::string missing = sdl::DescribeSoundSources(paths);
    EXPECT_EQ(missing, "-;");

    MakeSocket(paths[0]);
    const std::string first = sdl::DescribeSoundSources(paths);
    EXPECT_NE(first, missing);
    EXPECT_EQ(sdl::DescribeSoundSources(paths), first) << "nothing changed, yet it reads anew";

    // A server that starts again removes the stale socket and makes its own.
    std::filesystem::remove(paths[0]);
    MakeSocket(paths[0]);
    EXPECT_NE(sdl::DescribeSoundSources(paths), first);

    std::filesystem::remove_all(folder);
}

}  // namespace
