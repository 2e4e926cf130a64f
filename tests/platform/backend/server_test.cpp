// The stand-in server over raw HTTP: what a client of the service's API sees.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ServerFixture.h"
#include "backend/Errors.h"

using namespace platform::backend;
using backendtest::json;
using backendtest::Reply;

namespace {

// Posts requests to a running server and checks the HTTP status, the error code and the payload
// that come back, looking into m_server->store() where the reply can't show an effect. The server
// is already up when a test body starts; tests about files call startServer with a folder of their
// own. Most flows begin with a sign-in by device, whose ticket is then passed as the third
// argument of post. Accounts are told apart by made-up device ids such as dev-A and dev-B, so one
// test can act as two players.
class StandInServer : public backendtest::ServerFixture {};

// Joins the name, the process id and the running test's name, so two tests or two parallel runs
// don't share a folder. Leftovers are removed but the folder isn't created; the caller or the
// server has to do that. Call it from a test body only, because current_test_info() is null when
// no test is running.
std::string tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("emberfold-" + name + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Signs in twice with one device id: the first call has to create the account, the second has to
// find it.
TEST_F(StandInServer, DeviceSignInCreatesTheAccountOnceAndReturnsItsUserData) {
    Reply first = post("LoginWithAndroidDeviceID", deviceLogin("dev-A"));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["code"], 200);
    EXPECT_EQ(first.body["status"], "OK");
    EXPECT_TRUE(first.data()["NewlyCreated"].get<bool>());
    // Copied out as a string so the second sign-in can be held against it.
    const std::string id = first.data()["PlayFabId"];
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(first.data()["SessionTicket"].get<std::string>().empty());
    EXPECT_EQ(first.data()["InfoResultPayload"]["UserDataVersion"], 0);
    EXPECT_TRUE(first.data()["InfoResultPayload"]["UserData"].empty());

    Reply again = post("LoginWithAndroidDeviceID", deviceLogin("dev-A"));
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(again.data()["PlayFabId"], id);
    // A known device still gets a fresh ticket at its next sign-in, while its account id stays the
    // same.
    EXPECT_NE(again.data()["SessionTicket"], first.data()["SessionTicket"]);
    // The replies alone could hide a duplicate, so the store is asked: two sign-ins, one account.
    EXPECT_EQ(m_server->store().accountCount(), 1u);
}

// Runs a table of bad sign-ins, then text that isn't JSON, then a call name the server doesn't
// have.
TEST_F(StandInServer, SignInRequestsThatBreakTheRulesGetTheServiceCodes) {
    // The text in what is printed when a check fails, since a line number alone wouldn't tell
    // which row it was.
    struct Case {
        const char* what;
        json body;
        uint32_t code;
    };
    // Starts from a good request and spoils one field, so the title is the only possible reason
    // for the refusal.
    json wrongTitle = deviceLogin("dev-A");
    wrongTitle["TitleId"] = "NOPE";
    json noDevice = deviceLogin("");
    const Case cases[] = {
        {"unknown device without CreateAccount", deviceLogin("dev-new", false), kErrorAccountNotFound},
        {"another title", wrongTitle, kErrorInvalidParams},
        {"empty device id", noDevice, kErrorInvalidParams},
    };
    for (const auto& c : cases) {
        Reply r = post("LoginWithAndroidDeviceID", c.body);
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_EQ(r.errorCode(), c.code) << c.what;
        EXPECT_EQ(r.body["error"], errorName(c.code)) << c.what;
        EXPECT_TRUE(r.body.contains("errorMessage")) << c.what;
    }
    // A refused sign-in must leave nothing behind, not even for dev-new, whose request was well
    // formed but didn't allow creation.
    EXPECT_EQ(m_server->store().accountCount(), 0u);
    // postRaw sends the text as it stands; post takes a JSON value and so couldn't produce a
    // malformed body.
    Reply garbage = postRaw("LoginWithAndroidDeviceID", "{not json");
    EXPECT_EQ(garbage.errorCode(), kErrorInvalidParams);
    // An unknown call name is a 404, unlike the 400 that a known call gives for a bad request.
    Reply unknown = post("DeleteEverything", json::object());
    EXPECT_EQ(unknown.status, 404);
}

TEST_F(StandInServer, SessionTicketsAreCheckedOnEveryAuthenticatedCall) {
    const std::string ticket = ticketFor("dev-A");
    // The bodies are empty on purpose: kErrorNotAuthenticated must come back although the fields
    // are missing too, so the ticket has to be judged before the fields.
    for (const char* call : {"GetUserData", "UpdateUserData", "AddUsernamePassword",
                             "AddOrUpdateContactEmail", "UpdateUserTitleDisplayName"}) {
        Reply none = post(call, json::object());
        EXPECT_EQ(none.status, 401) << call;
        EXPECT_EQ(none.errorCode(), kErrorNotAuthenticated) << call;
        // A real ticket with one character added must fail, which rules out a check that compares
        // only the beginning.
        Reply forged = post(call, json::object(), ticket + "x");
        EXPECT_EQ(forged.errorCode(), kErrorNotAuthenticated) << call;
    }
    // The untouched ticket works on the same call, so the refusals above were about the ticket and
    // not the request.
    EXPECT_EQ(post("GetUserData", json::object(), ticket).status, 200);
}

TEST_F(StandInServer, EveryUpdateRaisesTheVersionAndReadsHonourTheVersionAsked) {
    const std::string ticket = ticketFor("dev-A");
    // v is both the value written and the version expected: round 1 writes "1" and gets version 1,
    // round 3 writes "3" and gets version 3. Two keys change per round, yet the version goes up by
    // one, so it counts updates and not keys.
    for (uint32_t v = 1; v <= 3; ++v) {
        Reply u =
            post("UpdateUserData", {{"Data", {{"level", std::to_string(v)}, {"device", "dev-A"}}}}, ticket);
        ASSERT_EQ(u.status, 200);
        EXPECT_EQ(u.data()["DataVersion"], v);
    }
    Reply all = post("GetUserData", json::object(), ticket);
    EXPECT_EQ(all.data()["DataVersion"], 3);
    // The last write wins; earlier values of the key are replaced.
    EXPECT_EQ(all.data()["Data"]["level"]["Value"], "3");
    EXPECT_EQ(all.data()["Data"]["level"]["Permission"], "Private");
    const std::string stamp = all.data()["Data"]["level"]["LastUpdated"];
    // The time itself can't be predicted, so only its shape is checked: 24 characters, with
    // milliseconds, ending in Z.
    EXPECT_EQ(stamp.size(), std::string("2026-12-26T08:00:00.000Z").size());
    EXPECT_EQ(stamp.back(), 'Z');

    struct Case {
        uint32_t since;
        bool hasData;
    };
    // The stored version is 3, and data comes back only when the version asked about is lower. So
    // 0 and 2 get the data, while 3 and 9 get an empty set; the reply names version 3 in all four
    // cases.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{9, false}}) {
        Reply r = post("GetUserData", {{"IfChangedFromDataVersion", c.since}}, ticket);
        EXPECT_EQ(r.data()["DataVersion"], 3) << c.since;
        EXPECT_EQ(!r.data()["Data"].empty(), c.hasData) << c.since;
    }
    // The inner braces make a JSON array with one string, so only the device key is asked for and
    // level must be absent.
    Reply some = post("GetUserData", {{"Keys", {"device"}}}, ticket);
    EXPECT_FALSE(some.data()["Data"].contains("level"));
    EXPECT_EQ(some.data()["Data"]["device"]["Value"], "dev-A");

