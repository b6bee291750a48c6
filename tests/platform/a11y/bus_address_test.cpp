/*
 * Checks which entries of a D-Bus address list are kept for connecting, and what the session bus
 * lookup makes of the environment.
 */
#include "platform/a11y/bus_address.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace a11y {
namespace {

TEST(BusAddress, OnlyLocalSocketsInTheirOrder) {
  struct Case {
    const char* address;
    const char* kept;
  };
  // Entries are split at semicolons and kept word for word, so %2c stays encoded. An entry needs
  // the unix transport and a path or abstract name that is not empty.
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
      {"unix:abstract=/tmp/dbus-Ab12,guid=0123abcd", "unix:abstract=/tmp/dbus-Ab12,guid=0123abcd"},
      // a network peer or a command first: never tried
      {"tcp:host=localhost,port=1;unix:path=/run/bus", "unix:path=/run/bus"},
      {"unixexec:path=/bin/sh,argv1=-c,argv2=touch%20x;unix:path=/a", "unix:path=/a"},
      {"autolaunch:;nonce-tcp:host=h,port=2", ""},
      {"unix:path=/a;tcp:host=h,port=1;unix:abstract=b", "unix:path=/a;unix:abstract=b"},
      {"unix:tmpdir=/tmp", ""},  // a place to listen, not to connect
      {"unix:path=", ""},
      {"unix:guid=0123,path=/tmp/a%2cb", "unix:guid=0123,path=/tmp/a%2cb"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnixEntries(c.address), c.kept) << c.address;
}

TEST(BusAddress, TheSessionBusFromTheEnvironment) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/given", 1);
  EXPECT_EQ(SessionBusAddress(), "unix:path=/run/given");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // With the address variable unset and no such folder, the answer is nullopt, not an empty
  // string.
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-folder", 1);
  EXPECT_EQ(SessionBusAddress(), std::nullopt);
}

}  // namespace
}  // namespace a11y
