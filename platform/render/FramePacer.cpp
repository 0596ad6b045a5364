#include "platform/render/FramePacer.h"

#include <epoxy/gl.h>

namespace platform {

FramePacer::~FramePacer() {
  for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
}

void FramePacer::FrameSubmitted() {
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
  // Flushed: the fence is on its way to the GPU, so the wait below cannot stall for ever.
  glFlush();
  while (static_cast<int>(fences_.size()) > framesAhead_) {
    GLsync oldest = static_cast<GLsync>(fences_.front());
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(oldest);
    fences_.pop_front();
  }
}

}  // namespace platform
