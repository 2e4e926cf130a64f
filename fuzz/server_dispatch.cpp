// The stand-in server's request dispatch on arbitrary bytes: a call name and a body from the input,
// with or without a signed-in ticket, against a fresh store in a temporary folder. Every request gets
// the service's reply form, and the store keeps serving a normal sign-in.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backend/AccountStore.h"
#include "support/FuzzSupport.h"

namespace {
constexpr const char* kLogin =
    R"({"TitleId":"FUZZ","AndroidDeviceId":"fuzz-device","CreateAccount":true,"InfoRequestParameters":{"GetUserData":true}})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    // A fresh store for every input, so that inputs do not pile accounts up (and nothing lives on
    // between runs for the leak check to scan).
    platform::backend::AccountStore::Options o;
    o.titleId = "FUZZ";
    o.dataDir = fuzzsupport::tempFolder() + "server";
    o.passwordIterations = 1;
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    auto store = std::make_unique<platform::backend::AccountStore>(o);
    if (!store->load()) __builtin_trap();
    const std::string ticket =
        store->handle("LoginWithAndroidDeviceID", kLogin, "").body["data"]["SessionTicket"];
    if (size < 1) return 0;

    // First byte: the call (or, past the list, a name taken from the input up to a newline) and
    // whether the ticket goes with it. The rest is the body.
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t pick = data[0] & 0x0F;
    std::string call;
    if (pick < std::size(platform::backend::kApiCalls)) {
        call = platform::backend::kApiCalls[pick];
    } else {
        const size_t nl = rest.find('\n');
        call = std::string(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    const auto r = store->handle(call, std::string(rest), (data[0] & 0x10) ? ticket : std::string());
    if (!r.body.is_object() || (r.httpStatus != 200 && r.errorCode == 0) ||
        (r.httpStatus == 200) != (r.errorCode == 0))
        __builtin_trap();
    (void)r.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);  // as the server sends it
    if (store->handle("LoginWithAndroidDeviceID", kLogin, "").httpStatus != 200) __builtin_trap();
    return 0;
}
