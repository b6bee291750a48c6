#pragma once
// The little of the D-Bus wire protocol the program speaks itself, to ask
// whether assistive technology listens without loading a D-Bus library:
// bus addresses, method calls with string arguments, and replies holding
// one boolean or one string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace a11y::dbus {

// The socket of the first "unix:" address with a path or an abstract name.
struct UnixAddress {
  std::string name;
  bool abstract = false;
};
std::optional<UnixAddress> ParseAddress(std::string_view address);

// What the client sends first: the nul byte and the EXTERNAL login as `uid`.
std::string AuthExternal(unsigned uid);

struct Call {
  std::string destination = {}, path = {}, interface = {}, member = {};
  std::vector<std::string> arguments = {};  // strings
  bool start_service = true;           // false: a service not running is not started
};
std::string MethodCall(const Call& call, std::uint32_t serial);

struct Reply {
  std::uint32_t reply_serial = 0;  // 0 for signals and calls
  bool error = false;
  std::string signature;
  std::string body;
  bool big_endian = false;
};
enum class Take { Incomplete, Message, Malformed };
// Takes the first whole message off `buffer`.
Take TakeMessage(std::string& buffer, Reply& out);
// The reply's value when it is a variant holding a boolean (a property).
std::optional<bool> VariantBoolean(const Reply& reply);
// The reply's value when it is one string.
std::optional<std::string> String(const Reply& reply);

}  // namespace a11y::dbus
