// Writing a file whole or not at all: a temporary file in the same directory, renamed at the end.
#include "host/headless/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace aromatics {

bool AtomicFile::Fail(std::string& error, int reason) {
  Drop();
  error = "cannot write " + path_ + ": " + std::strerror(reason);
  return false;
}

bool AtomicFile::Open(std::string& error) {
  Drop();
  const size_t slash = path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string stem = dir;
  stem += '.';
  stem += name;
  stem += '.';
  stem += std::to_string(static_cast<long>(::getpid()));
  // A name taken already is a leftover of a killed run whose process had the same number.
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp_path_ = stem;
    if (attempt > 0) {
      temp_path_ += '-';
      temp_path_ += std::to_string(attempt);
    }
    temp_path_ += ".tmp";
    fd = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int reason = errno;
    temp_path_.clear();  // nothing of ours to remove
    return Fail(error, reason);
  }
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int reason = errno;
    ::close(fd);
    return Fail(error, reason);
  }
  return true;
}

bool AtomicFile::Close(std::string& error, int write_errno) {
  if (stream_ == nullptr) return Fail(error, EBADF);
  int reason = write_errno;
  if (reason == 0 && std::ferror(stream_)) reason = EIO;
  // Closing flushes what is still buffered: a full disk may show only here.
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (reason == 0 && !closed) reason = errno != 0 ? errno : EIO;
  if (reason != 0) return Fail(error, reason);
  return true;
}

bool AtomicFile::CanPublish(std::string& error) {
  struct stat standing {};
  if (::lstat(path_.c_str(), &standing) != 0) return true;  // nothing there, or rename will say
  if (S_ISDIR(standing.st_mode)) return Fail(error, EISDIR);
  return true;
}

bool AtomicFile::Publish(std::string& error) {
  if (stream_ != nullptr || temp_path_.empty()) return Fail(error, EBADF);
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) return Fail(error, errno);
  temp_path_.clear();
  return true;
}

void AtomicFile::Drop() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

}  // namespace aromatics
