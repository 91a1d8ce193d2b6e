/* System/Random/SplitMix/detail/Init.h — the C seed source behind
 * System/Random/SplitMix/Init.hpp, with the pieces its tests reach.
 *
 * splitmix_init() reads 8 bytes (one element of size 8) from "/dev/urandom"
 * opened in mode "r" and returns them in host byte order. A device that
 * opens but does not give 8 bytes yields 0xfeed1000, every time. A device
 * that does not open yields the mix of the time of day, the processor clock
 * and the process id (splitmix_time_mix).
 *
 * Kept as it is, and worth knowing: after a short read every process gets
 * the same seed, and the mix has little entropy (a guessable time, a small
 * clock reading and a process id).
 *
 * Thread-safety: reentrant; every call has its own stream and buffer. */
#ifndef VESTRA_SPLITMIX_DETAIL_INIT_H
#define VESTRA_SPLITMIX_DETAIL_INIT_H

#include <stdint.h>
#include <vestra/export.hpp>

#ifdef __cplusplus
extern "C" {
#endif

/* A new seed from the random device or its fallbacks. */
VESTRA_API uint64_t splitmix_init(void);
/* The same steps with another device path (the tests' seam). */
VESTRA_API uint64_t splitmix_init_from(const char *device);
/* seconds ^ microseconds ^ (clock << 16) ^ (pid << 32), bits shifted out lost. */
VESTRA_API uint64_t splitmix_time_mix(uint64_t seconds, uint64_t microseconds, uint64_t clock_value, uint32_t pid);

#ifdef __cplusplus
}
#endif

#endif
