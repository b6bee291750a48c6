/*
 * Asks the session bus whether assistive technology is enabled and where the accessibility bus is,
 * in steps driven by the caller's poll loop. Start opens a Conversation, and the caller passes
 * poll results to Advance until it returns true. If either status property is true and an address
 * came back, a second Conversation logs in to that address to see that it answers. BusAddress
 * holds the address only when both stages succeed; a refusal, failure or timeout leaves it empty.
 */
#include "platform/a11y/status_query.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/a11y/dbus_wire.h"

namespace a11y {

namespace {

// The address libdbus would use, short of starting a bus itself.
std::optional<std::string> SessionBusAddress() {
  // A variable that is set but empty counts as unset, and the socket in the runtime directory is
  // tried instead.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return std::string(address);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  const std::string path = std::string(runtime) + "/bus";
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  return "unix:path=" + path;
}

// A socket connected to the bus at `address`, or -1.
int Connect(const std::string& address) {
  const std::optional<dbus::UnixAddress> unix_address = dbus::ParseAddress(address);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The extra byte is the closing nul of a path or the leading nul of an abstract name.
  if (!unix_address || unix_address->name.size() + 1 > sizeof addr.sun_path) return -1;
  const std::size_t offset = unix_address->abstract ? 1 : 0;
  std::memcpy(addr.sun_path + offset, unix_address->name.data(), unix_address->name.size());
  // The kernel counts each byte of an abstract name, so the length must be exact. A name of 9
  // characters takes 10 bytes either way: 0 + 9 + 1 as a path, 1 + 9 + 0 as an abstract name.
  const socklen_t length =
      socklen_t(offsetof(sockaddr_un, sun_path) + offset + unix_address->name.size() +
                (unix_address->abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A local socket connects at once or not at all.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One conversation with one bus: log in, say Hello, make the calls, collect
// the replies.
class Conversation {
 public:
  // Connects and sends the login at once, so a conversation can be settled as failed before its
  // first Advance.
  Conversation(const std::string& address, std::vector<dbus::Call> calls)
      : fd_(Connect(address)), calls_(std::move(calls)) {
    if (fd_ < 0 || !Send(dbus::AuthExternal(geteuid()))) state_ = State::Failed;
  }
  ~Conversation() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  int Fd() const { return fd_; }
  bool Settled() const { return state_ == State::Done || state_ == State::Failed; }
  bool Failed() const { return state_ == State::Failed; }
  // The reply to calls_[i], if it came and was no error.
  const dbus::Reply* ReplyTo(std::size_t i) const {
    // Hello has serial 1, so calls_[0] is answered under serial 2.
    const auto found = replies_.find(std::uint32_t(i + 2));
    return found == replies_.end() || found->second.error ? nullptr : &found->second;
  }

  void Advance(short revents) {
    if (Settled()) return;
    if (revents & (POLLERR | POLLNVAL)) return Fail();
    // A hang-up is read as well, since bytes sent before it may still wait; once they are used up,
    // recv returns 0 and the conversation fails.
    if (!(revents & (POLLIN | POLLHUP))) return;
    char chunk[4096];
    // Takes at most one chunk for each call. What remains keeps the socket readable, so the next
    // poll reports it again.
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) return Fail();
    input_.append(chunk, std::size_t(got));
    if (state_ == State::LoggingIn) LoggedIn();
    // Tests the state afresh, so that bytes left behind the login line are parsed in the same
    // step.
    if (state_ == State::Calling) TakeReplies();
  }

 private:
  enum class State { LoggingIn, Calling, Done, Failed };

  bool Send(const std::string& bytes) {
    // A few hundred bytes to a fresh socket: they go at once or never.
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  void Fail() { state_ = State::Failed; }

  void LoggedIn() {
    const std::size_t end = input_.find("\r\n");
    // The line may arrive in pieces; until its end is there, the state stays LoggingIn.
    if (end == std::string::npos) return;
    if (!input_.starts_with("OK ")) return Fail();
    // Removes just the login line, so that the input now starts at a message boundary, as
    // TakeMessage needs.
    input_.erase(0, end + 2);
    std::string out = "BEGIN\r\n";
    // Hello must be the first message on a bus. The calls follow in the same write without waiting
    // for its answer, which saves a round trip.
    out += dbus::MethodCall({.destination = "org.freedesktop.DBus",
                             .path = "/org/freedesktop/DBus",
                             .interface = "org.freedesktop.DBus",
                             .member = "Hello"},
                            1);
    for (std::size_t i = 0; i < calls_.size(); ++i)
      out += dbus::MethodCall(calls_[i], std::uint32_t(i + 2));
    if (!Send(out)) return Fail();
    state_ = State::Calling;
  }

  void TakeReplies() {
    for (;;) {
      dbus::Reply reply;
      const dbus::Take take = dbus::TakeMessage(input_, reply);
      if (take == dbus::Take::Malformed) return Fail();
      if (take == dbus::Take::Incomplete) return;
      // Errors in answer to the other calls are kept, because they count as answers; ReplyTo hides
      // them.
      if (reply.reply_serial == 1 && reply.error) return Fail();  // Hello refused
      // Drops signals, whose serial is 0, and answers to unknown serials. With three calls,
      // serials 1 to 4 are accepted and the fourth distinct one ends the conversation; with no
      // calls, Hello's answer alone does.
      if (reply.reply_serial >= 1 && reply.reply_serial <= calls_.size() + 1)
        replies_[reply.reply_serial] = std::move(reply);
      if (replies_.size() == calls_.size() + 1) {
        state_ = State::Done;
        return;
      }
    }
  }

  int fd_;
  std::vector<dbus::Call> calls_;
  State state_ = State::LoggingIn;
  std::string input_;
  std::map<std::uint32_t, dbus::Reply> replies_;  // by the serial they answer
};

// With start_service off, asking does not itself launch the accessibility service; if it is not
// running, the error reply counts as not enabled.
dbus::Call StatusProperty(const char* name) {
  return {.destination = "org.a11y.Bus",
          .path = "/org/a11y/bus",
          .interface = "org.freedesktop.DBus.Properties",
          .member = "Get",
          .arguments = {"org.a11y.Status", name},
          .start_service = false};
}

class BusStatusQuery final : public StatusQuery {
 public:
  // The deadline is set once and covers both conversations. The order of the calls matters:
  // Advance reads the properties as replies 0 and 1 and the address as reply 2.
  BusStatusQuery(const std::string& session, std::chrono::milliseconds now)
      : deadline_(now + kStatusTimeout),
        talk_(std::make_unique<Conversation>(
            session, std::vector<dbus::Call>{StatusProperty("IsEnabled"),
                                             StatusProperty("ScreenReaderEnabled"),
                                             {.destination = "org.a11y.Bus",
                                              .path = "/org/a11y/bus",
                                              .interface = "org.a11y.Bus",
                                              .member = "GetAddress",
                                              .start_service = false}})) {}

  // Changes when the second conversation replaces the first and becomes -1 at the end, so it has
  // to be asked for again before each poll.
  int Fd() const override { return talk_ ? talk_->Fd() : -1; }
  short Events() const override { return POLLIN; }
  std::chrono::milliseconds Deadline() const override { return deadline_; }
  const std::string& BusAddress() const override { return address_; }

  bool Advance(short revents, std::chrono::milliseconds now) override {
    if (!talk_) return true;
    talk_->Advance(revents);
    if (!talk_->Settled()) {
      // Reached only while answers are missing: a conversation that settles in this very step is
      // still used, even past the deadline.
      if (now < deadline_) return false;
      return Settle({});
    }
    if (talk_->Failed()) return Settle({});
    if (!checking_bus_) {
      // A missing, failed or non-boolean reply counts as false, and one true property out of the
      // two is enough.
      const auto enabled = [&](std::size_t i) {
        const dbus::Reply* reply = talk_->ReplyTo(i);
        return reply && dbus::VariantBoolean(*reply).value_or(false);
      };
      const dbus::Reply* address = talk_->ReplyTo(2);
      std::optional<std::string> bus = address ? dbus::String(*address) : std::nullopt;
      if (!(enabled(0) || enabled(1)) || !bus || bus->empty()) return Settle({});
      // The bridge's own calls wait for their answers: only a bus that
      // answers is handed to it.
      candidate_ = std::move(*bus);
      checking_bus_ = true;
      // Without calls, this conversation is done as soon as Hello is answered. The assignment
      // destroys the first one, closing its socket and ending the replies that `address` points
      // into; the text was copied out before.
      talk_ = std::make_unique<Conversation>(candidate_, std::vector<dbus::Call>{});
      return talk_->Settled() ? Settle({}) : false;
    }
    return Settle(candidate_);
  }

 private:
  // Dropping the conversation closes its socket, and later calls to Advance return true at once.
  bool Settle(std::string address) {
    address_ = std::move(address);
    talk_.reset();
    return true;
  }

  std::chrono::milliseconds deadline_;
  std::unique_ptr<Conversation> talk_;
  bool checking_bus_ = false;
  std::string candidate_;
  std::string address_;
};

}  // namespace

std::unique_ptr<StatusQuery> StatusQuery::Start(std::chrono::milliseconds now) {
  // Only the exact value "1" turns the query off.
  if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0)
    return nullptr;
  const std::optional<std::string> session = SessionBusAddress();
  if (!session) return nullptr;
  auto query = std::make_unique<BusStatusQuery>(*session, now);
  // No connection means there is nothing to poll, so the caller gets no query at all.
  if (query->Fd() < 0) return nullptr;
  return query;
}

}  // namespace a11y
