/*
 * Reads a source, an HTTP(S) address or a regular file, into one answer that holds either a body
 * or an error text. ReadSource does it all on the calling thread. SourceFetch starts a request or
 * reads the file in its constructor, and later copies the request's answer into its own when
 * asked.
 */
#include "platform/source_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool IsAddress(std::string_view source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

SourceAnswer Refused(std::string error) {
  return {false, {}, std::move(error)};
}

// Reads up to limit bytes; false on a read error.
bool ReadUpTo(int fd, size_t limit, std::string& out) {
  out.resize(limit);
  size_t got = 0;
  // One read may return fewer bytes than asked, so it repeats until the limit or the end of the
  // file; a call interrupted by a signal is tried again.
  while (got < limit) {
    ssize_t n = read(fd, out.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

}  // namespace

SourceAnswer ReadRegularFile(const std::string& file, size_t maxBytes) {
  // Without blocking: opening a pipe nobody writes to would wait for a writer.
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Refused("cannot read " + file + " (" + std::strerror(errno) + ")");
  struct stat info {};
  // Checks the opened descriptor, not the path, so the file tested is the one read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Refused(file + " is not a regular file");
  }
  std::string body;
  // One byte over the limit tells a full file from a larger one: with a limit of 100, a file of
  // 100 bytes passes and 101 bytes read means refusal.
  bool read = ReadUpTo(fd, maxBytes + 1, body);
  close(fd);
  if (!read) return Refused("cannot read " + file);
  if (body.size() > maxBytes) {
    return Refused(file + " is larger than " + std::to_string(maxBytes) + " bytes");
  }
  return {true, std::move(body), {}};
}

SourceAnswer ReadSource(const std::string& source, const engine::net::HttpLimits& limits,
                        const engine::net::CancelFlag* cancel) {
  if (!IsAddress(source)) return ReadRegularFile(source, limits.maxBodyBytes);
  engine::net::HttpAnswer answer = engine::net::HttpGet(source, limits, cancel);
  if (answer.outcome != engine::net::HttpAnswer::Outcome::Ok) return Refused(answer.error);
  return {true, std::move(answer.body), {}};
}

SourceFetch::SourceFetch(const std::string& source, const engine::net::HttpLimits& limits) {
  if (IsAddress(source)) {
    request_ = std::make_unique<engine::net::HttpRequest>(source, limits);
  } else {
    answer_ = ReadRegularFile(source, limits.maxBodyBytes);
  }
}

void SourceFetch::TakeRequestAnswer() {
  const engine::net::HttpAnswer* http = request_ ? request_->answer() : nullptr;
  if (!http) return;
  answer_ = http->outcome == engine::net::HttpAnswer::Outcome::Ok
                ? SourceAnswer{true, http->body, {}}
                : Refused(http->error);
  // Comes last because http points to the request's answer.
  request_.reset();
}

bool SourceFetch::ready() {
  if (!answer_) TakeRequestAnswer();
  return answer_.has_value();
}

bool SourceFetch::WaitFor(std::chrono::milliseconds limit) {
  // A file has its answer since the constructor, so only a request waits.
  if (!answer_ && request_ && request_->WaitFor(limit)) TakeRequestAnswer();
  return answer_.has_value();
}

}  // namespace platform
