// The mix through a running sound server: a private PulseAudio with a null sink, started for
// the test (skipped where pulseaudio is not installed). Each lane is pulled at the real pace in
// requests no larger than its stream allows, a quiet lane's stream is corked alone and resumed;
// with no server the device still opens through SDL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/pulse/pulse_audio.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/mm/mixer.h"
#include "platform/testing/testing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class PulseDevice : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        if (!fs::exists("/usr/bin/pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed";
        char tmpl[] = "/tmp/tw_pulse_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_NO_FATAL_FAILURE(startServer(dir));
        unsetenv("SDL_AUDIODRIVER");
    }
    // A server of its own in 'where' (home/ and run/ beneath it), found through PULSE_SERVER.
    void startServer(const fs::path& where) {
        fs::create_directories(where / "home");
        fs::create_directories(where / "run");
        fs::permissions(where / "run", fs::perms::owner_all, fs::perm_options::replace);
        std::string home = "HOME=" + (where / "home").string(), run = "XDG_RUNTIME_DIR=" + (where / "run").string();
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                         "-L", "module-null-sink", "-L", "module-native-protocol-unix"};
        std::vector<char*> argv, envp = {home.data(), run.data()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("HOME=", 0) != 0 && std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) envp.push_back(*e);
        envp.push_back(nullptr);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;  // the server's warnings (no D-Bus, no cookie yet) are not ours
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&server, "/usr/bin/pulseaudio", &quiet, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        ASSERT_EQ(spawned, 0);
        const fs::path socket = where / "run" / "pulse" / "native";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(socket)) << "the private server did not start";
        setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
        setenv("PULSE_COOKIE", (where / "home" / ".config" / "pulse" / "cookie").c_str(), 1);
    }
    void TearDown() override {
        platform::sdl::closeAudioDevice();
        unsetenv("PULSE_SERVER");
        unsetenv("PULSE_COOKIE");
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        if (!dir.empty()) fs::remove_all(dir);
        platform::testing::resetPlatform();
    }

    struct Lane {
        std::atomic<int> pulled{0};
        std::atomic<int> largest{0};
        std::atomic<bool> sounding{true};  // what the pull answers
    };
    Lane& lane(platform::AudioLane which) { return which == platform::AudioLane::Music ? music : effects; }

    // Opens the device with a pull that counts each lane's frames, notes its largest request and
    // answers as the test says (sounding, unless told quiet).
    int open() {
        return platform::sdl::openAudioDevice(platform::mixer::kRate, [this](platform::AudioLane which, int16_t* frames, int count) {
            platform::mixer::renderLane(which, frames, count);
            Lane& l = lane(which);
            l.pulled.fetch_add(count);
            int seen = l.largest.load();
            while (count > seen && !l.largest.compare_exchange_weak(seen, count)) {
            }
            return l.sounding.load();
        });
    }

    // The lane's frames pulled in 'ms' from now, after the first request has come.
    static int pulledOver(Lane& l, int ms) {
        const int before = l.pulled.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return l.pulled.load() - before;
    }

    fs::path dir;
    pid_t server = 0;
    Lane effects, music;
};

