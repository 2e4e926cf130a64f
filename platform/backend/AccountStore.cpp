/*
 * Answers a small set of account calls, JSON in and JSON out, from a list of accounts held in
 * memory. handle takes the mutex, parses the body and passes it to dispatch, which finds the
 * account behind the ticket and runs one method per call. Methods that change an account call
 * persist, which rewrites the whole accounts file; sessions, queued mails, counts and the request
 * log stay in memory. The find helpers, persist and the call methods take no lock themselves and
 * rely on handle holding it. Run load before serving calls, since a successful read replaces the
 * account list.
 */
#include "backend/AccountStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Errors.h"
#include "backend/JsonFields.h"
#include "engine/system/Log.h"

namespace platform::backend {

using nlohmann::json;

namespace {

constexpr const char* kTag = "backend";
// The refusal text in updateUserData spells out the number 10, so change both together.
constexpr size_t kMaxKeysPerUpdate = 10;
// Counted in bytes for each value, not for the whole request: 300 * 1024 = 307200.
constexpr size_t kMaxValueBytes = 300 * 1024;

std::string dumpJson(const json& j) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on such text, and callers can send any bytes.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

using jsonfields::boolField;
using jsonfields::field;
using jsonfields::stringField;

// Used for comparing only; the stored spelling stays as the user typed it. The lambda takes
// unsigned char because tolower is undefined for negative char values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool validEmail(const std::string& e) {
    if (e.size() < 3 || e.size() > 254) return false;
    const auto at = e.find('@');
    if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
    const std::string domain = e.substr(at + 1);
    const auto dot = domain.find('.');
    // The empty test has to come first, because back() on an empty string is undefined.
    if (domain.empty() || dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
    return std::none_of(e.begin(), e.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7F; });
}

bool validUsername(const std::string& u) {
    if (u.size() < 3 || u.size() > 20) return false;
    return std::all_of(u.begin(), u.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool validPassword(const std::string& p) {
    return p.size() >= 6 && p.size() <= 100;
}

std::string nowIso() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Only the part below one second is kept, and the format pads it to three digits: 5 ms prints
    // as ".005". The whole seconds come from the same clock reading, so the two parts belong
    // together.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

CallResult ok(json data) {
    CallResult r;
    r.httpStatus = 200;
    r.body = json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
    return r;
}

const char* statusName(int httpStatus) {
    switch (httpStatus) {
        case 401:
            return "Unauthorized";
        case 404:
            return "NotFound";
        case 413:
            return "RequestEntityTooLarge";
        default:
            return "BadRequest";
    }
}

// Builds the error envelope. The HTTP status goes both into the result and into the body's "code",
// while the service's own number goes into "errorCode". With details left null, "errorDetails" is
// absent rather than null.
CallResult fail(uint32_t code, const std::string& message, json details = nullptr, int httpStatus = 400) {
    CallResult r;
    r.httpStatus = httpStatus;
    r.errorCode = code;
    r.body = json{{"code", httpStatus},
                  {"status", statusName(httpStatus)},
                  {"error", errorName(code)},
                  {"errorCode", code},
                  {"errorMessage", message}};
    if (!details.is_null()) r.body["errorDetails"] = std::move(details);
    return r;
}

bool isApiCall(const std::string& call) {
    return std::any_of(std::begin(kApiCalls), std::end(kApiCalls), [&](const char* n) { return call == n; });
}

CallResult invalid(const std::string& fieldName, const std::string& why) {
    // The braces make an object that maps the field to a list of reasons, such as {"TitleId":
    // ["The title id is not valid."]}.
    return fail(kErrorInvalidParams, "Invalid input parameters", json{{fieldName, json::array({why})}});
}

// A null keys pointer means every key, while an empty list selects none. Names that are not stored
// are left out without an error: asking for ["a", "zz"] when a and b exist returns only a. With
// publicOnly set, private values are skipped even when asked for by name.
json dataJson(const std::map<std::string, StoredValue>& data, const json* keys, bool publicOnly) {
    json out = json::object();
    for (const auto& [k, v] : data) {
        if (publicOnly && v.permission != "Public") continue;
        if (keys) {
            bool wanted = false;
            for (const auto& want : *keys)
                if (want.is_string() && want.get<std::string>() == k) wanted = true;
            if (!wanted) continue;
        }
        out[k] = json{{"Value", v.value}, {"LastUpdated", v.lastUpdated}, {"Permission", v.permission}};
    }
    return out;
}

// Writes beside the target, fsyncs, renames: a crash leaves the old file or the new one, never half.
bool writeAtomically(const std::string& path, const std::string& bytes) {
    // The temporary file sits in the target's own folder because rename is atomic only within one
    // filesystem. mkstemp overwrites the six X characters, hence the writable, null-terminated
    // copy.
    const std::string tmpl = path + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    fchmod(fd, 0600);
    size_t done = 0;
    bool good = true;
    // write may accept fewer bytes than offered, so the loop goes on from what has been written so
    // far.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            good = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (good && ::fsync(fd) != 0) good = false;
    if (::close(fd) != 0) good = false;
    if (good && std::rename(name.data(), path.c_str()) != 0) good = false;
    if (!good) {
        ::unlink(name.data());
        return false;
    }
    // Syncing the folder makes the rename itself durable. A failure here is not reported, as the
    // new file is already in place. A path without a folder part uses the current directory.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

namespace {
// Copies the body with every value masked whose key contains "password" in any case, whatever the
// type of that value. So "Password" and "NewPassword" both become "***", and a nested object under
// such a key is hidden whole.
json redactBelow(const json& body, size_t depth) {
    if (!body.is_structured()) return body;
    // Bounds the recursion: an object or array at this depth becomes null. Plain values have
    // already been returned above.
    if (depth >= kMaxJsonDepth) return nullptr;
    if (body.is_object()) {
        json out = json::object();
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (lower(it.key()).find("password") != std::string::npos)
                out[it.key()] = "***";
            else
                out[it.key()] = redactBelow(it.value(), depth + 1);
        }
        return out;
    }
    json out = json::array();
    for (const auto& v : body) out.push_back(redactBelow(v, depth + 1));
    return out;
}
}  // namespace

json redactSecrets(const json& body) {
    return redactBelow(body, 0);
}

// Gives code outside this namespace the same envelope that the calls here use, without details.
CallResult errorResult(uint32_t code, const std::string& message, int httpStatus) {
    return fail(code, message, nullptr, httpStatus);
}

AccountStore::AccountStore(Options options) : m_options(std::move(options)) {}

std::string AccountStore::accountsFile() const {
    // An empty data folder means memory only: load, persist and persistedText then leave the disk
    // alone.
    if (m_options.dataDir.empty()) return {};
    return (std::filesystem::path(m_options.dataDir) / "accounts.json").string();
}

// Returns false only when the data folder cannot be had. A missing file and a damaged one both
// count as success.
bool AccountStore::load() {
    std::lock_guard lock(m_mutex);
    if (m_options.dataDir.empty()) return true;
    std::error_code ec;
    // The result is judged by is_directory below, because create_directories also returns false
    // when the folder already exists. The error_code overloads keep both calls from throwing on
    // filesystem errors.
    std::filesystem::create_directories(m_options.dataDir, ec);
    if (!std::filesystem::is_directory(m_options.dataDir, ec)) {
        engine::logError(kTag, "cannot create data folder " + m_options.dataDir);
        return false;
    }
    ::chmod(m_options.dataDir.c_str(), 0700);
    const std::string file = accountsFile();
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // first run
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    // With exceptions switched off, bad text yields a discarded value, which is tested before
    // fromJson looks inside it.
    const json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !fromJson(doc)) {
        // Moving the file aside keeps its contents: the next persist would otherwise replace it
        // with the new, empty list. The time suffix, in seconds, keeps earlier damaged copies
        // apart.
        const std::string aside = file + ".damaged-" + std::to_string(std::time(nullptr));
        std::rename(file.c_str(), aside.c_str());
        engine::logError(kTag, "accounts file is damaged; moved aside to " + aside);
        m_accounts.clear();
    }
    return true;
}

// The key names must match those read by fromJson. "PasswordHash" is written only for accounts
// that have a password, and its absence is how fromJson knows there is none.
json AccountStore::toJson() const {
    json accounts = json::array();
    for (const auto& a : m_accounts) {
        json data = json::object();
        for (const auto& [k, v] : a.data)
            data[k] = json{{"Value", v.value}, {"LastUpdated", v.lastUpdated}, {"Permission", v.permission}};
        json entry = {{"PlayFabId", a.playFabId},       {"Devices", a.devices},
                      {"Username", a.username},         {"Email", a.email},
                      {"ContactEmail", a.contactEmail}, {"DisplayName", a.displayName},
                      {"DataVersion", a.dataVersion},   {"Data", data}};
        if (a.password)
            entry["PasswordHash"] = {{"Salt", a.password->saltHex},
                                     {"Iterations", a.password->iterations},
                                     {"Hash", a.password->hashHex}};
        accounts.push_back(std::move(entry));
    }
    return json{{"Format", 1}, {"Accounts", accounts}};
}

// All or nothing: accounts are gathered in a local list, and m_accounts changes only after the
// last one has been read. A missing id, an incomplete password hash or a data entry without a text
// value rejects the whole document. Other missing or mistyped fields are passed over.
bool AccountStore::fromJson(const json& doc) {
    const json* accounts = field(doc, "Accounts");
    if (!accounts || !accounts->is_array()) return false;
    std::vector<Account> loaded;
    for (const auto& e : *accounts) {
        Account a;
        if (!stringField(e, "PlayFabId", a.playFabId) || a.playFabId.empty()) return false;
        if (const json* d = field(e, "Devices"); d && d->is_array())
            for (const auto& dev : *d)
                if (dev.is_string()) a.devices.push_back(dev.get<std::string>());
        stringField(e, "Username", a.username);
        stringField(e, "Email", a.email);
        stringField(e, "ContactEmail", a.contactEmail);
        stringField(e, "DisplayName", a.displayName);
        if (const json* v = field(e, "DataVersion"); v && v->is_number_unsigned())
            a.dataVersion = v->get<uint32_t>();
        if (const json* p = field(e, "PasswordHash"); p && p->is_object()) {
            PasswordHash h;
            const json* it = field(*p, "Iterations");
            if (!stringField(*p, "Salt", h.saltHex) || !stringField(*p, "Hash", h.hashHex) || !it ||
                !it->is_number_unsigned())
                return false;
            h.iterations = it->get<uint32_t>();
            a.password = h;
        }
        if (const json* d = field(e, "Data"); d && d->is_object()) {
            for (auto it = d->begin(); it != d->end(); ++it) {
                StoredValue v;
                if (!stringField(it.value(), "Value", v.value)) return false;
                stringField(it.value(), "LastUpdated", v.lastUpdated);
                // An entry without a permission becomes private, so dataJson does not show it to
                // other accounts.
                if (!stringField(it.value(), "Permission", v.permission)) v.permission = "Private";
                a.data[it.key()] = v;
            }
        }
        loaded.push_back(std::move(a));
    }
    m_accounts = std::move(loaded);
    return true;
}

// Writes every account on each change, so the cost grows with the whole list. A failed write is
// only logged: the change stays in memory, the call still succeeds, and the next successful write
// includes it.
void AccountStore::persist() {
    if (m_options.dataDir.empty()) return;
    if (!writeAtomically(accountsFile(), toJson().dump(1, ' ', false, json::error_handler_t::replace)))
        engine::logError(kTag, "could not write " + accountsFile());
}

// Reads the file back instead of serializing memory, so it shows what was really saved. A file
// that cannot be opened gives an empty text.
std::string AccountStore::persistedText() const {
    std::lock_guard lock(m_mutex);
    if (m_options.dataDir.empty()) return {};
    std::ifstream in(accountsFile(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pointer leads into m_accounts and is good only until the list grows or is replaced. That is
// why sessions store the id and each call looks the account up again.
Account* AccountStore::findById(const std::string& id) {
    for (auto& a : m_accounts)
        if (a.playFabId == id) return &a;
    return nullptr;
}

Account* AccountStore::findByEmail(const std::string& email) {
    const std::string e = lower(email);
    // Accounts made by a device login have no e-mail yet; the empty test keeps them from ever
    // matching.
    for (auto& a : m_accounts)
        if (!a.email.empty() && lower(a.email) == e) return &a;
    return nullptr;
}

Account* AccountStore::findByUsername(const std::string& username) {
    const std::string u = lower(username);
    for (auto& a : m_accounts)
        if (!a.username.empty() && lower(a.username) == u) return &a;
    return nullptr;
}

// Draws again when the id is taken or empty. Letters are upper-cased before the comparison because
// findById matches exactly.
std::string AccountStore::newPlayFabId() const {
    for (;;) {
        std::string id = randomHex(8);
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
        bool used = false;
        for (const auto& a : m_accounts) used = used || a.playFabId == id;
        if (!used && !id.empty()) return id;
    }
}

// Applies to the next request with that name only, since handle erases the entry on use. A second
// injection before then replaces the first.
void AccountStore::injectFailure(const std::string& call, int httpStatus, uint32_t errorCode) {
    std::lock_guard lock(m_mutex);
    m_injected[call] = fail(errorCode, "Injected failure", nullptr, httpStatus);
}

CallResult AccountStore::handle(const std::string& call, const std::string& body, const std::string& ticket) {
    std::lock_guard lock(m_mutex);
    // Deeper nesting is refused unparsed: the parse and everything after it then stay shallow.
    const bool shallow = jsonfields::nestingWithin(body, kMaxJsonDepth);
    // The discarded value stands in for a body that was not parsed, so the code below can treat
    // parsed alike in both cases.
    const json parsed = shallow ? json::parse(body, nullptr, false) : json(json::value_t::discarded);
    CallResult result;
    // Checked before the body, so even a malformed request uses up the injected failure. dispatch
    // is not reached, so no account or session changes.
    if (auto it = m_injected.find(call); it != m_injected.end()) {
        result = it->second;
        m_injected.erase(it);
    } else if (!shallow) {
        result = fail(kErrorInvalidParams,
                      "The request body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } else if (parsed.is_discarded() || !parsed.is_object()) {
        result = fail(kErrorInvalidParams, "The request body is not a JSON object");
    } else {
        result = dispatch(call, parsed, ticket);
    }
    // Counts failed and injected requests too, whatever the log settings. The name check keeps
    // arbitrary call names from adding entries to the map.
    if (isApiCall(call)) ++m_callCounts[call];
    // This return is also needed by the trimming below: with a size of 0, pop_front would run on
    // an empty queue.
    if (m_options.requestLogSize == 0) return result;
    RequestRecord rec;
    rec.call = call.substr(0, 64);
    rec.httpStatus = result.httpStatus;
    rec.errorCode = result.errorCode;
    // Depth is tested first because a body nested too deep is also marked discarded and would be
    // logged as not JSON. Parsed bodies are masked before they are stored.
    rec.body = !shallow                ? std::string("<nested too deep>")
               : parsed.is_discarded() ? std::string("<not JSON>")
                                       : dumpJson(redactSecrets(parsed));
    // The dots come on top of the limit: with a limit of 100, a longer body is kept as 103 bytes.
    if (rec.body.size() > m_options.requestLogBodyBytes) {
        rec.body.resize(m_options.requestLogBodyBytes);
        rec.body += "...";
    }
    // The oldest record goes before the new one is added, so the log does not exceed its
    // configured size.
    if (m_requests.size() >= m_options.requestLogSize) m_requests.pop_front();
    m_requests.push_back(std::move(rec));
    return result;
}

// The first three calls need no ticket. Unknown names are refused before the ticket is looked at,
// so they get 404 and not 401.
CallResult AccountStore::dispatch(const std::string& call, const json& body, const std::string& ticket) {
    if (call == "LoginWithAndroidDeviceID") return loginWithDevice(body);
    if (call == "LoginWithEmailAddress") return loginWithEmail(body);
    if (call == "SendAccountRecoveryEmail") return sendRecoveryEmail(body);

    if (!isApiCall(call))
        return fail(kErrorInvalidParams, "Unknown call " + call.substr(0, 64), nullptr, 404);

    auto session = m_sessions.find(ticket);
    Account* account = session == m_sessions.end() ? nullptr : findById(session->second);
    if (ticket.empty() || !account)
        return fail(kErrorNotAuthenticated, "This API method requires a valid session ticket", nullptr, 401);

    if (call == "UpdateUserTitleDisplayName") return updateDisplayName(*account, body);
    if (call == "AddUsernamePassword") return addUsernamePassword(*account, body);
    if (call == "AddOrUpdateContactEmail") return addContactEmail(*account, body);
    if (call == "GetUserData") return getUserData(*account, body);
    // Takes whatever name from kApiCalls is left over. A name added to that list needs its own
    // line above, or it lands here.
    return updateUserData(*account, body);
}

// Each login adds a fresh ticket and leaves the account's earlier ones in place, so several
// devices can stay signed in at once.
CallResult AccountStore::loginResult(Account& account, bool newlyCreated, const json& body) {
    std::string ticket = account.playFabId + "-" + randomHex(24);
    m_sessions[ticket] = account.playFabId;
    json data = {{"SessionTicket", ticket},
                 {"PlayFabId", account.playFabId},
                 {"NewlyCreated", newlyCreated},
                 {"LastLoginTime", nowIso()}};
    if (const json* info = field(body, "InfoRequestParameters"); info && info->is_object()) {
        json payload = json::object();
        if (boolField(*info, "GetUserData")) {
            // The account is reading its own data, so private values are included and no key
            // filter applies.
            payload["UserData"] = dataJson(account.data, nullptr, false);
            payload["UserDataVersion"] = account.dataVersion;
        }
        // The store keeps none of these three, so a caller that asks gets an empty object or list
        // instead of a missing field.
        if (boolField(*info, "GetTitleData")) payload["TitleData"] = json::object();
        if (boolField(*info, "GetUserVirtualCurrency")) payload["UserVirtualCurrency"] = json::object();
        if (boolField(*info, "GetCharacterInventories")) payload["CharacterInventories"] = json::array();
        data["InfoResultPayload"] = payload;
    }
    return ok(std::move(data));
}

CallResult AccountStore::loginWithDevice(const json& body) {
    std::string title, device;
    if (!stringField(body, "TitleId", title) || title != m_options.titleId)
        return invalid("TitleId", "The title id is not valid.");
    if (!stringField(body, "AndroidDeviceId", device) || device.empty() || device.size() > 256)
        return invalid("AndroidDeviceId", "The device id is required.");
    // A known device signs in whether or not "CreateAccount" is set; the flag matters only when no
    // account lists the device.
    for (auto& a : m_accounts)
        if (std::find(a.devices.begin(), a.devices.end(), device) != a.devices.end())
            return loginResult(a, false, body);
    if (!boolField(body, "CreateAccount")) return fail(kErrorAccountNotFound, "User not found");
    Account a;
    a.playFabId = newPlayFabId();
    a.devices.push_back(device);
    m_accounts.push_back(std::move(a));
    persist();
    // Uses back() because a has been moved from, and takes it after push_back, which may have
    // relocated the list.
    return loginResult(m_accounts.back(), true, body);
}

CallResult AccountStore::loginWithEmail(const json& body) {
    std::string title, email, password;
    if (!stringField(body, "TitleId", title) || title != m_options.titleId)
        return invalid("TitleId", "The title id is not valid.");
    if (!stringField(body, "Email", email) || !validEmail(email))
        return invalid("Email", "Email address is not valid.");
    if (!stringField(body, "Password", password) || password.empty())
        return invalid("Password", "The password is required.");
    Account* a = findByEmail(email);
    // An unknown address, an account without a password and a wrong password all get the same
    // reply, so the caller cannot tell which it was. The order also guards both dereferences.
    if (!a || !a->password || !verifyPassword(password, *a->password))
        return fail(kErrorInvalidEmailOrPassword, "Invalid email address or password");
    return loginResult(*a, false, body);
}

CallResult AccountStore::addUsernamePassword(Account& account, const json& body) {
    std::string username, email, password;
    if (!stringField(body, "Username", username) || !validUsername(username))
        return fail(kErrorInvalidUsername, "Invalid username");
    if (!stringField(body, "Email", email) || !validEmail(email))
        return fail(kErrorInvalidEmailAddress, "Invalid email address");
    if (!stringField(body, "Password", password) || !validPassword(password))
        return fail(kErrorInvalidPassword, "Invalid password");
    // An account may match itself, so it can send its own username or e-mail again, for instance
    // to change the password or the letter case.
    if (Account* other = findByUsername(username); other && other != &account)
        return fail(kErrorUsernameNotAvailable, "Username not available");
    if (Account* other = findByEmail(email); other && other != &account)
        return fail(kErrorEmailAddressNotAvailable, "Email address not available");
    // Hashing comes before the first assignment, so a failure leaves the account as it was. An
    // empty hash signals that failure. It runs under the store's lock, so a higher iteration count
    // makes other calls wait longer.
    PasswordHash h = hashPassword(password, m_options.passwordIterations);
    if (h.hashHex.empty()) return fail(kErrorInvalidPassword, "Could not store the password", nullptr, 500);
    account.username = username;
    account.email = email;
    account.password = std::move(h);
    persist();
    return ok(json{{"Username", username}});
}

// Unlike the login address, a contact address need not be unique; several accounts may share one.
CallResult AccountStore::addContactEmail(Account& account, const json& body) {
    std::string email;
    if (!stringField(body, "EmailAddress", email) || !validEmail(email))
        return fail(kErrorInvalidEmailAddress, "Invalid email address");
    account.contactEmail = email;
    persist();
    return ok(json::object());
}

CallResult AccountStore::updateDisplayName(Account& account, const json& body) {
    std::string name;
    // The length is counted in bytes, so a letter outside ASCII takes up more than one of the 25.
    if (!stringField(body, "DisplayName", name) || name.size() < 3 || name.size() > 25)
        return invalid("DisplayName", "The display name must be 3 to 25 characters long.");
    account.displayName = name;
    persist();
    return ok(json{{"DisplayName", name}});
}

CallResult AccountStore::sendRecoveryEmail(const json& body) {
    std::string title, email, templateId;
    if (!stringField(body, "TitleId", title) || title != m_options.titleId)
        return invalid("TitleId", "The title id is not valid.");
    if (!stringField(body, "Email", email) || !validEmail(email))
        return fail(kErrorInvalidEmailAddress, "Invalid email address");
    if (!stringField(body, "EmailTemplateId", templateId) || templateId.empty())
        return invalid("EmailTemplateId", "The e-mail template id is required.");
    // The login address is tried first, then the contact addresses, where the last match in the
    // list wins.
    Account* a = findByEmail(email);
    if (!a) {
        for (auto& acc : m_accounts)
            if (!acc.contactEmail.empty() && lower(acc.contactEmail) == lower(email)) a = &acc;
    }
    if (!a) return fail(kErrorAccountNotFound, "User not found");
    // Only an account found by its login address can fail here, as the contact search skips empty
    // ones. The mail is addressed to the stored contact address, not to the one in the request,
    // and is queued in m_mails.
    if (a->contactEmail.empty()) return fail(kErrorNoContactEmail, "No contact email address found");
    m_mails.push_back({a->contactEmail, templateId, a->playFabId});
    engine::logInfo(kTag,
                    "recovery mail queued for account " + a->playFabId + " (template " + templateId + ")");
    return ok(json::object());
}

CallResult AccountStore::getUserData(const Account& account, const json& body) {
    // A missing, null or empty "PlayFabId" means the caller's own account.
    std::string target = account.playFabId;
    if (const json* id = field(body, "PlayFabId"); id && !id->is_null()) {
        if (!id->is_string()) return invalid("PlayFabId", "The player id must be a text.");
        if (!id->get<std::string>().empty()) target = id->get<std::string>();
    }
    const Account* owner = findById(target);
    if (!owner) return fail(kErrorAccountNotFound, "User not found");
    const json* keys = field(body, "Keys");
    if (keys && !keys->is_null() && !keys->is_array()) return invalid("Keys", "Keys must be a list.");
    if (keys && keys->is_null()) keys = nullptr;
    json data = json::object();
    bool send = true;
    if (const json* v = field(body, "IfChangedFromDataVersion"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0)
            return invalid("IfChangedFromDataVersion", "The version must be a whole number.");
        // Data goes out only if it is newer than the caller's copy. At version 5, a request naming
        // 4 gets the values and one naming 5 gets an empty "Data"; both replies carry the current
        // version.
        send = owner->dataVersion > v->get<uint64_t>();
    }
    // Comparing addresses works because both refer to elements of m_accounts. Reading another
    // account shows only public values.
    if (send) data = dataJson(owner->data, keys, owner != &account);
    return ok(json{{"PlayFabId", owner->playFabId}, {"DataVersion", owner->dataVersion}, {"Data", data}});
}

// Checks the whole request before changing anything, so a refused one leaves the account and its
// version untouched. Either "Data" or "KeysToRemove" is enough.
CallResult AccountStore::updateUserData(Account& account, const json& body) {
    const json* data = field(body, "Data");
    const json* remove = field(body, "KeysToRemove");
    if ((!data || !data->is_object()) && (!remove || !remove->is_array()))
        return invalid("Data", "Data must be an object of texts.");
    // Applies to every key written by this request, including ones that exist already: overwriting
    // a public value without naming a permission makes it private.
    std::string permission = "Private";
    if (const json* p = field(body, "Permission"); p && !p->is_null()) {
        if (!p->is_string() || (p->get<std::string>() != "Private" && p->get<std::string>() != "Public"))
            return invalid("Permission", "Permission must be Private or Public.");
        permission = p->get<std::string>();
    }
    if (data && data->is_object()) {
        if (data->size() > kMaxKeysPerUpdate) return invalid("Data", "At most 10 keys per request.");
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (it.key().empty() || it.key().size() > 64)
                return invalid("Data", "Keys are 1 to 64 characters.");
            if (!it.value().is_string() && !it.value().is_null())
                return invalid("Data", "Every value must be a text.");
            if (it.value().is_string() && it.value().get_ref<const std::string&>().size() > kMaxValueBytes)
                return invalid("Data", "A value is too long.");
        }
    }
    // The removal loop below reads each key as a string, which would throw on any other type after
    // part of the update had been applied.
    if (remove && remove->is_array())
        for (const auto& k : *remove)
            if (!k.is_string()) return invalid("KeysToRemove", "Keys must be texts.");

    // Taken once, so all values written by one request carry the same time.
    const std::string stamp = nowIso();
    if (data && data->is_object()) {
        for (auto it = data->begin(); it != data->end(); ++it) {
            // A null value deletes its key, and deleting one that is not there does nothing.
            if (it.value().is_null())
                account.data.erase(it.key());
            else
                account.data[it.key()] = StoredValue{it.value().get<std::string>(), stamp, permission};
        }
    }
    // Removal runs after the writes, so a key named in both places ends up absent.
    if (remove && remove->is_array())
        for (const auto& k : *remove) account.data.erase(k.get<std::string>());
    // Goes up by one per accepted request, not per key, even if no value changed. getUserData
    // compares against this number.
    account.dataVersion += 1;
    persist();
    return ok(json{{"DataVersion", account.dataVersion}});
}

// Returns a copy, oldest request first, which stays usable after the lock is released.
std::vector<RequestRecord> AccountStore::requests() const {
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

size_t AccountStore::countRequests(const std::string& call) const {
    std::lock_guard lock(m_mutex);
    // Uses find because operator[] would insert an entry and cannot be called on a const map. A
    // name not seen yet counts as 0.
    const auto it = m_callCounts.find(call);
    return it == m_callCounts.end() ? 0 : it->second;
}

// Hands out a copy: a pointer into the list could be invalidated by another thread once the lock
// is gone.
std::optional<Account> AccountStore::accountById(const std::string& playFabId) const {
    std::lock_guard lock(m_mutex);
    for (const auto& a : m_accounts)
        if (a.playFabId == playFabId) return a;
    return std::nullopt;
}

std::optional<Account> AccountStore::accountByDevice(const std::string& deviceId) const {
    std::lock_guard lock(m_mutex);
    for (const auto& a : m_accounts)
        if (std::find(a.devices.begin(), a.devices.end(), deviceId) != a.devices.end()) return a;
    return std::nullopt;
}

std::optional<Account> AccountStore::accountByEmail(const std::string& email) const {
    std::lock_guard lock(m_mutex);
    // Ignores case and skips accounts without an address, the same rule as findByEmail, so a
    // change to one belongs in the other.
    for (const auto& a : m_accounts)
        if (!a.email.empty() && lower(a.email) == lower(email)) return a;
    return std::nullopt;
}

std::vector<RecoveryMail> AccountStore::recoveryMails() const {
    std::lock_guard lock(m_mutex);
    return m_mails;
}

size_t AccountStore::accountCount() const {
    std::lock_guard lock(m_mutex);
    return m_accounts.size();
}

}  // namespace platform::backend
