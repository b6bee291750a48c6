#include "platform/a11y/dbus_wire.h"

#include <gtest/gtest.h>

namespace a11y::dbus {
namespace {

TEST(BusAddress, TheFirstUnixSocketItNames) {
  struct Case {
    const char* address;
    const char* name;  // nullptr: none
    bool abstract;
  };
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", "/run/user/1000/bus", false},
      {"unix:abstract=/tmp/dbus-Ab12,guid=0123abcd", "/tmp/dbus-Ab12", true},
      {"unix:guid=0123,path=/tmp/a%2cb%20c", "/tmp/a,b c", false},
      {"tcp:host=localhost,port=1;unix:path=/run/bus", "/run/bus", false},
      {"unix:tmpdir=/tmp", nullptr, false},  // a place to listen, not to connect
      {"unix:path=/tmp/bad%zz", nullptr, false},
      {"unix:path=/tmp/cut%2", nullptr, false},
      {"unix:path=", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    const std::optional<UnixAddress> parsed = ParseAddress(c.address);
    if (!c.name) {
      EXPECT_FALSE(parsed) << c.address;
      continue;
    }
    ASSERT_TRUE(parsed) << c.address;
    EXPECT_EQ(parsed->name, c.name);
    EXPECT_EQ(parsed->abstract, c.abstract) << c.address;
  }
}

TEST(BusLogin, ExternalWithTheUidInHex) {
  EXPECT_EQ(AuthExternal(1000), std::string("\0AUTH EXTERNAL 31303030\r\n", 25));
  EXPECT_EQ(AuthExternal(0), std::string("\0AUTH EXTERNAL 30\r\n", 19));
}

// The reply to call 2 holding a property's variant "b" true, as the bus
// daemon sends it (little-endian).
const std::string kTrueReply(
    "l\x02\x01\x01"           // method return, no reply expected, version 1
    "\x08\0\0\0"              // body: 8 bytes
    "\x07\0\0\0"              // serial 7
    "\x0f\0\0\0"              // header fields: 15 bytes
    "\x05\x01u\0" "\x02\0\0\0"  // REPLY_SERIAL 2
    "\x08\x01g\0\x01v\0"      // SIGNATURE "v"
    "\0"                      // to the body's 8-byte boundary
    "\x01" "b\0\0" "\x01\0\0\0",  // variant: boolean true
    40);

TEST(BusMessages, RepliesAreTakenWholeOneAtATime) {
  std::string buffer = kTrueReply + kTrueReply.substr(0, 20);
  Reply reply;
  ASSERT_EQ(TakeMessage(buffer, reply), Take::Message);
  EXPECT_EQ(reply.reply_serial, 2u);
  EXPECT_FALSE(reply.error);
  EXPECT_EQ(VariantBoolean(reply), true);
  EXPECT_EQ(String(reply), std::nullopt);  // not a string reply
  EXPECT_EQ(buffer.size(), 20u);
  EXPECT_EQ(TakeMessage(buffer, reply), Take::Incomplete);
  buffer += kTrueReply.substr(20);
  EXPECT_EQ(TakeMessage(buffer, reply), Take::Message);
  EXPECT_TRUE(buffer.empty());

  std::string error = kTrueReply;
  error[1] = '\x03';  // the same as an error: its value is no answer
  ASSERT_EQ(TakeMessage(error, reply), Take::Message);
  EXPECT_TRUE(reply.error);
  EXPECT_EQ(VariantBoolean(reply), std::nullopt);

  std::string garbage = "HTTP/1.1 400 Bad Request\r\n";
  EXPECT_EQ(TakeMessage(garbage, reply), Take::Malformed);
  std::string huge = kTrueReply;
  huge[7] = '\x7f';  // a body of 2 GiB
  EXPECT_EQ(TakeMessage(huge, reply), Take::Malformed);
  std::string odd_field = kTrueReply;
  odd_field[17] = '\x02';  // a signature of two types
  EXPECT_EQ(TakeMessage(odd_field, reply), Take::Malformed);
}

TEST(BusMessages, ACallReadsBackAsItWasWritten) {
  std::string call = MethodCall({.destination = "org.a11y.Bus",
                                 .path = "/org/a11y/bus",
                                 .interface = "org.freedesktop.DBus.Properties",
                                 .member = "Get",
                                 .arguments = {"org.a11y.Status", "IsEnabled"},
                                 .start_service = false},
                                5);
  EXPECT_EQ(call.substr(0, 4), std::string("l\x01\x02\x01", 4));  // call, no auto-start
  Reply read;
  ASSERT_EQ(TakeMessage(call, read), Take::Message);
  EXPECT_TRUE(call.empty());
  EXPECT_EQ(read.reply_serial, 0u);  // a call answers nothing
  EXPECT_EQ(read.signature, "ss");
  Reply first = read;
  first.signature = "s";
  EXPECT_EQ(String(first), "org.a11y.Status");
}

}  // namespace
}  // namespace a11y::dbus
