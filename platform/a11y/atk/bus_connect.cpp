// The bridge's connection to the accessibility bus, made before the bridge
// starts: libatspi connects and greets with libdbus's blocking calls, which
// wait as long as the bus makes them (for ever, for a bus that never answers
// the login), so that is done here on a thread of its own. The bridge later
// finds the connection made and takes it.
#include <atspi/atspi.h>
#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace a11y::atk {

namespace {

// Whatever GLib, libatspi or the bridge have to say goes nowhere: the
// program shows the user no failure.
GLogWriterOutput Quiet(GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; }
void QuietHandler(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

std::atomic<bool> connecting{false};

}  // namespace

}  // namespace a11y::atk

extern "C" __attribute__((visibility("default"))) int tolven_connect_atk_bus(const char* bus_address) {
  using namespace a11y::atk;
  static bool quiet = false;
  if (!quiet) {  // once: GLib allows a single writer
    g_log_set_writer_func(Quiet, nullptr, nullptr);
    g_log_set_default_handler(QuietHandler, nullptr);
    quiet = true;
  }
  // A thread still waiting for a bus keeps libatspi's connection to itself.
  if (connecting.exchange(true)) return -1;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    connecting = false;
    return -1;
  }
  // The address is known already: libatspi need not ask for it again.
  g_setenv("AT_SPI_BUS_ADDRESS", bus_address, TRUE);
  try {
    std::thread([told = ends[1]] {
      const char connected = atspi_get_a11y_bus() ? 1 : 0;
      connecting = false;
      // The program may have stopped listening: no SIGPIPE for that.
      send(told, &connected, 1, MSG_NOSIGNAL);
      close(told);
    }).detach();
  } catch (const std::system_error&) {
    close(ends[0]);
    close(ends[1]);
    connecting = false;
    return -1;
  }
  return ends[0];
}
