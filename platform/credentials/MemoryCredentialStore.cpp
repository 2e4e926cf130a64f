/*
 * Keeps secrets in a map by account name: saving under an empty name fails, a second save replaces
 * the first, and remove() is false when nothing was stored.
 */
#include "credentials/MemoryCredentialStore.h"

namespace platform {

bool MemoryCredentialStore::save(const std::string& account, const std::string& secret) {
    if (account.empty()) return false;
    m_secrets[account] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::load(const std::string& account) const {
    auto it = m_secrets.find(account);
    if (it == m_secrets.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::remove(const std::string& account) {
    return m_secrets.erase(account) > 0;
}

}  // namespace platform