    // The sign-in payload carries the same data and version.
    Reply login = post("LoginWithAndroidDeviceID", deviceLogin("dev-A"));
    EXPECT_EQ(login.data()["InfoResultPayload"]["UserDataVersion"], 3);
    EXPECT_EQ(login.data()["InfoResultPayload"]["UserData"]["device"]["Value"], "dev-A");

    // Values have to be text. The number 5 is refused, and the read after it still shows version
    // 3, so a refused update doesn't use up a version.
    Reply notText = post("UpdateUserData", {{"Data", {{"level", 5}}}}, ticket);
    EXPECT_EQ(notText.errorCode(), kErrorInvalidParams);
    EXPECT_EQ(post("GetUserData", json::object(), ticket).data()["DataVersion"], 3);
}

// Player B reads player A's account by id. Private entries are left out of a successful reply
// instead of turning it into an error.
TEST_F(StandInServer, AnotherPlayersPrivateDataStaysHidden) {
    const std::string a = ticketFor("dev-A");
    const std::string b = ticketFor("dev-B");
    // No permission is given here, so the entry gets the default, which the version test above
    // reads back as Private.
    post("UpdateUserData", {{"Data", {{"progress", "secret-ish"}}}}, a);
    const std::string idA = m_server->store().accountByDevice("dev-A")->playFabId;
    Reply r = post("GetUserData", {{"PlayFabId", idA}}, b);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.data()["Data"].empty());
    // An id that belongs to no account is an error, unlike an existing account with nothing to
    // show.
    EXPECT_EQ(post("GetUserData", {{"PlayFabId", "0000000000000000"}}, b).errorCode(), kErrorAccountNotFound);
}

