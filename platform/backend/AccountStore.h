#pragma once
// The stand-in server's state and call handling, apart from HTTP so it can be read on its own:
// accounts by device id and by e-mail, salted password hashes, per-account user data with its
// version, session tickets. Every call runs under one lock (requests arrive on server threads).
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/PasswordHash.h"

namespace platform::backend {

struct StoredValue {
    std::string value;
    std::string lastUpdated;  // "2026-12-26T08:00:00.000Z"
    std::string permission;   // "Private" or "Public"
};

struct Account {
    std::string playFabId;
    std::vector<std::string> devices;
    std::string username;
    std::string email;  // login e-mail, set with the user name and password
    std::string contactEmail;
    std::string displayName;
    std::optional<PasswordHash> password;
    uint32_t dataVersion = 0;
    std::map<std::string, StoredValue> data;
};

struct CallResult {
    int httpStatus = 200;
    uint32_t errorCode = 0;  // 0 on success
    nlohmann::json body;
};

struct RecoveryMail {
    std::string email;
    std::string templateId;
    std::string playFabId;
};

// One request as the log keeps it: secrets (any field named like "Password") are masked.
struct RequestRecord {
    std::string call;
    int httpStatus = 0;
    uint32_t errorCode = 0;
    std::string body;
};

class AccountStore {
public:
    struct Options {
        std::string titleId;
        // Empty: memory only. Otherwise accounts live in dataDir/accounts.json, written atomically.
        std::string dataDir;
        uint32_t passwordIterations = 100000;
    };

    explicit AccountStore(Options options);

    // Reads the data folder (creating it, owner-only, when missing). A damaged file is moved
    // aside, logged, and the store starts empty, so nothing is overwritten. False only when the
    // folder cannot be made.
    bool load();

    // One call: name as in "/Client/{name}", raw JSON body, the X-Authorization header.
    CallResult handle(const std::string& call, const std::string& body, const std::string& ticket);

    // Test hooks: the next request of that call fails with this reply.
    void injectFailure(const std::string& call, int httpStatus, uint32_t errorCode);

    // Inspection (copies, taken under the lock).
    std::vector<RequestRecord> requests() const;
    size_t countRequests(const std::string& call) const;
    std::optional<Account> accountById(const std::string& playFabId) const;
    std::optional<Account> accountByDevice(const std::string& deviceId) const;
    std::optional<Account> accountByEmail(const std::string& email) const;
    std::vector<RecoveryMail> recoveryMails() const;
    size_t accountCount() const;
    // Bytes of the accounts file as written (empty when memory only).
    std::string persistedText() const;
    std::string accountsFile() const;

private:
    CallResult dispatch(const std::string& call, const nlohmann::json& body, const std::string& ticket);
    CallResult loginWithDevice(const nlohmann::json& body);
    CallResult loginWithEmail(const nlohmann::json& body);
    CallResult addUsernamePassword(Account& account, const nlohmann::json& body);
    CallResult addContactEmail(Account& account, const nlohmann::json& body);
    CallResult updateDisplayName(Account& account, const nlohmann::json& body);
    CallResult sendRecoveryEmail(const nlohmann::json& body);
    CallResult getUserData(const Account& account, const nlohmann::json& body);
    CallResult updateUserData(Account& account, const nlohmann::json& body);

    CallResult loginResult(Account& account, bool newlyCreated, const nlohmann::json& body);
    Account* findById(const std::string& id);
    Account* findByEmail(const std::string& email);
    Account* findByUsername(const std::string& username);
    std::string newPlayFabId() const;
    void persist();
    nlohmann::json toJson() const;
    bool fromJson(const nlohmann::json& doc);

    Options m_options;
    mutable std::mutex m_mutex;
    std::vector<Account> m_accounts;
    std::map<std::string, std::string> m_sessions;  // ticket -> player id
    std::map<std::string, CallResult> m_injected;
    std::vector<RequestRecord> m_requests;
    std::vector<RecoveryMail> m_mails;
};

// Masks every value whose key contains "password" (any case), at any depth.
nlohmann::json redactSecrets(const nlohmann::json& body);

}  // namespace platform::backend
