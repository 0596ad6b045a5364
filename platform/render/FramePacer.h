#pragma once
// FramePacer: keeps the CPU at most `framesAhead` frames ahead of the GPU.
//
// Without it a frame loop that outruns the GPU queues frame after frame in the driver. A
// software rasteriser (llvmpipe) makes a new binned scene, with its own memory, for each
// frame it is behind and keeps them all for the life of the context: the slower its threads
// (two, or a busy machine), the more frames pile up and the more memory the game keeps for
// good (tens of megabytes over a race). One frame ahead keeps the CPU and the GPU working at
// the same time, as a swap chain of two buffers does.
//
// Call FrameSubmitted() after each swap. Needs a current GL context; destroy it before the window.
#include <deque>

namespace platform {

class FramePacer {
 public:
  explicit FramePacer(int framesAhead = 1) : framesAhead_(framesAhead < 0 ? 0 : framesAhead) {}
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Marks the end of a frame's commands and waits until no more than framesAhead of the
  // frames marked so far are still unfinished on the GPU.
  void FrameSubmitted();
  // Frames marked and not yet known to be finished.
  int framesInFlight() const { return static_cast<int>(fences_.size()); }

 private:
  int framesAhead_;
  std::deque<void*> fences_;  // GLsync, oldest first
};

}  // namespace platform