// Account A takes the name alice and her address first; account B then tries a row of requests
// that must all fail.
TEST_F(StandInServer, LinkingAnEmailLoginChecksEachFieldWithItsOwnCode) {
    const std::string a = ticketFor("dev-A");
    const std::string b = ticketFor("dev-B");
    ASSERT_EQ(post("AddUsernamePassword",
                   {{"Username", "alice"}, {"Email", "alice@example.com"}, {"Password", "hunter22"}}, a)
                  .status,
              200);
    struct Case {
        const char* username;
        const char* email;
        const char* password;
        uint32_t code;
    };
    // Each row has one thing wrong, so its code can come from one check only. The last two rows
    // are well formed but clash with account A, and they differ from its name and address in
    // letter case, so both comparisons have to ignore case.
    const Case cases[] = {
        {"al", "bob@example.com", "hunter22", kErrorInvalidUsername},
        {"bob/../x", "bob@example.com", "hunter22", kErrorInvalidUsername},
        {"bobby", "bob-at-example.com", "hunter22", kErrorInvalidEmailAddress},
        {"bobby", "bob@example.com", "123", kErrorInvalidPassword},
        {"ALICE", "bob@example.com", "hunter22", kErrorUsernameNotAvailable},
        {"bobby", "Alice@Example.com", "hunter22", kErrorEmailAddressNotAvailable},
    };
    for (const auto& c : cases) {
        Reply r = post("AddUsernamePassword",
                       {{"Username", c.username}, {"Email", c.email}, {"Password", c.password}}, b);
        EXPECT_EQ(r.errorCode(), c.code) << c.username << " " << c.email;
    }
    // After six refusals account B still has no address, so a request that fails on one field
    // doesn't store the others.
    EXPECT_TRUE(m_server->store().accountByDevice("dev-B")->email.empty());
}

TEST_F(StandInServer, EmailSignInFindsTheLinkedAccountAndRejectsWrongPasswords) {
    const std::string a = ticketFor("dev-A");
    post("AddUsernamePassword",
         {{"Username", "alice"}, {"Email", "alice@example.com"}, {"Password", "hunter22"}}, a);
    const std::string idA = m_server->store().accountByDevice("dev-A")->playFabId;
    // Builds the sign-in request with only the address and password varying, and asks for user
    // data to be sent along.
    auto login = [&](const std::string& email, const std::string& password) {
        return post("LoginWithEmailAddress", {{"TitleId", Settings::kDefaultTitleId},
                                              {"Email", email},
                                              {"Password", password},
                                              {"InfoRequestParameters", {{"GetUserData", true}}}});
    };
    // The address was linked in lower case; capitals in it must still find the same account.
    Reply good = login("ALICE@example.com", "hunter22");
    ASSERT_EQ(good.status, 200);
    EXPECT_EQ(good.data()["PlayFabId"], idA);
    EXPECT_FALSE(good.data()["NewlyCreated"].get<bool>());
    // A wrong password and an unknown address get the same code, so the answer doesn't tell
    // whether an address has an account.
    EXPECT_EQ(login("alice@example.com", "hunter23").errorCode(), kErrorInvalidEmailOrPassword);
    EXPECT_EQ(login("nobody@example.com", "hunter22").errorCode(), kErrorInvalidEmailOrPassword);
    // A malformed address and an empty password count as bad parameters, not as a failed sign-in.
    EXPECT_EQ(login("not-an-email", "hunter22").errorCode(), kErrorInvalidParams);
    EXPECT_EQ(login("alice@example.com", "").errorCode(), kErrorInvalidParams);
}

