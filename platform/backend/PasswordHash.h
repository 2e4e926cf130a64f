#pragma once
// Salted, slow password hashes for the stand-in server (PBKDF2-HMAC-SHA256). The clear password
// is never stored or logged; only salt, work factor and hash are.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::backend {

struct PasswordHash {
    std::string saltHex;  // 16 random bytes
    uint32_t iterations = 0;
    std::string hashHex;  // 32 bytes
};

PasswordHash hashPassword(std::string_view password, uint32_t iterations);
// Constant-time comparison of the derived key.
bool verifyPassword(std::string_view password, const PasswordHash& stored);
// n random bytes from the system's secure source, as lower-case hex.
std::string randomHex(size_t bytes);

}  // namespace platform::backend
