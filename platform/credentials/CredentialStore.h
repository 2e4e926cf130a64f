#pragma once
// Protected credential storage: secrets (the account password) kept by account name, away from
// the save file and the cloud copy. Values are never logged. The game reaches the store through
// shared(); tests put an in-memory store there.
#include <memory>
#include <optional>
#include <string>

namespace platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // False (logged without the secret) when it could not be kept.
    virtual bool save(const std::string& account, const std::string& secret) = 0;
    // Nothing when the account has no secret or the stored one cannot be read.
    virtual std::optional<std::string> load(const std::string& account) const = 0;

    enum class LookupStatus { Found, Absent, Refused };
    struct Lookup {
        LookupStatus status = LookupStatus::Absent;
        std::string secret;  // set when found
    };
    // As load(), but tells a secret that is not there from one the store refused to read (a file
    // or folder that is not safe, or damaged; the store logs why).
    virtual Lookup lookup(const std::string& account) const;
    virtual bool remove(const std::string& account) = 0;

    // The process-wide store: the desktop store in its default folder unless one was set.
    static CredentialStore* shared();
    static void setShared(std::unique_ptr<CredentialStore> store);
    // Back to the default (the desktop store, created on next use).
    static void resetShared();
};

}  // namespace platform
