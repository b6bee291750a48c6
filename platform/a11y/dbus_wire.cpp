/*
 * Encodes and decodes a small part of the D-Bus protocol on strings in memory; sockets are left to
 * the caller. Writer builds outgoing messages in little-endian order, and Reader reads incoming
 * ones in the order their first byte names. TakeMessage cuts one message at a time off a growing
 * receive buffer, and VariantBoolean and String then read a value from the body it kept.
 */
#include "platform/a11y/dbus_wire.h"

namespace a11y::dbus {

namespace {

constexpr std::uint8_t kMethodCall = 1, kMethodReturn = 2, kError = 3;
constexpr std::uint8_t kNoAutoStart = 0x2;
enum Field : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kReplySerial = 5,
  kDestination = 6,
  kSignature = 8,
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Address values escape bytes as %XX.
std::optional<std::string> Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // Both digits must lie within the value, so a trailing "%4" is refused. "%2F" gives 2 * 16 +
    // 15 = 47, a slash.
    if (i + 2 >= value.size()) return std::nullopt;
    const int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += char(high * 16 + low);
    i += 2;
  }
  return out;
}

// Little-endian writing, aligned from the start of what it writes.
class Writer {
 public:
  // Pads with zero bytes up to a multiple of `to`: at 13 bytes, Align(8) adds three.
  void Align(std::size_t to) {
    while (out_.size() % to) out_ += '\0';
  }
  void Byte(std::uint8_t b) { out_ += char(b); }
  void U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) out_ += char((v >> (8 * i)) & 0xFF);
  }
  // The length written does not count the nul that follows the text.
  void String(std::string_view s) {
    U32(std::uint32_t(s.size()));
    out_.append(s);
    out_ += '\0';
  }
  // Unlike a string, a signature has a one-byte length and no alignment, so it can hold at most
  // 255 characters.
  void Signature(std::string_view s) {
    Byte(std::uint8_t(s.size()));
    out_.append(s);
    out_ += '\0';
  }
  // A header field is a structure aligned to 8 bytes: its code, then a variant made of a
  // one-character signature and the value. Type 'g' takes the short signature form; 's' and 'o'
  // share the string form.
  void Field(std::uint8_t code, char type, std::string_view value) {
    Align(8);
    Byte(code);
    Signature(std::string_view(&type, 1));
    if (type == 'g') {
      Signature(value);
    } else {
      String(value);
    }
  }
  std::string& Bytes() { return out_; }
  // Overwrites four bytes already written; it does not extend the output.
  void Patch32(std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) out_[at + i] = char((v >> (8 * i)) & 0xFF);
  }

 private:
  std::string out_;
};

// The position never passes the end of the bytes, so the subtractions that compute what is left
// cannot wrap. A read that does not fit gives nullopt. The bytes are only viewed, so they must
// outlive the reader.
class Reader {
 public:
  Reader(std::string_view bytes, bool big_endian) : bytes_(bytes), big_(big_endian) {}
  bool Align(std::size_t to) {
    while (at_ % to) {
      if (at_ >= bytes_.size()) return false;
      ++at_;
    }
    return true;
  }
  std::optional<std::uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return std::uint8_t(bytes_[at_++]);
  }
  std::optional<std::uint32_t> U32() {
    if (!Align(4) || bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t b = std::uint8_t(bytes_[at_ + std::size_t(i)]);
      v |= big_ ? b << (8 * (3 - i)) : b << (8 * i);
    }
    at_ += 4;
    return v;
  }
  std::optional<std::string> Text(std::size_t length) {  // and its nul
    if (bytes_.size() - at_ < length + 1 || bytes_[at_ + length] != '\0') return std::nullopt;
    std::string s(bytes_.substr(at_, length));
    at_ += length + 1;
    return s;
  }
  std::optional<std::string> String() {
    const std::optional<std::uint32_t> length = U32();
    if (!length) return std::nullopt;
    return Text(*length);
  }
  std::optional<std::string> Signature() {
    const std::optional<std::uint8_t> length = Byte();
    if (!length) return std::nullopt;
    return Text(*length);
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  bool big_;
  std::size_t at_ = 0;
};

}  // namespace

// Tries the addresses in order and skips other transports and other keys.
// "tcp:host=x;unix:guid=1,path=/tmp/b" gives the path /tmp/b.
std::optional<UnixAddress> ParseAddress(std::string_view address) {
  while (!address.empty()) {
    const std::size_t end = address.find(';');
    std::string_view one = address.substr(0, end);
    address = end == std::string_view::npos ? std::string_view{} : address.substr(end + 1);
    if (!one.starts_with("unix:")) continue;
    one.remove_prefix(5);
    while (!one.empty()) {
      const std::size_t comma = one.find(',');
      const std::string_view pair = one.substr(0, comma);
      one = comma == std::string_view::npos ? std::string_view{} : one.substr(comma + 1);
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) continue;
      const std::string_view key = pair.substr(0, equals);
      if (key != "path" && key != "abstract") continue;
      std::optional<std::string> name = Unescape(pair.substr(equals + 1));
      // A bad escape or an empty name gives up this address only; the outer loop goes on with the
      // next.
      if (!name || name->empty()) break;
      return UnixAddress{std::move(*name), key == "abstract"};
    }
  }
  return std::nullopt;
}

