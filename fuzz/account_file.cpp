// The stand-in server's account file on arbitrary bytes: loaded, or moved aside as damaged with the
// store starting empty; either way the store then serves calls and writes a file it reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "backend/AccountStore.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::string dir = fuzzsupport::tempFolder() + "accounts";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    fuzzsupport::writeFile(dir + "/accounts.json", data, size);

    platform::backend::AccountStore::Options o;
    o.titleId = "FUZZ";
    o.dataDir = dir;
    o.passwordIterations = 1;
    platform::backend::AccountStore store(o);
    if (!store.load()) __builtin_trap();
    const size_t before = store.accountCount();

    // Whatever was loaded: a device signs in, reads and writes its data.
    const auto login = store.handle(
        "LoginWithAndroidDeviceID",
        R"({"TitleId":"FUZZ","AndroidDeviceId":"fuzz-device","CreateAccount":true,"InfoRequestParameters":{"GetUserData":true}})",
        "");
    if (login.httpStatus != 200) __builtin_trap();
    const std::string ticket = login.body["data"]["SessionTicket"].get<std::string>();
    if (store.handle("UpdateUserData", R"({"Data":{"level":"3"}})", ticket).httpStatus != 200)
        __builtin_trap();
    if (store.handle("GetUserData", "{}", ticket).httpStatus != 200) __builtin_trap();
    for (const char* call : {"LoginWithEmailAddress", "SendAccountRecoveryEmail"})
        (void)store.handle(
            call, R"({"TitleId":"FUZZ","Email":"a@b.cd","Password":"secret1","EmailTemplateId":"t"})", "");

    // The file it wrote loads again with the same accounts.
    platform::backend::AccountStore again(o);
    if (!again.load() || again.accountCount() != store.accountCount() || store.accountCount() < before)
        __builtin_trap();
    return 0;
}
