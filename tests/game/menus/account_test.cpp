// The account dialog against the stand-in back-end on 127.0.0.1: input checks, sign-up, sign-in,
// recovery, the busy overlay and replies that come after the dialog has gone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/MusicHelper.h"
#include "engine/Engine.h"
#include "engine/draw/EditBox.h"
#include "engine/draw/LabelTTF.h"
#include "game/cloud/CloudFixture.h"
#include "menus/ActivityView.h"
#include "menus/ScreenSeams.h"
#include "menus/SignupView.h"
#include "state/GameTask.h"
#include "ui/MessageAlert.h"
#include "ui/SpriteButton.h"

namespace {

using nlohmann::json;
using platform::backend::Settings;

// One distinctive password for the accounts made here, so that expectSecretNowhere can search for
// it after a sign-up or a sign-in.
const std::string kPassword = "Tr1cky-Secret";

// The menu under the dialog is a bare layer. That is enough to see whether the dialog is still
// attached, and messages that outlive it are found under the same layer.
class AccountTest : public cloudtest::CloudTest {
protected:
    // The base goes first because the state, the store and the cloud helper used below come from
    // it. The scene is built last, when the seams and shared objects are already fresh.
    void SetUp() override {
        CloudTest::SetUp();
        ScreenSeams::resetAll();
        MusicHelper::purgeShared();
        bootState();
        state()->releaseAndRetainCCSpriteFrameCache_Game2UI();
        engine::Scene* scene = engine::Scene::create();
        m_menu = engine::Layer::create();
        scene->addChild(m_menu);
        runScene(scene);
    }
    // Undone in reverse: this fixture's own shared objects go before the base takes its world
    // down.
    void TearDown() override {
        ScreenSeams::resetAll();
        GameTask::purgeShared();
        MusicHelper::purgeShared();
        CloudTest::TearDown();
    }
    // Goes through the same seam that opens the dialog for the menus, then looks it up in the
    // tree. The checks here don't stop the test, and the result can be null, so callers assert on
    // it before use.
    SignupView* open() {
        ScreenSeams::openAccountDialog(m_menu);
        auto* view = dynamic_cast<SignupView*>(testsupport::findByClass(m_menu, "SignupView"));
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_EQ(view->getZOrder(), 1000);
        }
        return view;
    }
    // A failed ASSERT leaves only this helper and the test goes on. The visibility check keeps a
    // tap from landing on a button whose page is hidden, where a later "nothing happened" would
    // prove little.
    void press(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(n->isVisible());
        const engine::Vec2 at =
            n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        tap(at.x, at.y);
    }
    // Texts of the message boxes now shown under root, oldest first.
    static std::vector<std::string> messages(engine::Node* root) {
        // A box that is closing can still be in the tree, so it is skipped; the list holds what
        // the player can still read.
        std::vector<std::string> out;
        for (engine::Node* n : testsupport::findAllByClass(root, "MessageAlert"))
            if (!static_cast<MessageAlert*>(n)->isClosing()) out.push_back(static_cast<MessageAlert*>(n)->getText());
        return out;
    }
    void signedInByDevice() {
        cloudtest::SignRecorder rec;
        ASSERT_TRUE(signInByDevice(rec));
    }
    // An account with an e-mail login on the server that this device has never seen.
    void accountOnAnotherPhone(const std::string& email, bool contactEmail) {
        // Talks to the store directly, without the client, so the device's own session and save
        // are left alone. The first call creates the account and its ticket ties the later calls
        // to it.
        auto login = store().handle(
            "LoginWithAndroidDeviceID",
            json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", "phone-of-" + email}, {"CreateAccount", true}}
                .dump(),
            "");
        const std::string ticket = login.body["data"]["SessionTicket"];
        store().handle("AddUsernamePassword",
                       json{{"Username", email.substr(0, email.find('@'))}, {"Email", email}, {"Password", kPassword}}.dump(),
                       ticket);
        // The login address and the contact address are separate: without the second, recovery is
        // answered with "No email address assigned."
        if (contactEmail) store().handle("AddOrUpdateContactEmail", json{{"EmailAddress", email}}.dump(), ticket);
    }
    void fillSignUp(SignupView* v, const std::string& email, const std::string& password, const std::string& again,
                    const std::string& login) {
        v->getSignUpEmail()->setText(email);
        v->getSignUpPassword()->setText(password);
        v->getSignUpPasswordAgain()->setText(again);
        v->getSignUpLogin()->setText(login);
    }
    // The overlay sits inside the dialog, so its mere presence there tells whether a request is
    // shown as running.
    bool busy(SignupView* v) const { return testsupport::findByClass(v, "ActivityView") != nullptr; }

