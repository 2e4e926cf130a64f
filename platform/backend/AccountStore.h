#pragma once
// The stand-in server's state and call handling, apart from HTTP so it can be read on its own:
// accounts by device id and by e-mail, salted password hashes, per-account user data with its
// version, session tickets. Every call runs under one lock (requests arrive on server threads).
#include <cstdint>
#include <deque>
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

// One request as the log keeps it: secrets (any field named like "Password") are masked, and a
// body longer than the log's cap is cut there (it then ends in "...").
struct RequestRecord {
    std::string call;
    int httpStatus = 0;
    uint32_t errorCode = 0;
    std::string body;
};

// The calls the server answers; any other name gets 404.
inline constexpr const char* kApiCalls[] = {"LoginWithAndroidDeviceID",
                                            "LoginWithEmailAddress",
                                            "SendAccountRecoveryEmail",
                                            "UpdateUserTitleDisplayName",
                                            "AddUsernamePassword",
                                            "AddOrUpdateContactEmail",
                                            "GetUserData",
                                            "UpdateUserData"};

// Request bodies nest at most this deep; deeper ones are refused before anything walks them.
inline constexpr size_t kMaxJsonDepth = 64;

// A reply in the service's error form.
CallResult errorResult(uint32_t code, const std::string& message, int httpStatus = 400);

class AccountStore {
public:
    struct Options {
        std::string titleId;
        // Empty: memory only. Otherwise accounts live in dataDir/accounts.json, written atomically.
        std::string dataDir;
        uint32_t passwordIterations = 100000;
        // The request log keeps the most recent requests only, each body cut to a size.
        size_t requestLogSize = 256;
        size_t requestLogBodyBytes = 16 * 1024;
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

    // Inspection (copies, taken under the lock). requests() holds the most recent ones (see
    // Options); countRequests counts every request of a call since the start.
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
    std::deque<RequestRecord> m_requests;
    std::map<std::string, size_t> m_callCounts;  // calls of the API only, so the map stays small
    std::vector<RecoveryMail> m_mails;
};

// Masks every value whose key contains "password" (any case), at any depth up to kMaxJsonDepth;
// what lies deeper is replaced by null.
nlohmann::json redactSecrets(const nlohmann::json& body);

}  // namespace platform::backend
