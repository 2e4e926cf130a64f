/*
 * Keeps the process-wide credential store in a function-local slot that is filled on first use,
 * and supplies a lookup() built on load() for stores that do not override it.
 */
#include "credentials/CredentialStore.h"

#include "credentials/DesktopCredentialStore.h"

namespace platform {
namespace {
std::unique_ptr<CredentialStore>& slot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}
}  // namespace

CredentialStore::Lookup CredentialStore::lookup(const std::string& account) const {
    std::optional<std::string> secret = load(account);
    // load() gives no reason for an empty result, so this version reports Absent and never
    // Refused.
    if (!secret) return {};
    return Lookup{LookupStatus::Found, std::move(*secret)};
}

CredentialStore* CredentialStore::shared() {
    if (!slot()) slot() = std::make_unique<DesktopCredentialStore>(DesktopCredentialStore::defaultFolder());
    return slot().get();
}

// Destroys the previous store, so a pointer taken earlier from shared() must not be used
// afterwards.
void CredentialStore::setShared(std::unique_ptr<CredentialStore> store) {
    slot() = std::move(store);
}

void CredentialStore::resetShared() {
    slot().reset();
}

}  // namespace platform