    engine::Node* m_menu = nullptr;
};

TEST(AccountEmail, TheAddressCheckWalksCharactersByTheirPart) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"a@b.c", true},        {"@b.c", true},         {"a_b@c.d", true},  {"a.b@c", false},
                 {"a@@b.c", false},      {"a@b_c.d", false},     {"", false},        {"abc", false},
                 {"a.b.c@d.e.f", true},  {"x+y@mail-1.org", true}, {"a@b.", true},   {"a@.b", true},
                 {"\xC3@b.c", false},    {"a@b.c\xE2\x82", false}};
    for (const Case& c : cases) EXPECT_EQ(SignupView::validateEmailAddress(c.text), c.valid) << c.text;

    // Capture starts after the table so that only this call's output is compared. Both bytes of
    // the two-byte character must be printed together, which shows that the check steps by
    // character and not by byte.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SignupView::validateEmailAddress("\xC3\xA9@b.c"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Symbol detected: \xC3\xA9\n");
}

TEST_F(AccountTest, PagesAndTheLinkLeadFromTheMainPage) {
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(logContains("left out"));
    EXPECT_TRUE(v->getPage(SignupView::kPageMain)->isVisible());
    for (auto p : {SignupView::kPageSignUp, SignupView::kPageSignIn, SignupView::kPageRecover})
        EXPECT_FALSE(v->getPage(p)->isVisible());
    EXPECT_TRUE(v->getSignUpPassword()->isPasswordMode());
    EXPECT_FALSE(v->getSignUpLogin()->isPasswordMode());
    EXPECT_EQ(v->getSignUpLogin()->getPlaceHolder(), "Guest");
    press(v->getMainSignInButton());
    EXPECT_TRUE(v->getPage(SignupView::kPageSignIn)->isVisible());
    EXPECT_FALSE(v->getPage(SignupView::kPageMain)->isVisible());

    // A point just inside the link's own corner, turned into world coordinates. Touch down and up
    // are sent apart, not as one tap, so that the pressed colour can be seen in between.
    const engine::Vec2 at = v->getForgotLink()->convertToWorldSpace({5, 5});
    touchBegan(1, at.x, at.y);
    EXPECT_EQ(v->getForgotLabel()->getColor(), engine::Color3B(0, 0, 255));
    touchEnded(1, at.x + 300, at.y + 100);  // lifted elsewhere: the page still changes
    EXPECT_EQ(v->getForgotLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_TRUE(v->getPage(SignupView::kPageRecover)->isVisible());
}

TEST_F(AccountTest, SignUpChecksStopAtTheFirstFailure) {
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageSignUp);
    // Each row gets one check further than the row before. The third has "pw" against an empty
    // repeat and still reports the login, so the login is checked before the two passwords are
    // compared.
    struct Case {
        const char *email, *password, *again, *login, *message;
    } cases[] = {{"bad", "", "", "", "Invalid Email address!"},
                 {"a@b.c", "", "", "", "Empty password!"},
                 {"a@b.c", "pw", "", "", "Empty login!"},
                 {"a@b.c", "secret1", "secret2", "me", "Passwords are not equal!"}};
    for (const Case& c : cases) {
        fillSignUp(v, c.email, c.password, c.again, c.login);
        press(v->getSignUpSubmit());
        EXPECT_EQ(messages(v), std::vector<std::string>{c.message}) << c.email;
        // Each case compares the whole list of messages, so a box left from the last case would
        // make the next one fail.
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    }
    // Failing input must stop before the network: no overlay goes up and the store sees no
    // request.
    EXPECT_FALSE(busy(v));
    EXPECT_EQ(store().countRequests("AddUsernamePassword"), 0u);
}

