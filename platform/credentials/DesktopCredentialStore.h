#pragma once
// Credentials on a desktop: one file per account in a folder of its own (owner-only, 0700), each
// file owner-only (0600) and replaced atomically. The file name is a digest of the account name,
// so no name can act as a path; the file keeps the name to guard against a digest collision.
// The folder must lie outside the game's writable folder, where the save file and its cloud copy
// live: a store pointed inside it refuses to work.
#include <string>

#include "credentials/CredentialStore.h"

namespace platform {

class DesktopCredentialStore : public CredentialStore {
public:
    // EMBERFOLD_CREDENTIALS_DIR, else $XDG_CONFIG_HOME/emberfold/credentials, else
    // $HOME/.config/emberfold/credentials.
    static std::string defaultFolder();

    explicit DesktopCredentialStore(std::string folder);

    bool save(const std::string& account, const std::string& secret) override;
    std::optional<std::string> load(const std::string& account) const override;
    Lookup lookup(const std::string& account) const override;
    bool remove(const std::string& account) override;

    const std::string& folder() const { return m_folder; }
    // Full path of the account's file (whether or not it exists); empty for an empty name.
    std::string fileFor(const std::string& account) const;

private:
    bool usable() const;
    // The folder as it stands, not followed if it is a link; false (logged) when it is not ours.
    bool folderSafe() const;
    bool ensureFolder() const;

    std::string m_folder;
};

}  // namespace platform
