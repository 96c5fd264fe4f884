/*
 * Checks SessionBusGuard. With no DBUS_SESSION_BUS_ADDRESS and no bus socket in the runtime
 * folder, the guard sets the address to a value without "unix:" for its lifetime and unsets it
 * again afterwards; when a bus is known it changes nothing. Each test gets its own temporary
 * runtime folder.
 */
#include "platform/SessionBusGuard.h"

#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using PlatformTest::EnvValue;
using PlatformTest::ScopedEnv;
using PlatformTest::SetEnvValue;

// A private runtime folder, with or without a listening bus socket, and the
// environment put back afterwards.
class SessionBusGuardTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's with a unique name in place; XDG_RUNTIME_DIR is pointed there, so
    // the guard looks only at this folder.
    void SetUp() override {
        char folder[] = "/tmp/tinmarch-bus-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime_ = folder;
        SetEnvValue("XDG_RUNTIME_DIR", runtime_);
    }
    void TearDown() override {
        // The socket file is unlinked first because rmdir removes only an empty folder.
        if (socket_ >= 0) {
            close(socket_);
            unlink((runtime_ + "/bus").c_str());
        }
        rmdir(runtime_.c_str());
    }
    // Binds a Unix socket at the bus path inside the runtime folder; sun_path was zeroed by the {}
    // initialiser, so the bounded copy stays terminated.
    void ListenOnBus() {
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::string path = runtime_ + "/bus";
        std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
        ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    }

    std::string runtime_;
    int socket_ = -1;
    // These members are built with the fixture, before SetUp changes anything, and put both
    // variables back when the fixture is destroyed.
    ScopedEnv address_{"DBUS_SESSION_BUS_ADDRESS"};
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR"};
};

TEST_F(SessionBusGuardTest, ASessionWithoutABusReadsAsHavingNoneWhileTheGuardLives) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    {
        Platform::SessionBusGuard guard;
        EXPECT_TRUE(guard.Active());
        ASSERT_TRUE(EnvValue("DBUS_SESSION_BUS_ADDRESS").has_value());
        EXPECT_EQ(EnvValue("DBUS_SESSION_BUS_ADDRESS")->find("unix:"), std::string::npos);
    }
    EXPECT_FALSE(EnvValue("DBUS_SESSION_BUS_ADDRESS").has_value());
}

TEST_F(SessionBusGuardTest, AKnownBusIsLeftAlone) {
    struct Case {
        const char* name;
        std::optional<std::string> address;
        bool busSocket;
    };
    const Case cases[] = {
        {"address given", std::string("unix:path=/run/user/1000/bus"), false},
        {"socket in the runtime folder", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SetEnvValue("DBUS_SESSION_BUS_ADDRESS", c.address);
        // Binds only if no socket exists yet.
        if (c.busSocket && socket_ < 0) {
            ListenOnBus();
        }
        {
            Platform::SessionBusGuard guard;
            EXPECT_FALSE(guard.Active()) << c.name;
            EXPECT_EQ(EnvValue("DBUS_SESSION_BUS_ADDRESS"), c.address) << c.name;
        }
        EXPECT_EQ(EnvValue("DBUS_SESSION_BUS_ADDRESS"), c.address) << c.name;
    }
}

} // namespace
