// The back-end client's reply reading on arbitrary bytes, as the client reads a reply: an error
// reply (any status) gives a failure code that is never 0; a success reply's "data" gives a
// sign-in result, user data or a data version, or a refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backend/Client.h"
#include "backend/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes pick the HTTP status; the rest is the body.
    const long status = (data[0] | (data[1] << 8)) % 600;
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    const platform::backend::ApiError e = platform::backend::parseError(status, body, "");
    if (e.errorCode == 0) __builtin_trap();
    (void)e.report();

    const nlohmann::json doc = platform::backend::readReply(body);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    const auto it = doc.find("data");
    if (it == doc.end() || !it->is_object()) return 0;
    platform::backend::LoginResult login;
    if (platform::backend::parseLoginResult(*it, login) &&
        (login.sessionTicket.empty() || login.playFabId.empty()))
        __builtin_trap();
    platform::backend::GetUserDataResult user;
    (void)platform::backend::parseGetUserDataResult(*it, user);
    platform::backend::UserDataMap map;
    if (const auto d = it->find("Data"); d != it->end()) (void)platform::backend::parseUserData(*d, map);
    return 0;
}
