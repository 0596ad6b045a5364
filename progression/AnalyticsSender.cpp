/*
 * Posts the unsent tail of an append-only file from a worker thread and remembers in a mark file
 * how far it got. Kick starts Work, which repeats SendPending as long as it succeeds and another
 * Kick came meanwhile. The two threads share busy_, again_ and notes_ under mutex_, and abort_ as
 * an atomic. worker_ itself has no lock, so Kick, WaitIdle and Stop belong on one thread.
 */
#include "progression/AnalyticsSender.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/files/Quote.h"
#include "platform/net/HttpsGet.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The byte count the mark file holds; 0 when there is none or it is not a number.
std::uint64_t ReadMark(const std::string& markFile) {
  // A missing file gives an empty text, which from_chars rejects, so the mark is 0. Text such as
  // "12x" is refused too, because the number must reach the end of the line.
  std::ifstream in(markFile, std::ios::binary);
  std::string text;
  std::getline(in, text);
  std::uint64_t mark = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mark);
  return ec == std::errc() && end == text.data() + text.size() ? mark : 0;
}

bool WriteMark(const std::string& markFile, std::uint64_t mark) {
  const std::string next = markFile + ".new";
  {
    // The block closes the stream before the rename. The flush comes first so that a failed write
    // shows in the stream's state while the old mark is still in place.
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    out << mark << '\n';
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(next, markFile, ec);
  return !ec;
}

std::size_t CountLines(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

std::string Lines(std::size_t n) { return std::to_string(n) + (n == 1 ? " analytics line" : " analytics lines"); }

}  // namespace

AnalyticsSender::AnalyticsSender(std::string url, std::string caBundle, std::string file, bool waitForReply)
    : url_(std::move(url)), caBundle_(std::move(caBundle)), file_(std::move(file)), waitForReply_(waitForReply) {}

AnalyticsSender::~AnalyticsSender() { Stop(); }

void AnalyticsSender::Stop() {
  // The flag is not cleared again: after Stop, a Kick may still start a worker, but its loop posts
  // nothing.
  abort_.store(true);
  if (worker_.joinable()) worker_.join();
}

void AnalyticsSender::Kick() {
  {
    std::lock_guard lock(mutex_);
    if (busy_) {
      again_ = true;
      return;
    }
    busy_ = true;
  }
  // The last worker has finished (busy_ was false): its join returns at once.
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error& e) {
    std::lock_guard lock(mutex_);
    // Without this reset, later Kicks would only set again_ for a worker that does not exist.
    busy_ = false;
    notes_.emplace_back(platform::LogLevel::Warning, std::string("Analytics not sent: the send could not start (") + e.what() + ")");
    return;
  }
  // This join must stay outside the lock, since Work needs mutex_ to finish.
  if (waitForReply_) worker_.join();
}

void AnalyticsSender::WaitIdle() {
  if (worker_.joinable()) worker_.join();
}

void AnalyticsSender::Drain(platform::Log& log) {
  std::vector<std::pair<platform::LogLevel, std::string>> notes;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short: the log is written after it is released, so the worker can go
    // on adding notes.
    notes.swap(notes_);
  }
  for (const auto& [level, line] : notes) log.Write(level, line);
}

void AnalyticsSender::Note(platform::LogLevel level, std::string line) {
  std::lock_guard lock(mutex_);
  notes_.emplace_back(level, std::move(line));
}

void AnalyticsSender::Work() {
  while (true) {
    const bool ok = SendPending();
    // again_ is read and busy_ cleared under one lock. A Kick therefore either leaves again_ for
    // this test or finds busy_ false and starts a new worker; it cannot fall between.
    std::lock_guard lock(mutex_);
    // After a failure the lines wait for the next event's send, not a retry at once.
    if (!ok || !again_ || abort_.load()) {
      again_ = false;
      busy_ = false;
      return;
    }
    again_ = false;
  }
}

bool AnalyticsSender::SendPending() {
  const std::string markFile = MarkFileOf(file_);
  std::error_code ec;
  // The size is taken once; lines appended during the send are left to the next SendPending.
  const std::uint64_t size = fs::file_size(file_, ec);
  if (ec) return true;  // nothing recorded yet
  std::uint64_t mark = ReadMark(markFile);
  if (mark > size) mark = 0;  // the file was started again
  std::ifstream in(file_, std::ios::binary);
  while (mark < size && !abort_.load()) {
    // For a file of 100000 bytes the first read takes 65536. If its last newline is at index
    // 64999, 65000 bytes are posted and the next read starts at 65000.
    const std::uint64_t want = std::min<std::uint64_t>(size - mark, kBatchBytes);
    std::string batch(static_cast<std::size_t>(want), '\0');
    // A short read leaves the stream in a failed state, in which seekg would do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(mark));
    in.read(batch.data(), static_cast<std::streamsize>(want));
    batch.resize(static_cast<std::size_t>(in.gcount()));
    // Whole lines only: a line still being written waits for the next send.
    const std::size_t end = batch.rfind('\n');
    if (end == std::string::npos) {
      if (batch.size() < kBatchBytes) return true;
      Note(platform::LogLevel::Warning, "Analytics: a line of " + platform::QuoteValue(file_) + " is longer than " +
                                            std::to_string(kBatchBytes) + " bytes and is not sent");
      return false;
    }
    batch.resize(end + 1);
    platform::HttpsRequest request;
    request.url = url_;
    request.caBundle = caBundle_;
    request.timeoutMs = kTimeoutMs;
    // Stop ends a post in flight through this pointer, and joins the worker before abort_ goes
    // away.
    request.abort = &abort_;
    const platform::HttpsResult result = platform::HttpsPost(request, batch, "application/x-ndjson");
    const std::size_t lines = CountLines(batch);
    if (!result.ok) {
      Note(platform::LogLevel::Warning, Lines(lines) + " not sent to " + platform::QuoteValue(url_) + ": " + result.error +
                                            "; they stay in the file for the next send");
      return false;
    }
    mark += batch.size();
    // Saved after each batch, so a failure later on repeats only the batches after this one.
    if (!WriteMark(markFile, mark)) {
      Note(platform::LogLevel::Warning, Lines(lines) + " sent to " + platform::QuoteValue(url_) +
                                            ", but the mark of what is sent cannot be saved; they may be sent again");
      return false;
    }
    Note(platform::LogLevel::Info, Lines(lines) + " sent to " + platform::QuoteValue(url_));
  }
  return true;
}

}  // namespace game
