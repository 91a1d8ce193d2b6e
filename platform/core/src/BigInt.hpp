// The GMP number behind a large `Integer`, and a scoped GMP integer for the
// library's own exact arithmetic. Private to the library.
#pragma once

#include <gmp.h>

namespace platform::detail {

struct BigInt {
  mpz_t z;
  BigInt() { mpz_init(z); }
  ~BigInt() { mpz_clear(z); }
  BigInt(const BigInt&) = delete;
  BigInt& operator=(const BigInt&) = delete;
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
};

}  // namespace platform::detail
