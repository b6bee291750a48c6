/*
 * Reduces a bus address list to its local socket entries, and works out where the session bus
 * listens. One helper cuts both the list at ";" and an entry's keys at ",". An address from the
 * environment is returned as it stands; only a path built here is checked and escaped.
 */
#include "platform/a11y/bus_address.h"

#include <sys/stat.h>

#include <cstdlib>

namespace a11y {

namespace {

// The next piece of `text` up to `separator`, taken off its front.
std::string_view Take(std::string_view& text, char separator) {
  const std::size_t end = text.find(separator);
  const std::string_view piece = text.substr(0, end);
  // Without a separator the rest becomes empty, which ends the callers' loops; npos + 1 would wrap
  // to 0 and give the same text for ever.
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  return piece;
}

bool NamesSocket(std::string_view keys) {
  while (!keys.empty()) {
    const std::string_view pair = Take(keys, ',');
    // A bare "path=" names nothing, while "path=/run/bus,guid=1f" passes on its first pair.
    if ((pair.starts_with("path=") || pair.starts_with("abstract=")) && !pair.ends_with('='))
      return true;
  }
  return false;
}

// A value as an address holds it: bytes other than these escaped as %XX.
std::string Escaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : value) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
    if (plain) {
      out += c;
    } else {
      out += '%';
      // A space (0x20) gives %20; the cast keeps bytes above 0x7f from indexing below zero.
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string UnixEntries(std::string_view address) {
  std::string out;
  while (!address.empty()) {
    const std::string_view entry = Take(address, ';');
    if (!entry.starts_with("unix:") || !NamesSocket(entry.substr(5))) continue;
    if (!out.empty()) out += ';';
    out += entry;
  }
  return out;
}

std::optional<std::string> SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return std::string(address);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  const std::string path = std::string(runtime) + "/bus";
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  return "unix:path=" + Escaped(path);
}

}  // namespace a11y
