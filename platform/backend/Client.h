#pragma once
// The back-end client: the calls the game makes, as the service's HTTP JSON API (one POST per
// call to {base}/Client/{Call}, the session ticket in X-Authorization after a sign-in), over the
// engine's HTTP client. Every result, success or failure, arrives on the main thread in a later
// frame (MainThread::drain), never inside the call, as the SDK's callbacks would.
//
// Failures carry the service's numeric errorCode unchanged; a reply that never came or cannot be
// read carries one of our codes from backend/Errors.h (kErrorConnection, kErrorBadReply, ...).
// Request bodies are never logged: they can hold a password.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/Errors.h"

namespace platform::backend {

struct ApiError {
    uint32_t errorCode = kErrorConnection;
    long httpStatus = 0;
    std::string error;         // "InvalidParams", ...
    std::string errorMessage;  // the service's text
    // One line for the log: "InvalidParams (1000): Invalid input parameters". Holds no request data.
    std::string report() const;
};

struct UserDataRecord {
    std::string value;
    std::string lastUpdated;
    std::string permission;
};
using UserDataMap = std::map<std::string, UserDataRecord>;

struct InfoRequestParameters {
    bool getCharacterInventories = false;
    bool getTitleData = false;
    bool getUserData = false;
    bool getUserVirtualCurrency = false;
};

struct LoginResult {
    std::string sessionTicket;
    std::string playFabId;
    bool newlyCreated = false;
    bool hasInfoResultPayload = false;
    UserDataMap userData;
    uint32_t userDataVersion = 0;
};

struct LoginWithAndroidDeviceIdRequest {
    std::string androidDeviceId;
    std::string androidDevice;  // device name
    std::string os;
    bool createAccount = true;
    InfoRequestParameters infoRequestParameters;
};

struct LoginWithEmailAddressRequest {
    std::string email;
    std::string password;
    InfoRequestParameters infoRequestParameters;
};

struct AddUsernamePasswordRequest {
    std::string username;
    std::string email;
    std::string password;
};

struct GetUserDataRequest {
    std::string playFabId;
    std::vector<std::string> keys;  // empty: every key
    std::optional<uint32_t> ifChangedFromDataVersion;
};

struct GetUserDataResult {
    std::string playFabId;
    uint32_t dataVersion = 0;
    UserDataMap data;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::string> data;
    std::string permission;  // empty: the service's default
};

template <class T>
using ResultCallback = std::function<void(const T&)>;
using ErrorCallback = std::function<void(const ApiError&)>;
using EmptyCallback = std::function<void()>;

class Client {
public:
    static Client* getInstance();
    // Forgets the session; replies still in flight are dropped (tests).
    static void destroyInstance();

    // The title id comes from Settings; a successful sign-in keeps its session ticket for the
    // authenticated calls below.
    void loginWithAndroidDeviceId(const LoginWithAndroidDeviceIdRequest& request,
                                  ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
    void loginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                               ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
    void updateUserTitleDisplayName(const std::string& displayName, ResultCallback<std::string> onSuccess,
                                    ErrorCallback onError);
    void addUsernamePassword(const AddUsernamePasswordRequest& request, ResultCallback<std::string> onSuccess,
                             ErrorCallback onError);
    void addOrUpdateContactEmail(const std::string& emailAddress, EmptyCallback onSuccess,
                                 ErrorCallback onError);
    // The template id and the title id come from Settings.
    void sendAccountRecoveryEmail(const std::string& email, EmptyCallback onSuccess, ErrorCallback onError);
    void getUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                     ErrorCallback onError);
    void updateUserData(const UpdateUserDataRequest& request, ResultCallback<uint32_t> onDataVersion,
                        ErrorCallback onError);

    // Any call: data is the reply's "data" object on success.
    using RawCallback = std::function<void(bool ok, const nlohmann::json& data, const ApiError& error)>;
    void call(const std::string& callName, const nlohmann::json& body, bool authenticated, RawCallback done);

    bool hasSession() const { return !m_sessionTicket.empty(); }
    void clearSession() { m_sessionTicket.clear(); }
    // Requests sent whose results have not been delivered yet.
    size_t pendingCalls() const { return *m_pending; }

    ~Client();

private:
    Client();
    void fail(RawCallback done, uint32_t code, const std::string& message);
    void signIn(const std::string& callName, nlohmann::json body, ResultCallback<LoginResult> onSuccess,
                ErrorCallback onError);
    // Calls whose result is one text field of "data", or nothing at all.
    void callForText(const std::string& callName, const nlohmann::json& body, bool authenticated,
                     const char* field, ResultCallback<std::string> onSuccess, ErrorCallback onError);
    void callForNothing(const std::string& callName, const nlohmann::json& body, bool authenticated,
                        EmptyCallback onSuccess, ErrorCallback onError);

    std::string m_sessionTicket;
    // Shared with replies in flight so a destroyed client is noticed and its replies dropped.
    std::shared_ptr<bool> m_alive;
    std::shared_ptr<size_t> m_pending;

    static std::unique_ptr<Client> s_instance;
};

// Reply parsing, public for tests and the fuzzer.
// A reply body as JSON; discarded when it is not JSON or nests deeper than any reply of the API.
nlohmann::json readReply(const std::string& body);
ApiError parseError(long httpStatus, const std::string& body, const std::string& transportError);
bool parseUserData(const nlohmann::json& data, UserDataMap& out);
bool parseLoginResult(const nlohmann::json& data, LoginResult& out);
bool parseGetUserDataResult(const nlohmann::json& data, GetUserDataResult& out);

}  // namespace platform::backend