TEST_F(StandInServer, PasswordsAreKeptOnlyAsSaltedHashesAndMaskedInTheRequestLog) {
    const std::string password = "Correct-Horse-77";
    const std::string dir = tempDir("pw");
    // Starts a server that keeps its accounts in the folder, so there is persisted text to search
    // below. The tickets are fetched after this, from the server that will check them.
    startServer(dir);
    const std::string a = ticketFor("dev-A");
    const std::string b = ticketFor("dev-B");
    post("AddUsernamePassword",
         {{"Username", "alice"}, {"Email", "alice@example.com"}, {"Password", password}}, a);
    // Both accounts use the same password on purpose: only the salt can then make their hashes
    // differ.
    post("AddUsernamePassword", {{"Username", "bobby"}, {"Email", "bob@example.com"}, {"Password", password}},
         b);
    post("LoginWithEmailAddress",
         {{"TitleId", Settings::kDefaultTitleId}, {"Email", "alice@example.com"}, {"Password", password}});

    const auto alice = m_server->store().accountByEmail("alice@example.com");
    const auto bob = m_server->store().accountByEmail("bob@example.com");
    // The chain is read left to right, so a password is looked at only once its account is known
    // to exist, and the test stops here if one is missing.
    ASSERT_TRUE(alice && alice->password && bob && bob->password);
    EXPECT_NE(alice->password->saltHex, bob->password->saltHex);
    EXPECT_NE(alice->password->hashHex, bob->password->hashHex);  // same password, other salt
    EXPECT_TRUE(verifyPassword(password, *alice->password));
    EXPECT_FALSE(verifyPassword(password + "x", *alice->password));

    const std::string persisted = m_server->store().persistedText();
    // An empty text would contain no password either, so the search after it means something only
    // if there is text.
    ASSERT_FALSE(persisted.empty());
    EXPECT_EQ(persisted.find(password), std::string::npos);
    for (const auto& rec : m_server->store().requests())
        EXPECT_EQ(rec.body.find(password), std::string::npos) << rec.call;
    std::filesystem::remove_all(dir);
}

TEST_F(StandInServer, RecoveryMailNeedsAnAccountWithAContactAddress) {
    const std::string a = ticketFor("dev-A");
    post("AddUsernamePassword",
         {{"Username", "alice"}, {"Email", "alice@example.com"}, {"Password", "hunter22"}}, a);
    // Sends the same title and template each time; only the address changes.
    auto recover = [&](const std::string& email) {
        return post("SendAccountRecoveryEmail", {{"TitleId", Settings::kDefaultTitleId},
                                                 {"Email", email},
                                                 {"EmailTemplateId", "ABCDEF0123456789"}});
    };
    EXPECT_EQ(recover("nobody@example.com").errorCode(), kErrorAccountNotFound);
    EXPECT_EQ(recover("bad address").errorCode(), kErrorInvalidEmailAddress);
    EXPECT_EQ(recover("alice@example.com").errorCode(), kErrorNoContactEmail);
    // None of the three refused requests may have recorded a mail.
    EXPECT_TRUE(m_server->store().recoveryMails().empty());

    EXPECT_EQ(post("AddOrUpdateContactEmail", {{"EmailAddress", "alice@example.com"}}, a).status, 200);
    Reply sent = recover("alice@example.com");
    EXPECT_EQ(sent.status, 200);
    // An assertion and not an expectation, because the next line reads element 0.
    ASSERT_EQ(m_server->store().recoveryMails().size(), 1u);
    EXPECT_EQ(m_server->store().recoveryMails()[0].templateId, "ABCDEF0123456789");
}

