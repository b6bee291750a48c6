/*
 * Bounds the time spent connecting by a real-time alarm whose handler writes a ready-made line and
 * ends the process. The constructor prepares text and descriptor, then installs the handler, then
 * starts the timer; the destructor undoes this in reverse. The state is global because a signal
 * handler gets no object.
 */
#include "platform/backend/x11/connection_deadline.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/rtl/translation.h"

namespace backend::x11 {
namespace {

// Made before the alarm is armed: the handler may only write and end. Its
// own copy of stderr, which is muted while Xlib connects.
char message[256];
int message_length = 0;
int error_output = -1;
struct sigaction previous;

void GiveUp(int) {
  // write and _exit may be called from a signal handler; stdio and exit may not.
  [[maybe_unused]] const ssize_t written =
      ::write(error_output, message, std::size_t(message_length));
  ::_exit(1);
}

void SetAlarm(long seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

ConnectionDeadline::ConnectionDeadline(const std::string& display_name) {
  const std::string said = rtl::Printf(
      rtl::Translated("the X display \"%s\" did not answer within %lld seconds"),
      display_name.substr(0, 160).c_str(), static_cast<long long>(kConnectionDeadline.count()));
  const int length = std::snprintf(message, sizeof message, "tolven: %s\n", said.c_str());
  // snprintf returns the length it wanted: 300 becomes 255 here, which leaves out the terminating
  // null.
  message_length = length < 0 ? 0 : std::min<int>(length, sizeof message - 1);
  error_output = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  struct sigaction action{};
  action.sa_handler = GiveUp;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGALRM, &action, &previous);
  SetAlarm(static_cast<long>(kConnectionDeadline.count()));
}

ConnectionDeadline::~ConnectionDeadline() {
  // Stopped before the old handler returns, since a late SIGALRM under the default action would
  // kill the program.
  SetAlarm(0);
  ::sigaction(SIGALRM, &previous, nullptr);
  if (error_output >= 0) ::close(error_output);
  error_output = -1;
}

}  // namespace backend::x11