TEST_F(AccountTest, RegistrationCodesMapToTheirMessages) {
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    // The codes are handed straight to the callback, which covers answers that are hard to get
    // from a server. Two of them, 1000 and 1008, share one text.
    const std::pair<uint32_t, const char*> cases[] = {
        {1000, "Invalid Password! It must be at least 6 characters long."},
        {1008, "Invalid Password! It must be at least 6 characters long."},
        {1005, "Invalid Email Address!"},
        {1006, "Given Email address in use already!"},
        {1007, "Invalid Username!"},
        {1009, "Given Username is used already by someone!"},
        {1074, "Unexpected error occured, try again later."}};
    for (const auto& [code, text] : cases) {
        v->onRegistrationCallback(code);
        EXPECT_EQ(messages(v), std::vector<std::string>{text}) << code;
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    }
    // A refusal leaves the dialog open so that the player can correct the input.
    EXPECT_EQ(v->getParent(), m_menu);
}

TEST_F(AccountTest, SignUpEndToEndSucceedsOrReportsTheServersCode) {
    signedInByDevice();
    // Blocks both the address and the name "taken", which the first and third refusals below run
    // into one at a time.
    accountOnAnotherPhone("taken@example.com", true);
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageSignUp);
    struct Case {
        const char *email, *password, *login, *message;
    } refusals[] = {{"taken@example.com", "goodpass1", "newbie", "Given Email address in use already!"},
                    {"fresh@example.com", "abc", "newbie", "Invalid Password! It must be at least 6 characters long."},
                    {"fresh@example.com", "goodpass1", "taken", "Given Username is used already by someone!"}};
    for (const Case& c : refusals) {
        fillSignUp(v, c.email, c.password, c.password, c.login);
        press(v->getSignUpSubmit());
        // Looked at before any waiting, while the request is still out.
        EXPECT_TRUE(busy(v));
        ASSERT_TRUE(waitFor([&] { return !messages(v).empty(); })) << c.email;
        EXPECT_EQ(messages(v), std::vector<std::string>{c.message});
        // The overlay may stay for some frames after the message appears, so its removal is
        // checked only after 30 ticks.
        tick(30);
        EXPECT_FALSE(busy(v));
        EXPECT_EQ(v->getSignUpEmail()->getText(), c.email) << "the fields stay as typed";
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    }

    fillSignUp(v, "fresh@example.com", kPassword, kPassword, "newbie");
    press(v->getSignUpSubmit());
    // Success shows as the dialog leaving the tree. From here v may point to a destroyed object,
    // so the message is looked up under m_menu instead.
    ASSERT_TRUE(waitFor([&] { return testsupport::findByClass(m_menu, "SignupView") == nullptr; }));
    settle();
    EXPECT_EQ(messages(m_menu),
              std::vector<std::string>{"Succesfuly! Now you can use that data to login on other devices."});
    EXPECT_TRUE(state()->m_bAccountRegistered);
    EXPECT_EQ(state()->m_sEmail, "fresh@example.com");
    EXPECT_EQ(state()->m_sLoginName, "newbie");
    EXPECT_EQ(PlayfabHelper::ReadStoredPassword("fresh@example.com"), kPassword);
    GameRecord::LoadGameProgress();
    EXPECT_EQ(state()->m_sEmail, "fresh@example.com") << "saved";

    // Reopened: an account with an e-mail cannot sign up again.
    SignupView* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getSignUpSubmit()->getEnable());
    expectSecretNowhere(kPassword);
}

TEST_F(AccountTest, SignInSucceedsClosesAndKeepsTheAccount) {
    signedInByDevice();
    accountOnAnotherPhone("alice@example.com", true);
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageSignIn);
    // The checks run in order here too: with both fields empty only the address is reported, and
    // the password is reported once the address is valid.
    press(v->getSignInSubmit());
    EXPECT_EQ(messages(v), std::vector<std::string>{"Invalid Email!"});
    for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    v->getSignInEmail()->setText("alice@example.com");
    press(v->getSignInSubmit());
    EXPECT_EQ(messages(v), std::vector<std::string>{"Empty password!"});
    for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);

    v->getSignInPassword()->setText(kPassword);
    press(v->getSignInSubmit());
    EXPECT_TRUE(busy(v));
    ASSERT_TRUE(waitFor([&] { return testsupport::findByClass(m_menu, "SignupView") == nullptr; })) << logText();
    settle();
    EXPECT_TRUE(state()->m_bAccountRegistered);
    EXPECT_EQ(state()->m_sEmail, "alice@example.com");
    EXPECT_EQ(PlayfabHelper::ReadStoredPassword("alice@example.com"), kPassword);
    // Drops the state in memory, so the values checked next can only come from the save file. Call
    // state() again after this; an older pointer would dangle.
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_TRUE(state()->m_bAccountRegistered);
    EXPECT_EQ(state()->m_sEmail, "alice@example.com");
    expectSecretNowhere(kPassword);
}

