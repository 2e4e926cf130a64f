/*
 * Can take the desktop store's place through setShared(), and its secrets go when it is destroyed.
 * lookup() is inherited and works through load(), so it reports Found or Absent.
 */
#pragma once
// Credentials held in memory only, for tests.
#include <map>

#include "credentials/CredentialStore.h"

namespace platform {

class MemoryCredentialStore : public CredentialStore {
public:
    bool save(const std::string& account, const std::string& secret) override;
    std::optional<std::string> load(const std::string& account) const override;
    bool remove(const std::string& account) override;
    size_t size() const { return m_secrets.size(); }

private:
    std::map<std::string, std::string> m_secrets;
};

}  // namespace platform