TEST_F(PulseDevice, EachLaneIsPulledAtItsPaceInRequestsWithinItsBuffer) {
    ASSERT_EQ(open(), platform::mixer::kRate);
    EXPECT_TRUE(platform::pulse::isOpen());
    EXPECT_STREQ(platform::sdl::audioDriverName(), "pulseaudio");
    EXPECT_EQ(platform::sdl::audioBufferFrames(), platform::pulse::kRequestFrames);

    // A null sink that has been idle since it started wakes on its long idle period once before
    // it follows the streams' latency: the first request, then up to two seconds of nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (effects.pulled.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int first = effects.pulled.load();
    while (effects.pulled.load() <= first && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (Lane* l : {&effects, &music}) {
        const int perSecond = pulledOver(*l, 1000);
        EXPECT_NEAR(perSecond, platform::mixer::kRate, platform::mixer::kRate * 0.15) << "the null sink plays in real time";
    }
    // No effects request may be longer than the whole latency: a sound started would wait
    // behind it. The music's requests are long, but never past the buffer the notes allow for.
    EXPECT_LE(effects.largest.load(), platform::mixer::kRate * platform::pulse::kLatencyMs / 1000 + 1);
    EXPECT_GE(platform::sdl::longestPull(platform::AudioLane::Music), platform::pulse::kMusicRequestFrames);
    EXPECT_LE(music.largest.load(), platform::sdl::longestPull(platform::AudioLane::Music));

    platform::sdl::closeAudioDevice();
    EXPECT_FALSE(platform::pulse::isOpen());
    const int atClose = effects.pulled.load() + music.pulled.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(effects.pulled.load() + music.pulled.load(), atClose) << "nothing is pulled once the device is closed";
}

// The effects fall quiet while the music plays on: their stream is corked (no more requests, so
// no more wakes for it) and the music's keeps its pace; a resume brings the effects back at once.
TEST_F(PulseDevice, AQuietLaneIsCorkedAloneAndResumed) {
    ASSERT_EQ(open(), platform::mixer::kRate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (effects.pulled.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    effects.sounding.store(false);
    const auto corkBy = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!platform::pulse::isPaused(platform::AudioLane::Effects) && std::chrono::steady_clock::now() < corkBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(platform::pulse::isPaused(platform::AudioLane::Effects));
    EXPECT_FALSE(platform::pulse::isPaused(platform::AudioLane::Music));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a request already on its way
    EXPECT_EQ(pulledOver(effects, 300), 0) << "a corked stream is not pulled";
    EXPECT_GT(pulledOver(music, 300), platform::mixer::kRate / 10) << "the music plays on";

    effects.sounding.store(true);
    const int before = effects.pulled.load();
    platform::sdl::resumeAudio(platform::AudioLane::Effects);
    EXPECT_FALSE(platform::pulse::isPaused(platform::AudioLane::Effects));
    const auto resumedBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (effects.pulled.load() == before && std::chrono::steady_clock::now() < resumedBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(effects.pulled.load(), before) << "the resumed stream asks for data again";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NEAR(pulledOver(effects, 500), platform::mixer::kRate / 2, platform::mixer::kRate * 0.1);
}

// The server dies under the open device (as when the desktop's audio restarts) and a new one
// comes up on another socket (a session begun anew): meanwhile the lanes are pulled on at the
// real pace, heard by nobody, so the music stands where it would; then the streams are made on
// the new server by themselves and it pulls them.
TEST_F(PulseDevice, ALostServerIsSoughtAgainAndTheLanesPlayOnIt) {
    ASSERT_EQ(open(), platform::mixer::kRate);
    const auto waitUntil = [](auto done, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return music.pulled.load() > 0; }, 5));
    EXPECT_TRUE(platform::pulse::isConnected());

    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = 0;
    ASSERT_TRUE(waitUntil([] { return !platform::pulse::isConnected(); }, 3)) << "the loss is noticed";
    EXPECT_TRUE(platform::pulse::isOpen()) << "the program's device stays open";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NEAR(pulledOver(music, 1000), platform::mixer::kRate, platform::mixer::kRate * 0.15) << "the music goes on meanwhile";
    // A lane fallen quiet is not pulled while no server hears it, and a sound wakes it.
    effects.sounding.store(false);
    ASSERT_TRUE(waitUntil([] { return platform::pulse::isPaused(platform::AudioLane::Effects); }, 2));
    EXPECT_EQ(pulledOver(effects, 200), 0);
    effects.sounding.store(true);
    platform::sdl::resumeAudio(platform::AudioLane::Effects);
    EXPECT_GT(pulledOver(effects, 200), 0);

    ASSERT_NO_FATAL_FAILURE(startServer(dir / "again"));
    ASSERT_TRUE(waitUntil([] { return platform::pulse::isConnected(); }, 10)) << "the new server is found";
    // Its null sink, idle since it started, asks once and then not for up to two seconds.
    effects.largest.store(0);
    const int atConnect = effects.pulled.load();
    ASSERT_TRUE(waitUntil([&] { return effects.pulled.load() > atConnect; }, 5));
    const int first = effects.pulled.load();
    ASSERT_TRUE(waitUntil([&] { return effects.pulled.load() > first; }, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (Lane* l : {&effects, &music})
        EXPECT_NEAR(pulledOver(*l, 1000), platform::mixer::kRate, platform::mixer::kRate * 0.15) << "the new server pulls both lanes";
    EXPECT_LE(effects.largest.load(), platform::mixer::kRate * platform::pulse::kLatencyMs / 1000 + 1)
        << "the effects' stream keeps its short requests";
}

TEST_F(PulseDevice, WithTheServerGoneTheDeviceOpensThroughSdl) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = 0;
    ASSERT_EQ(open(), platform::mixer::kRate);
    EXPECT_FALSE(platform::pulse::isOpen());
    EXPECT_STRNE(platform::sdl::audioDriverName(), "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (effects.pulled.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(effects.pulled.load(), 0) << "one stream: both lanes are pulled at once";
}

}  // namespace