TEST_F(AccountTest, SignInFailuresShowTheirMessagesAndAlwaysDropTheOverlay) {
    signedInByDevice();
    accountOnAnotherPhone("alice@example.com", true);
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageSignIn);
    v->getSignInEmail()->setText("alice@example.com");
    v->getSignInPassword()->setText("wrong-password");
    press(v->getSignInSubmit());
    ASSERT_TRUE(waitFor([&] { return !messages(v).empty(); }));
    EXPECT_EQ(messages(v), std::vector<std::string>{"Invalid Email or Password."});
    // The log keeps the server's code while the player sees only the general text, which does not
    // say which field was wrong.
    EXPECT_TRUE(logContains("Error: 1142"));
    tick(30);
    EXPECT_FALSE(busy(v));
    EXPECT_FALSE(state()->m_bAccountRegistered);

    // The last code has no text of its own: no box is shown, yet the overlay must still go, or the
    // dialog would stay covered.
    const std::pair<uint32_t, std::vector<std::string>> codes[] = {
        {1001, {"User with given Email not found."}}, {1000, {"Invalid Email or Password."}}, {90001, {}}};
    for (const auto& [code, shown] : codes) {
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
        // The press is real, with the wrong password still in the field, because it puts up the
        // overlay. The code under test is then delivered by hand before the server's own reply is
        // handled.
        press(v->getSignInSubmit());
        ASSERT_TRUE(busy(v));
        v->OnLoginFail(code);
        EXPECT_EQ(messages(v), shown) << code;
        tick(30);
        EXPECT_FALSE(busy(v)) << code;
        settle();  // the real reply to that sign-in changes nothing more
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(v->getParent(), m_menu);
}

TEST_F(AccountTest, ASignInSuccessNotAskedForByTheDialogChangesNothing) {
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    signedInByDevice();  // a late sign-in of the boot's, while the dialog is open
    EXPECT_EQ(v->getParent(), m_menu);
    EXPECT_FALSE(state()->m_bAccountRegistered);
    EXPECT_TRUE(state()->m_sEmail.empty());
    // The result is false because the dialog had no sign-in of its own running; it must neither
    // close nor record an account.
    EXPECT_FALSE(v->OnLoginSuccess(false));
    EXPECT_EQ(v->getParent(), m_menu);
}

TEST_F(AccountTest, RecoveryChecksTheAddressAndMapsTheServersAnswer) {
    signedInByDevice();
    accountOnAnotherPhone("alice@example.com", true);
    accountOnAnotherPhone("nocontact@example.com", false);
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageRecover);
    // Rows with asks set pass the address check and reach the server; the others are answered on
    // the spot, so there is nothing to wait for.
    struct Case {
        const char *email, *message;
        bool asks;
    } cases[] = {{"", "Enter valid Email address into email field first!", false},
                 {"not-an-address", "Enter valid Email address into email field first!", false},
                 {"nobody@example.com", "Account not found.", true},
                 {"nocontact@example.com", "No email address assigned.", true}};
    for (const Case& c : cases) {
        v->getRecoverEmail()->setText(c.email);
        press(v->getRecoverButton());
        if (c.asks) {
            ASSERT_NE(testsupport::findByClass(m_menu, "SignupView"), nullptr) << logText();
            EXPECT_FALSE(v->getRecoverButton()->getEnable()) << "disabled while the request is out";
            ASSERT_TRUE(waitFor([&] { return !messages(v).empty(); })) << c.email;
        }
        EXPECT_EQ(messages(v), std::vector<std::string>{c.message}) << c.email;
        // The button has to come back after each kind of answer, or the next case could not press
        // it.
        EXPECT_TRUE(v->getRecoverButton()->getEnable()) << c.email;
        for (engine::Node* n : testsupport::findAllByClass(v, "MessageAlert")) n->removeFromParentAndCleanup(true);
    }
    v->getRecoverEmail()->setText("alice@example.com");
    press(v->getRecoverButton());
    // Only a successful request closes the dialog, and its message then belongs to the menu below.
    ASSERT_TRUE(waitFor([&] { return testsupport::findByClass(m_menu, "SignupView") == nullptr; }));
    EXPECT_EQ(messages(m_menu),
              std::vector<std::string>{"Instructions about password reset procedure was sent to you email address."});
}