TEST_F(StandInServer, AccountsSurviveARestartInAnOwnerOnlyFile) {
    const std::string dir = tempDir("restart");
    startServer(dir);
    const std::string a = ticketFor("dev-A");
    post("AddUsernamePassword",
         {{"Username", "alice"}, {"Email", "alice@example.com"}, {"Password", "hunter22"}}, a);
    // The first update of this account, so version 1 is what has to come back after the restart.
    post("UpdateUserData", {{"Data", {{"progress", "AAAA"}}}}, a);
    const std::string id = m_server->store().accountByDevice("dev-A")->playFabId;

    // The same folder is used again, so everything the new server knows has to come from the file.
    startServer(dir);  // a new process would see the same
    Reply login = post("LoginWithEmailAddress", {{"TitleId", Settings::kDefaultTitleId},
                                                 {"Email", "alice@example.com"},
                                                 {"Password", "hunter22"},
                                                 {"InfoRequestParameters", {{"GetUserData", true}}}});
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.data()["PlayFabId"], id);
    EXPECT_EQ(login.data()["InfoResultPayload"]["UserDataVersion"], 1);
    EXPECT_EQ(login.data()["InfoResultPayload"]["UserData"]["progress"]["Value"], "AAAA");
    // The link to the device has to survive as well; if it were lost, this sign-in would create a
    // second account.
    EXPECT_FALSE(post("LoginWithAndroidDeviceID", deviceLogin("dev-A")).data()["NewlyCreated"].get<bool>());

    // The keyword struct is needed because stat is also the name of a function.
    struct stat st {};
    ASSERT_EQ(::stat(m_server->store().accountsFile().c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits: 0600 lets the
    // owner read and write, and nobody else do anything.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing half-written is left beside it.
    int files = 0;
    // is_regular_file gives a bool, which adds 1 for a file and 0 for anything else; only the
    // accounts file may be counted.
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(StandInServer, ADamagedAccountsFileIsMovedAsideNotOverwritten) {
    const std::string dir = tempDir("damaged");
    // tempDir returns only a path, so the folder has to be made before a file can be written into
    // it.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/accounts.json") << "{\"Accounts\": [ {\"PlayFabId\": 5"; }
    // The stream above is a temporary that closes at the end of its statement, so the cut-off JSON
    // is on disk before the server reads it.
    startServer(dir);
    EXPECT_EQ(m_server->store().accountCount(), 0u);
    bool asideFound = false;
    // rfind with position 0 tests whether the name starts with the prefix; what follows the prefix
    // is left open.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        asideFound = asideFound || e.path().filename().string().rfind("accounts.json.damaged-", 0) == 0;
    EXPECT_TRUE(asideFound);
    // The server has to stay usable after setting the damaged file aside, starting with no
    // accounts.
    EXPECT_EQ(post("LoginWithAndroidDeviceID", deviceLogin("dev-A")).status, 200);
    std::filesystem::remove_all(dir);
}

TEST_F(StandInServer, AnInjectedFailureAnswersOnceWithItsCode) {
    // The code is one that a sign-in has no reason to give, so seeing it proves that the injected
    // failure answered.
    m_server->store().injectFailure("LoginWithAndroidDeviceID", 400, kErrorNoContactEmail);
    EXPECT_EQ(post("LoginWithAndroidDeviceID", deviceLogin("dev-A")).errorCode(), kErrorNoContactEmail);
    EXPECT_EQ(post("LoginWithAndroidDeviceID", deviceLogin("dev-A")).status, 200);
    // The second identical call succeeded because the injection was used up, and the request log
    // counts the failed call too.
    EXPECT_EQ(m_server->store().countRequests("LoginWithAndroidDeviceID"), 2u);
}

}  // namespace
