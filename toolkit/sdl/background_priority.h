// Puts the calling thread at background priority, where the system has such a thing.
#pragma once

namespace tk::sdl {

// For the image decoders: a worker woken by the frame thread would otherwise often take that
// thread's core for the length of a decode (the scheduler prefers a waking thread); at
// background priority it waits for a free one instead.
void runInBackground();

}  // namespace tk::sdl
