/*
 * Turns typed requests into JSON POST bodies and replies back into typed results or an ApiError.
 * The public methods build a body and go through call(), some by way of signIn, callForText or
 * callForNothing, and call() either refuses locally through fail() or sends the request. A
 * successful sign-in stores the session ticket, which later authenticated calls put in a header,
 * so a sign-in has to come first. Callbacks in flight share a liveness flag and a pending counter
 * with the client, so they can outlive it.
 */
#include "backend/Client.h"

#include <limits>

#include "backend/JsonFields.h"
#include "backend/Settings.h"
#include "engine/system/HttpClient.h"
#include "engine/system/MainThread.h"

namespace platform::backend {

using nlohmann::json;

std::unique_ptr<Client> Client::s_instance;

namespace {

using jsonfields::field;
using jsonfields::stringField;

// Reads a 32-bit count or code and leaves out untouched on failure. An unsigned value too large is
// clamped, so 5000000000 is accepted as 4294967295, and clamping before the cast keeps huge values
// from turning negative. A negative number, a fraction or a text is refused.
bool versionField(const json& obj, const char* key, uint32_t& out) {
    const json* f = field(obj, key);
    if (!f || !f->is_number_integer()) return false;
    const int64_t v = f->is_number_unsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(f->get<uint64_t>(), UINT32_MAX))
                          : f->get<int64_t>();
    if (v < 0 || v > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Four flags follow the request and six are fixed to false. Of the payload that comes back,
// parseLoginResult reads only the user data and its version.
json infoJson(const InfoRequestParameters& p) {
    // The service wants every flag present; the ones we do not need go as false.
    return json{{"GetCharacterInventories", p.getCharacterInventories},
                {"GetCharacterList", false},
                {"GetPlayerProfile", false},
                {"GetPlayerStatistics", false},
                {"GetTitleData", p.getTitleData},
                {"GetUserAccountInfo", false},
                {"GetUserData", p.getUserData},
                {"GetUserInventory", false},
                {"GetUserReadOnlyData", false},
                {"GetUserVirtualCurrency", p.getUserVirtualCurrency}};
}

// Builds an error raised on this side, named through errorName. httpStatus stays 0, so a caller
// that did get a reply fills it in afterwards.
ApiError makeError(uint32_t code, std::string message) {
    ApiError e;
    e.errorCode = code;
    e.error = errorName(code);
    e.errorMessage = std::move(message);
    return e;
}

}  // namespace

// The message part is dropped when empty: code 1000 with the error "InvalidParams" and no message
// gives "InvalidParams (1000)".
std::string ApiError::report() const {
    std::string s = error.empty() ? std::string(errorName(errorCode)) : error;
    s += " (" + std::to_string(errorCode) + ")";
    if (!errorMessage.empty()) s += ": " + errorMessage;
    return s;
}

json readReply(const std::string& body) {
    // Replies nest no deeper than the calls' own bodies; a deeper one is not the service's.
    constexpr size_t kMaxReplyDepth = 64;
    // The depth is checked on the raw text, before the parser builds a tree from it. Both refusals
    // give the same discarded value, so callers need one test, is_discarded().
    if (!jsonfields::nestingWithin(body, kMaxReplyDepth)) return json(json::value_t::discarded);
    // With exceptions turned off, malformed text yields a discarded value instead of throwing
    // inside a reply callback.
    return json::parse(body, nullptr, false);
}

// Sorts a failure into three cases: no HTTP status means the connection failed, a body without a
// usable errorCode is a bad reply, and anything else keeps the service's own code.
ApiError parseError(long httpStatus, const std::string& body, const std::string& transportError) {
    if (httpStatus == 0)
        return makeError(kErrorConnection, transportError.empty() ? "no reply" : transportError);
    const json doc = readReply(body);
    uint32_t code = 0;
    // A code of 0 means success, so it cannot describe a failure and counts as unreadable. An HTML
    // page sent with status 502 ends here too, as "unreadable reply, HTTP 502".
    if (doc.is_discarded() || !versionField(doc, "errorCode", code) || code == 0) {
        ApiError e = makeError(kErrorBadReply, "unreadable reply, HTTP " + std::to_string(httpStatus));
        e.httpStatus = httpStatus;
        return e;
    }
    ApiError e;
    e.errorCode = code;
    e.httpStatus = httpStatus;
    // The name falls back to our own table; a missing errorMessage is tolerated, and report() then
    // leaves that part out.
    if (!stringField(doc, "error", e.error)) e.error = errorName(code);
    stringField(doc, "errorMessage", e.errorMessage);
    return e;
}

// Null counts as an empty map and succeeds, while any other non-object fails. One bad entry is
// skipped without failing the rest, and earlier contents of out are always cleared.
bool parseUserData(const json& data, UserDataMap& out) {
    out.clear();
    if (data.is_null()) return true;
    if (!data.is_object()) return false;
    for (auto it = data.begin(); it != data.end(); ++it) {
        UserDataRecord r;
        if (!stringField(it.value(), "Value", r.value)) continue;  // a key without a text value is not ours
        stringField(it.value(), "LastUpdated", r.lastUpdated);
        stringField(it.value(), "Permission", r.permission);
        out[it.key()] = std::move(r);
    }
    return true;
}

// DataVersion is required, but a missing Data is accepted and leaves the map empty. After a false
// return, out may be partly filled and should not be used.
bool parseGetUserDataResult(const json& data, GetUserDataResult& out) {
    out = GetUserDataResult{};
    stringField(data, "PlayFabId", out.playFabId);
    const json* d = field(data, "Data");
    return versionField(data, "DataVersion", out.dataVersion) && (!d || parseUserData(*d, out.data));
}

// A session needs both a non-empty ticket and a non-empty player id; the other fields are optional
// and keep their defaults.
bool parseLoginResult(const json& data, LoginResult& out) {
    out = LoginResult{};
    if (!stringField(data, "SessionTicket", out.sessionTicket) || out.sessionTicket.empty()) return false;
    if (!stringField(data, "PlayFabId", out.playFabId) || out.playFabId.empty()) return false;
    if (const json* n = field(data, "NewlyCreated"); n && n->is_boolean()) out.newlyCreated = n->get<bool>();
    if (const json* p = field(data, "InfoResultPayload"); p && p->is_object()) {
        out.hasInfoResultPayload = true;
        // Absent user data is fine, but user data of the wrong type fails the whole sign-in, so a
        // caller does not mistake it for an empty account.
        if (const json* u = field(*p, "UserData"))
            if (!parseUserData(*u, out.userData)) return false;
        // The result is ignored on purpose: without a readable version, userDataVersion stays 0.
        versionField(*p, "UserDataVersion", out.userDataVersion);
    }
    return true;
}

// Creates the client on first use, and again after destroyInstance, then without a session and
// with a fresh pending count. The check takes no lock.
Client* Client::getInstance() {
    if (!s_instance) s_instance.reset(new Client());
    return s_instance.get();
}

void Client::destroyInstance() {
    s_instance.reset();
}

// Flag and counter live on the heap because queued callbacks hold their own references and may run
// after the client is gone.
Client::Client() : m_alive(std::make_shared<bool>(true)), m_pending(std::make_shared<size_t>(0)) {}

Client::~Client() {
    *m_alive = false;
}

// Reports a local refusal through the main thread's queue, so the caller's callback does not run
// before its own call has returned. It counts as pending until delivered, like a real request.
void Client::fail(RawCallback done, uint32_t code, const std::string& message) {
    ++*m_pending;
    auto alive = m_alive;
    auto pending = m_pending;
    ApiError err = makeError(code, message);
    engine::MainThread::post([alive, pending, done = std::move(done), err] {
        // Lowered before the callback runs, so the callback sees a count without itself and may
        // start new calls. This also happens for a destroyed client, since the counter is shared.
        --*pending;
        if (*alive && done) done(false, json(), err);
    });
}

// The offline check comes before the session check, so a switched-off back-end reports
// kErrorOffline even when nobody is signed in. Neither refusal touches the network.
void Client::call(const std::string& callName, const json& body, bool authenticated, RawCallback done) {
    if (Settings::offline()) {
        fail(std::move(done), kErrorOffline, "the back-end is switched off");
        return;
    }
    if (authenticated && m_sessionTicket.empty()) {
        fail(std::move(done), kErrorNotSignedIn, "not signed in");
        return;
    }
    engine::HttpRequest req;
    req.method = "POST";
    req.url = Settings::baseUrl() + "/Client/" + callName;
    req.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (authenticated) req.headers.emplace_back("X-Authorization", m_sessionTicket);
    // Invalid UTF-8 in a player's text is swapped for the replacement character; the default
    // handler would throw here.
    req.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    req.timeoutSeconds = Settings::timeoutSeconds();

    // Counted before sending, so the decrement in the reply always has a matching increment.
    ++*m_pending;
    auto alive = m_alive;
    auto pending = m_pending;
    engine::HttpClient::getInstance()->send(
        std::move(req), [alive, pending, done = std::move(done)](const engine::HttpResponse& r) {
            --*pending;
            if (!*alive || !done) return;
            if (!r.succeeded) {
                done(false, json(), parseError(r.status, r.body, r.error));
                return;
            }
            // A successful transfer still has to carry an object under "data". A missing one, an
            // array or unreadable JSON becomes kErrorBadReply with the HTTP status kept.
            const json doc = readReply(r.body);
            const json* data = doc.is_discarded() ? nullptr : field(doc, "data");
            if (!data || !data->is_object()) {
                ApiError e = makeError(kErrorBadReply, "reply without data");
                e.httpStatus = r.status;
                done(false, json(), e);
                return;
            }
            // data points into doc, which lives only until this callback returns, so a receiver
            // must copy what it wants to keep.
            done(true, *data, ApiError{kErrorNone, r.status, "OK", ""});
        });
}

// Shared by both sign-ins and sent without a ticket. A failed attempt leaves an earlier ticket in
// place, and of two overlapping sign-ins the last successful reply decides the ticket.
void Client::signIn(const std::string& callName, json body, ResultCallback<LoginResult> onSuccess,
                    ErrorCallback onError) {
    auto alive = m_alive;
    call(callName, body, false,
         [this, alive, onSuccess = std::move(onSuccess), onError = std::move(onError)](
             bool ok, const json& data, const ApiError& error) {
             if (!ok) {
                 if (onError) onError(error);
                 return;
             }
             LoginResult result;
             if (!parseLoginResult(data, result)) {
                 if (onError) onError(makeError(kErrorBadReply, "sign-in reply without a session"));
                 return;
             }
             // The callback only runs while the client is alive, so this is valid here.
             m_sessionTicket = result.sessionTicket;
             // Runs after the ticket is stored, so the callback can make authenticated calls at
             // once.
             if (onSuccess) onSuccess(result);
         });
}

void Client::loginWithAndroidDeviceId(const LoginWithAndroidDeviceIdRequest& request,
                                      ResultCallback<LoginResult> onSuccess, ErrorCallback onError) {
    json body = {{"TitleId", Settings::titleId()},
                 {"AndroidDeviceId", request.androidDeviceId},
                 {"AndroidDevice", request.androidDevice},
                 {"OS", request.os},
                 {"CreateAccount", request.createAccount},
                 {"InfoRequestParameters", infoJson(request.infoRequestParameters)}};
    signIn("LoginWithAndroidDeviceID", std::move(body), std::move(onSuccess), std::move(onError));
}

void Client::loginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                   ResultCallback<LoginResult> onSuccess, ErrorCallback onError) {
    json body = {{"TitleId", Settings::titleId()},
                 {"Email", request.email},
                 {"Password", request.password},
                 {"InfoRequestParameters", infoJson(request.infoRequestParameters)}};
    signIn("LoginWithEmailAddress", std::move(body), std::move(onSuccess), std::move(onError));
}

// The field name is kept as a bare pointer until the reply arrives, so it must outlive the
// request; the callers here pass string literals.
void Client::callForText(const std::string& callName, const json& body, bool authenticated, const char* field,
                         ResultCallback<std::string> onSuccess, ErrorCallback onError) {
    call(callName, body, authenticated,
         [field, onSuccess = std::move(onSuccess), onError = std::move(onError)](bool ok, const json& data,
                                                                                 const ApiError& e) {
             if (!ok) {
                 if (onError) onError(e);
                 return;
             }
             std::string text;
             // The return value is ignored, so a reply lacking the field still reports success.
             stringField(data, field, text);
             if (onSuccess) onSuccess(text);
         });
}

// The reply's content is ignored, yet call() still requires a "data" object: {"data":{}} succeeds,
// an empty body fails.
void Client::callForNothing(const std::string& callName, const json& body, bool authenticated,
                            EmptyCallback onSuccess, ErrorCallback onError) {
    call(callName, body, authenticated,
         [onSuccess = std::move(onSuccess), onError = std::move(onError)](bool ok, const json&,
                                                                          const ApiError& e) {
             if (!ok) {
                 if (onError) onError(e);
             } else if (onSuccess) {
                 onSuccess();
             }
         });
}

// The callback receives the name from the reply, which may differ from the one sent.
void Client::updateUserTitleDisplayName(const std::string& displayName, ResultCallback<std::string> onSuccess,
                                        ErrorCallback onError) {
    callForText("UpdateUserTitleDisplayName", json{{"DisplayName", displayName}}, true, "DisplayName",
                std::move(onSuccess), std::move(onError));
}

void Client::addUsernamePassword(const AddUsernamePasswordRequest& request,
                                 ResultCallback<std::string> onSuccess, ErrorCallback onError) {
    json body = {{"Username", request.username}, {"Email", request.email}, {"Password", request.password}};
    callForText("AddUsernamePassword", body, true, "Username", std::move(onSuccess), std::move(onError));
}

void Client::addOrUpdateContactEmail(const std::string& emailAddress, EmptyCallback onSuccess,
                                     ErrorCallback onError) {
    callForNothing("AddOrUpdateContactEmail", json{{"EmailAddress", emailAddress}}, true,
                   std::move(onSuccess), std::move(onError));
}

// Sent unauthenticated, so it works for a player who cannot sign in.
void Client::sendAccountRecoveryEmail(const std::string& email, EmptyCallback onSuccess,
                                      ErrorCallback onError) {
    json body = {{"TitleId", Settings::titleId()},
                 {"Email", email},
                 {"EmailTemplateId", Settings::recoveryTemplateId()}};
    callForNothing("SendAccountRecoveryEmail", body, false, std::move(onSuccess), std::move(onError));
}

void Client::getUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                         ErrorCallback onError) {
    // Starts as an explicit object so that a request with no options is sent as {} and not as
    // null.
    json body = json::object();
    if (!request.playFabId.empty()) body["PlayFabId"] = request.playFabId;
    if (!request.keys.empty()) body["Keys"] = request.keys;
    // Tests whether a version was given, not its value, so version 0 is sent too.
    if (request.ifChangedFromDataVersion)
        body["IfChangedFromDataVersion"] = *request.ifChangedFromDataVersion;
    call("GetUserData", body, true,
         [onSuccess = std::move(onSuccess), onError = std::move(onError)](bool ok, const json& data,
                                                                          const ApiError& e) {
             if (!ok) {
                 if (onError) onError(e);
                 return;
             }
             GetUserDataResult r;
             if (!parseGetUserDataResult(data, r)) {
                 if (onError) onError(makeError(kErrorBadReply, "user data reply unreadable"));
                 return;
             }
             if (onSuccess) onSuccess(r);
         });
}

void Client::updateUserData(const UpdateUserDataRequest& request, ResultCallback<uint32_t> onDataVersion,
                            ErrorCallback onError) {
    json body = {{"Data", request.data}};
    if (!request.permission.empty()) body["Permission"] = request.permission;
    call("UpdateUserData", body, true,
         [onDataVersion = std::move(onDataVersion), onError = std::move(onError)](bool ok, const json& data,
                                                                                  const ApiError& e) {
             uint32_t version = 0;
             // An accepted update without a readable version goes to onError, although the service
             // may already have stored the data.
             if (ok && !versionField(data, "DataVersion", version)) {
                 if (onError) onError(makeError(kErrorBadReply, "update reply without a version"));
                 return;
             }
             if (!ok) {
                 if (onError) onError(e);
             } else if (onDataVersion) {
                 onDataVersion(version);
             }
         });
}

}  // namespace platform::backend
