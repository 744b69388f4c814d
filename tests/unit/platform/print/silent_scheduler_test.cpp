// A print scheduler that takes the connection and never says a word: listing its queues and
// handing it a job give up in time, and at once when the session is ending.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/print/drivers.h"
#include "support.h"

namespace {

// Listens on a local port and accepts nothing: the kernel still completes each connection,
// so a client connects and then waits for an answer that never comes.
class SilentScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(fd, 16), 0);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        cupsSetServer(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str());
    }
    void TearDown() override {
        cupsSetServer(nullptr);
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
};

TEST_F(SilentScheduler, ListingTheQueuesGivesUpWhenAskedAndAtItsLimit) {
    int asked = 0;
    auto endAfterAFewLooks = [&] { return ++asked >= 3; };
    EXPECT_TRUE(platform::printing::cupsQueues(endAfterAFewLooks).empty());
    EXPECT_EQ(asked, 3) << "the wait is given up the moment the caller says so";
    // Nobody asks to stop: the wait still ends, with no queues.
    EXPECT_TRUE(platform::printing::cupsQueues().empty());
}

TEST_F(SilentScheduler, AJobIsNotTakenAndSaysWhy) {
    TempDir dir;
    const std::string pdf = dir.path() + "/page.pdf";
    std::ofstream(pdf) << "%PDF-1.4\n%%EOF\n";
    int asked = 0;
    std::string error;
    EXPECT_FALSE(platform::printing::cupsSubmit("anything", pdf, "Tintwell", error, [&] { return ++asked >= 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(error, "the print scheduler did not answer");
}

}  // namespace
