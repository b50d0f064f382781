// A file written whole or not at all: written under a temporary name beside it, renamed over
// it only once complete.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace aromatics {

// The bytes go to a temporary file in the same directory (".NAME.PID.tmp": no shot's name
// starts with a dot); Publish renames it over `path`. Until then `path` keeps what it held, and
// a file dropped on the way (a failed write, Publish never reached) leaves nothing behind.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path) : path_(std::move(path)) {}
  ~AtomicFile() { Drop(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& path() const { return path_; }
  // Creates the temporary file; false (with `error` set to "cannot write PATH: reason") when it
  // cannot be made.
  bool Open(std::string& error);
  // Where to write, between Open and Close.
  std::FILE* stream() const { return stream_; }
  // Closes the temporary file; false (with `error` set) when a write failed on the way
  // (`write_errno` when the caller saw it, else the stream's own error) or closing did, and the
  // temporary file is then removed.
  bool Close(std::string& error, int write_errno = 0);
  // Whether Publish can replace what stands at `path` (nothing, a file or a link; not a
  // directory); false (with `error` set, the temporary file removed) when it cannot. Files
  // published together are all checked first, so that none is renamed when one would fail.
  bool CanPublish(std::string& error);
  // Renames the closed temporary file over `path`; false (with `error` set) on failure, the
  // temporary file then removed.
  bool Publish(std::string& error);
  // Removes the temporary file, if there is one, leaving `path` as it was.
  void Drop();

 private:
  bool Fail(std::string& error, int reason);

  std::string path_;
  std::string temp_path_;
  std::FILE* stream_ = nullptr;
};

}  // namespace aromatics
