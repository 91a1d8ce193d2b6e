/* The system seed source: eight bytes of the random device, or, where the
 * device does not open, a mix of the time of day, the processor clock and
 * the process id. Every call opens, reads and closes the device anew. */
#include <System/Random/SplitMix/detail/Init.h>

#include <stdio.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

uint64_t splitmix_time_mix(uint64_t seconds, uint64_t microseconds, uint64_t clock_value, uint32_t pid) {
  return seconds ^ microseconds ^ (clock_value << 16) ^ ((uint64_t)pid << 32);
}

uint64_t splitmix_init_from(const char *device) {
  FILE *f = fopen(device, "r");
  if (f != NULL) {
    uint64_t seed = 0;
    size_t got = fread(&seed, 8, 1, f);
    (void)fclose(f);
    return got == 1 ? seed : UINT64_C(0xfeed1000);
  }
  struct timeval tv;
  memset(&tv, 0, sizeof tv);
  (void)gettimeofday(&tv, NULL);
  uint64_t c = (uint64_t)clock();
  uint32_t pid = (uint32_t)getpid();
  return splitmix_time_mix((uint64_t)tv.tv_sec, (uint64_t)tv.tv_usec, c, pid);
}

uint64_t splitmix_init(void) { return splitmix_init_from("/dev/urandom"); }
