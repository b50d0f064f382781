// Reading a key-script file: only a readable regular file of bounded size is taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/headless/key_script.h"
#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

// A descriptor closed on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
  const std::string prefix = "cannot read " + EscapeForMessage(path) + ": ";
  auto fail = [&](const std::string& reason) {
    error = prefix + reason;
    return false;
  };
  // Without O_NONBLOCK, opening a pipe with no writer would wait for ever.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return fail(std::strerror(errno));
  struct stat info;
  if (::fstat(file.fd, &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("is a directory");
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  const std::string too_large = "larger than " + std::to_string(kMaxScriptFileBytes >> 20) + " MiB";
  if (static_cast<unsigned long long>(info.st_size) > kMaxScriptFileBytes) return fail(too_large);

  // The file may still grow while it is read: never take more than the limit.
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > kMaxScriptFileBytes) return fail(too_large);
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace aromatics