// The uid is sent as the hex codes of its decimal digits: 1000 becomes "31303030". The leading nul
// is built separately, since a literal that began with it would convert to an empty string.
std::string AuthExternal(unsigned uid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (char c : std::to_string(uid)) {
    hex += kHex[std::uint8_t(c) >> 4];
    hex += kHex[std::uint8_t(c) & 0xF];
  }
  return std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
}

std::string MethodCall(const Call& call, std::uint32_t serial) {
  // Written apart from the header, because its length comes first in the message. Its alignment
  // still holds, as the header is padded to a multiple of 8 before the two are joined.
  Writer body;
  for (const std::string& argument : call.arguments) body.String(argument);
  Writer m;
  m.Byte('l');
  m.Byte(kMethodCall);
  m.Byte(call.start_service ? 0 : kNoAutoStart);
  m.Byte(1);  // protocol version
  m.U32(std::uint32_t(body.Bytes().size()));
  m.U32(serial);
  m.U32(0);  // the fields' length, patched below
  const std::size_t fields_start = m.Bytes().size();
  m.Field(kPath, 'o', call.path);
  m.Field(kInterface, 's', call.interface);
  m.Field(kMember, 's', call.member);
  m.Field(kDestination, 's', call.destination);
  // One 's' for each argument, so two arguments give "ss"; without arguments the field is left
  // out.
  if (!call.arguments.empty()) m.Field(kSignature, 'g', std::string(call.arguments.size(), 's'));
  // The field length sits at offset 12, after four single bytes, the body length and the serial.
  // It is taken before the padding, which it must not count.
  m.Patch32(12, std::uint32_t(m.Bytes().size() - fields_start));
  m.Align(8);
  return m.Bytes() + body.Bytes();
}

// Only a whole, well-formed message changes `buffer` and `out`; on Incomplete the caller appends
// more bytes and calls again.
Take TakeMessage(std::string& buffer, Reply& out) {
  if (buffer.size() < 16) return Take::Incomplete;
  if (buffer[0] != 'l' && buffer[0] != 'B') return Take::Malformed;
  const bool big = buffer[0] == 'B';
  Reader fixed(buffer, big);
  fixed.Byte();
  // The sixteen bytes checked for above cover the fixed header, so these reads cannot come back
  // empty.
  const std::uint8_t type = *fixed.Byte();
  fixed.Byte();
  fixed.Byte();
  const std::uint32_t body_length = *fixed.U32();
  fixed.U32();  // serial
  const std::uint32_t fields_length = *fixed.U32();
  constexpr std::uint32_t kMaxLength = 1u << 26;  // 64 MiB, beyond what the bus sends
  // Checked before waiting for the rest, so that a wild length does not make the caller collect
  // input without end.
  if (body_length > kMaxLength || fields_length > kMaxLength) return Take::Malformed;
  // Rounds the end of the fields up to 8: with 109 bytes of fields, 125 becomes 128.
  const std::size_t body_start = (16 + std::size_t(fields_length) + 7) / 8 * 8;
  const std::size_t total = body_start + body_length;
  if (buffer.size() < total) return Take::Incomplete;

  Reply reply;
  reply.big_endian = big;
  reply.error = type == kError;
  Reader fields(std::string_view(buffer).substr(0, 16 + fields_length), big);
  // Stepping over the fixed header, rather than cutting it off, keeps At() equal to the offset in
  // the message, which the loop compares with.
  for (int i = 0; i < 16; ++i) fields.Byte();
  while (fields.At() < 16 + fields_length) {
    if (!fields.Align(8)) return Take::Malformed;
    const std::optional<std::uint8_t> code = fields.Byte();
    const std::optional<std::string> signature = fields.Signature();
    if (!code || !signature || signature->size() != 1) return Take::Malformed;
    switch ((*signature)[0]) {
      case 'u': {
        const std::optional<std::uint32_t> v = fields.U32();
        if (!v) return Take::Malformed;
        if (*code == kReplySerial) reply.reply_serial = *v;
        break;
      }
      case 's':
      case 'o':
        // Read only to move past it.
        if (!fields.String()) return Take::Malformed;
        break;
      case 'g': {
        std::optional<std::string> v = fields.Signature();
        if (!v) return Take::Malformed;
        if (*code == kSignature) reply.signature = std::move(*v);
        break;
      }
      default:
        // The length of a value of another type is unknown here, so the fields after it could not
        // be found.
        return Take::Malformed;
    }
  }
  // A signal or call must not pass for an answer, whatever fields it carries.
  if (type != kMethodReturn && type != kError) reply.reply_serial = 0;
  reply.body = buffer.substr(body_start, body_length);
  buffer.erase(0, total);
  out = std::move(reply);
  return Take::Message;
}

// The body holds the variant's own signature, then the value. Length 1, 'b' and nul take three
// bytes, one byte pads to offset 4, and there a 32-bit 0 or 1 follows; other numbers are refused.
std::optional<bool> VariantBoolean(const Reply& reply) {
  if (reply.error || reply.signature != "v") return std::nullopt;
  Reader r(reply.body, reply.big_endian);
  const std::optional<std::string> type = r.Signature();
  if (type != "b") return std::nullopt;
  const std::optional<std::uint32_t> v = r.U32();
  if (!v || *v > 1) return std::nullopt;
  return *v == 1;
}

std::optional<std::string> String(const Reply& reply) {
  if (reply.error || reply.signature != "s") return std::nullopt;
  Reader r(reply.body, reply.big_endian);
  return r.String();
}

}  // namespace a11y::dbus
