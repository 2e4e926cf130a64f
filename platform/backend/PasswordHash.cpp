/*
 * Derives password hashes with OpenSSL's PBKDF2 and checks passwords against them. hashPassword
 * draws a fresh salt each time, so hashing one password twice gives different results;
 * verifyPassword repeats the derivation with the stored salt and iteration count, then compares
 * the keys.
 */
#include "backend/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>
#include "engine/data/Hex.h"

namespace platform::backend {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string toHex(const unsigned char* bytes, size_t n) { return engine::hexEncode(bytes, n); }

bool fromHex(std::string_view hex, std::vector<unsigned char>& out) {
    std::string bytes;
    if (!engine::hexDecode(hex, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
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
    // Failure gives an empty string, which callers must tell apart from a real value.
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) return {};
    return toHex(buf.data(), buf.size());
}

PasswordHash hashPassword(std::string_view password, uint32_t iterations) {
    PasswordHash h;
    if (iterations == 0) iterations = 1;
    std::vector<unsigned char> salt(kSaltBytes);
    // A failure here or in derive returns h with iterations still 0, a value verifyPassword
    // rejects, so it can never match a password.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return h;
    unsigned char key[kHashBytes];
    if (!derive(password, salt, iterations, key)) return h;
    h.saltHex = toHex(salt.data(), salt.size());
    h.iterations = iterations;
    h.hashHex = toHex(key, kHashBytes);
    // A plain memset just before the buffer goes out of scope may be optimised away; this call is
    // not.
    OPENSSL_cleanse(key, sizeof key);
    return h;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    std::vector<unsigned char> salt, expected;
    // The size must match because the comparison below reads kHashBytes from expected whatever its
    // length.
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
