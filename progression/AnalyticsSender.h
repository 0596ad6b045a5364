#pragma once
// AnalyticsSender: sends the analytics file's lines that are not sent yet to one https://
// address, as POSTs of JSON lines (platform/net/HttpsGet.h: certificate checked, no redirects,
// time-outs, size caps), on a worker thread of its own.
//
// How it works
// - The file is only ever appended to. Beside it, "<file>.sent" holds how many of its bytes are
//   sent: the worker reads the whole lines past that mark (at most kBatchBytes a POST), posts
//   them, and moves the mark past them only after a 2xx. A failure leaves the mark where it was,
//   so those lines go with the next send; nothing is marked sent that the server did not take.
// - Kick() starts the worker, or, when it is busy, asks it to look once more when it is done:
//   a frame never waits for the network. A sender made with `waitForReply` (a headless run)
//   sends before Kick returns instead, so the log of a headless run comes out the same.
// - The mark is written to a new file that then replaces the old one: a kill mid-write leaves
//   the old mark, and at worst lines are sent again, never skipped. A mark past the end of the
//   file (the file was removed) starts again from its beginning.
// - The worker never logs: each outcome becomes a line that Drain() hands to the game's log on
//   the game's thread ("3 analytics lines sent to 'https://...'", or why not and that they wait).
// - Destroying the sender stops a send in flight (the abort flag) and joins the worker.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace game {

class AnalyticsSender {
 public:
  static constexpr std::size_t kBatchBytes = 64 * 1024;
  static constexpr long kTimeoutMs = 5000;

  AnalyticsSender(std::string url, std::string caBundle, std::string file, bool waitForReply = false);
  ~AnalyticsSender();
  AnalyticsSender(const AnalyticsSender&) = delete;
  AnalyticsSender& operator=(const AnalyticsSender&) = delete;

  void Kick();
  // Waits until no send is in flight.
  void WaitIdle();
  // Stops a send in flight (its lines stay unsent) and waits for the worker.
  void Stop();
  // Writes what the worker did since the last call to `log`.
  void Drain(platform::Log& log);

  const std::string& url() const { return url_; }
  static std::string MarkFileOf(const std::string& file) { return file + ".sent"; }

 private:
  void Work();
  // Sends what is past the mark, batch by batch; false after a failure.
  bool SendPending();
  void Note(platform::LogLevel level, std::string line);

  std::string url_;
  std::string caBundle_;
  std::string file_;
  bool waitForReply_;
  std::atomic<bool> abort_{false};
  std::mutex mutex_;
  bool busy_ = false;   // the worker is running (under mutex_)
  bool again_ = false;  // a Kick came while it was (under mutex_)
  std::thread worker_;
  std::vector<std::pair<platform::LogLevel, std::string>> notes_;  // under mutex_
};

}  // namespace game