TEST_F(AccountTest, RepliesAfterTheDialogClosedTouchNothing) {
    signedInByDevice();
    accountOnAnotherPhone("alice@example.com", true);
    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    v->showPage(SignupView::kPageRecover);
    v->getRecoverEmail()->setText("alice@example.com");
    press(v->getRecoverButton());
    press(v->getCloseButton());  // usable while the recovery request is out; closes at once
    EXPECT_EQ(testsupport::findByClass(m_menu, "SignupView"), nullptr);

    // A sign-up under way when the screen below takes the dialog away.
    SignupView* w = open();
    ASSERT_NE(w, nullptr);
    w->showPage(SignupView::kPageSignUp);
    fillSignUp(w, "late@example.com", kPassword, kPassword, "late");
    press(w->getSignUpSubmit());
    m_menu->removeAllChildrenWithCleanup(true);
    tick(2);  // the pool drains: both dialogs are gone
    // Lets both replies arrive now that the dialogs are destroyed; a callback still using one
    // would touch freed memory.
    settle();
    // Both replies carry 0, so the server accepted the requests. Even so, no message appears and
    // the account is not marked as registered.
    EXPECT_TRUE(logContains("recovery reply 0 after the dialog closed: dropped")) << logText();
    EXPECT_TRUE(logContains("sign-up reply 0 after the dialog closed: dropped"));
    EXPECT_TRUE(messages(m_menu).empty());
    EXPECT_FALSE(state()->m_bAccountRegistered);
}

TEST_F(AccountTest, AHeldSessionCannotSignUpShowsTheSavesIdAndSignInEndsTheHold) {
    accountOnAnotherPhone("alice@example.com", true);
    // Copied as a string, since it is compared again long after the store has handled more
    // requests.
    const std::string idA = store().accountByEmail("alice@example.com")->playFabId;
    // The save is the registered player's; the boot's e-mail sign-in failed and the device id stood in.
    state()->m_sPlayerId = idA;
    state()->m_sEmail = "alice@example.com";
    state()->m_bAccountRegistered = true;
    engine::Clock::advance(10);
    changeAndSave(4321);
    // The device id leads to an account other than idA, the owner of the save, so syncing is held
    // to keep the two players' progress apart.
    signedInByDevice();
    ASSERT_TRUE(cloud()->isSyncHeld());

    SignupView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->getSignUpSubmit()->getEnable());
    v->showPage(SignupView::kPageSignUp);
    // Pressed although disabled: the count below stays at 1, the request that
    // accountOnAnotherPhone made itself.
    press(v->getSignUpSubmit());
    // The ID shown is the save's, not that of the session the device id opened.
    EXPECT_NE(testsupport::findByText(v, "Your ID: " + idA), nullptr);
    EXPECT_EQ(store().countRequests("AddUsernamePassword"), 1u) << "only the other phone's";

    v->showPage(SignupView::kPageSignIn);
    v->getSignInEmail()->setText("alice@example.com");
    v->getSignInPassword()->setText(kPassword);
    press(v->getSignInSubmit());
    // Signing in as the save's owner makes session and save agree again, which ends the hold.
    ASSERT_TRUE(waitFor([&] { return !cloud()->isSyncHeld(); })) << logText();
    settle();
    // The upload is driven by hand: time moves on by 10, update runs, and settle waits for the
    // traffic to finish.
    engine::Clock::advance(10);
    cloud()->update();
    settle();
    std::vector<uint8_t> uploaded;
    const auto acc = store().accountById(idA);
    // The account is tested for null first, so the lookup in its data runs only when it exists.
    ASSERT_TRUE(acc && acc->data.count("progress"));
    PlayfabHelper::DecodeProgress(acc->data.at("progress").value, uploaded, nullptr);
    // The decoded upload must equal the save file byte for byte, so the progress reached the
    // owner's account whole.
    EXPECT_EQ(std::string(uploaded.begin(), uploaded.end()), saveBytes());
    // Coins are held encoded, so they are decoded before the comparison. Still finding 4321 shows
    // that the sign-in did not replace the local progress with the cloud's.
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 4321);
}

}  // namespace
