/*
 * On Linux, gives the calling thread the batch policy and nice value 10, by its own thread id;
 * elsewhere does nothing.
 */
#include "toolkit/sdl/background_priority.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tk::sdl {

void runInBackground() {
#ifdef __linux__
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
  setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace tk::sdl
