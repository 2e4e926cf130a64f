#include "backend/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace platform::backend {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string toHex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

bool fromHex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.size() % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return true;
}

bool derive(std::string_view password, const std::vector<unsigned char>& salt, uint32_t iterations,
            unsigned char* out) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) return {};
    return toHex(buf.data(), buf.size());
}

PasswordHash hashPassword(std::string_view password, uint32_t iterations) {
    PasswordHash h;
    if (iterations == 0) iterations = 1;
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return h;
    unsigned char key[kHashBytes];
    if (!derive(password, salt, iterations, key)) return h;
    h.saltHex = toHex(salt.data(), salt.size());
    h.iterations = iterations;
    h.hashHex = toHex(key, kHashBytes);
    OPENSSL_cleanse(key, sizeof key);
    return h;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    std::vector<unsigned char> salt, expected;
    if (stored.iterations == 0 || !fromHex(stored.saltHex, salt) || salt.empty() ||
        !fromHex(stored.hashHex, expected) || expected.size() != kHashBytes)
        return false;
    unsigned char key[kHashBytes];
    if (!derive(password, salt, stored.iterations, key)) return false;
    const bool same = CRYPTO_memcmp(key, expected.data(), kHashBytes) == 0;
    OPENSSL_cleanse(key, sizeof key);
    return same;
}

}  // namespace platform::backend
