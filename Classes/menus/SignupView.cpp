/*
 * Builds the account dialog as four pages on one panel, with one page visible at a time, and
 * carries its sign-up, sign-in and recovery requests to PlayfabHelper. A submit handler checks its
 * fields, then starts the request; sign-up and sign-in also put up the busy overlay. Sign-up and
 * recovery replies come back through lambdas that hold the shared handle m_pSelf, while sign-in
 * replies arrive at OnLoginSuccess and OnLoginFail. Success stores the account data where there is
 * any and closes the dialog. Since closing can destroy the object, it comes last on those paths.
 */
#include "menus/SignupView.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Geometry.h"
#include "engine/draw/EditBox.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/system/Log.h"
#include "menus/ActivityView.h"
#include "menus/ScreenSeams.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/MessageAlert.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "SignupView";
constexpr const char* kFont = "fonts/arial.ttf";
constexpr float kFontSize = 19.0f;
constexpr const char* kFieldPicture = "ui/Signup/text_field.png";
constexpr float kFieldWidth = 156.0f;
// Field captions are anchored at their right edge, so they end at x 194 however long the text is.
constexpr float kLabelRight = 194.0f;
constexpr float kFieldX = 282.0f;
const engine::Size kPageSize{450.0f, 264.0f};
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kBlue{0, 0, 255};

// Characters accepted before the '@'. The '@' itself is in neither list, because
// validateEmailAddress handles it before the lookup.
constexpr const char* kLocalChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'*+-/=?^_`{|}~.";
constexpr const char* kDomainChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";

void analytics(const char* item) { ScreenSeams::contentSelect("Profile", item); }

// A positive boxWidth gives centred text in a box of that width; zero creates the label without a
// box, as the field captions need for their right-hand anchor.
engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, const engine::Vec2& position,
                           const engine::Vec2& anchor, float boxWidth = 0.0f, const char* font = kFont) {
    engine::LabelTTF* label =
        boxWidth > 0.0f ? engine::LabelTTF::create(text, font, kFontSize, engine::Size{boxWidth, 0.0f},
                                                   engine::TextHAlignment::Center)
                        : engine::LabelTTF::create(text, font, kFontSize);
    if (!label) return nullptr;
    label->setColor(kWhite);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A missing picture costs only that one button. The result may therefore be null, which is why the
// handlers test their button pointers before use.
SpriteButton* addFileButton(engine::Node* parent, const char* file, const engine::Vec2& position, engine::Ref* target,
                            engine::SelMenuHandler handler) {
    SpriteButton* button = SpriteButton::createWithFile(file);
    if (!button) {
        engine::logf(engine::LogLevel::Error, kTag, "no picture %s: button left out", file);
        return nullptr;
    }
    button->setPosition(position);
    button->setPressedUpHandler(target, handler);
    parent->addChild(button);
    return button;
}

// The UTF-8 length of the character that starts with this byte, as the check walks the text.
size_t characterLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xE2 & 0xF0 is 0xE0, so that character takes
    // 3 bytes. ASCII and stray continuation bytes such as 0x80 fall through to 1.
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xE0) == 0xC0) return 2;
    return 1;
}

}  // namespace

// The handle is a small shared cell holding this. Callbacks copy the shared_ptr, so the cell
// outlives the dialog and can still be asked whether the dialog is there.
SignupView::SignupView() : m_pSelf(std::make_shared<SignupView*>(this)) {}

SignupView::~SignupView() {
    *m_pSelf = nullptr;
    // Gives back the reference taken in showBusy when the dialog goes while a request is still
    // under way.
    engine::safeRelease(m_pActivity);
}

// Builds in two steps, so that a failed init can be answered with null. The dialog returned is
// autoreleased: the caller does not own it and should attach it with show.
SignupView* SignupView::create() {
    auto* view = new SignupView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Makes an unplaced, single-line field; the caller sets its position and parent. Returns null when
// the edit box cannot be made.
engine::EditBox* SignupView::createTextField(const engine::Size& size, const std::string& background,
                                             const std::string& text, const std::string& placeholder, bool masked) {
    engine::EditBox* field = engine::EditBox::create(size, engine::Scale9Sprite::create(background));
    if (!field) return nullptr;
    field->setText(text);
    field->setPlaceHolder(placeholder);
    field->setFont(kFont, 14.0f);
    field->setFontColor(kWhite);
    field->setPlaceholderFont(kFont, 14.0f);
    field->setReturnType(engine::KeyboardReturnType::Done);
    field->setInputMode(engine::EditBoxInputMode::SingleLine);
    if (masked) field->setInputFlag(engine::EditBoxInputFlag::Password);
    return field;
}

// Centres a page on the panel and records it under its type. The page lives as the panel's child;
// m_mPages keeps a plain pointer for switching and lookup. Only the main page starts visible.
engine::Node* SignupView::makePage(PageType page, engine::Node* panel) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(kPageSize);
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    const engine::Size panelSize = panel->getContentSize();
    node->setPosition(panelSize.width * 0.5f, panelSize.height * 0.5f);
    node->setVisible(page == kPageMain);
    panel->addChild(node);
    m_mPages[page] = node;
    return node;
}

bool SignupView::init() {
    if (!DiTranslation::init()) return false;
    // The dialog fills the design screen.
    setContentSize(engine::Size{800.0f, 480.0f});
    engine::Sprite* panel = engine::Sprite::create("ui/Signup/sign-back.png");
    // The panel is the one picture the dialog cannot do without, as pages and buttons hang on it.
    // Failing here makes create return null.
    if (!panel) return false;
    panel->setPosition(400.0f, 240.0f);
    addChild(panel);
    const engine::Size panelSize = panel->getContentSize();
    // Placed on the panel and not on a page, so it stays in reach whichever page is showing. It
    // sits 10 units in from the top right corner.
    m_pCloseButton = addFileButton(panel, "ui/Signup/close_button.png",
                                   {panelSize.width - 10.0f, panelSize.height - 10.0f}, this,
                                   ENGINE_MENU_SELECTOR(SignupView::onClosePressed));

    engine::Node* main = makePage(kPageMain, panel);
    engine::Node* signUp = makePage(kPageSignUp, panel);
    engine::Node* signIn = makePage(kPageSignIn, panel);
    engine::Node* recover = makePage(kPageRecover, panel);

    // On the panel, so on every page: the account's id as the save holds it.
    addLabel(panel, "Your ID: " + UISetLayerb::shared()->m_sPlayerId, {panelSize.width * 0.5f, 30.0f}, {0.5f, 0.5f},
             262.0f);

    // Page 0.
    m_pMainSignUpButton = addFileButton(main, "ui/Signup/signup.png", {225.0f, 182.0f}, this,
                                        ENGINE_MENU_SELECTOR(SignupView::onSignUpPressed));
    m_pMainSignInButton = addFileButton(main, "ui/Signup/signin.png", {225.0f, 80.0f}, this,
                                        ENGINE_MENU_SELECTOR(SignupView::onSignInPressed));
    addLabel(main, "Sign-up to be able continue play on any your device.", {225.0f, 230.0f}, {0.5f, 0.5f}, 285.0f);
    addLabel(main, "Already registered? Sign-in to restore your progress.", {225.0f, 129.0f}, {0.5f, 0.5f}, 262.0f);

    // The height follows the picture while the width is fixed, so a picture of another height
    // changes the fields on every page, whose rows are 40 units apart.
    const float fieldHeight =
        engine::TextureCache::getInstance()->addImage(kFieldPicture)->getContentSize().height;
    const engine::Size fieldSize{kFieldWidth, fieldHeight};
    auto field = [&](engine::Node* page, float y, const std::string& placeholder, bool masked, bool email) {
        engine::EditBox* box = createTextField(fieldSize, kFieldPicture, "", placeholder, masked);
        if (!box) return box;
        // Has to come after createTextField, which sets the single-line mode that this replaces.
        if (email) box->setInputMode(engine::EditBoxInputMode::EmailAddress);
        box->setPosition(kFieldX, y);
        page->addChild(box);
        return box;
    };

    // Page 1: sign up.
    addLabel(signUp, "Email:", {kLabelRight, 245.0f}, {1.0f, 0.5f});
    addLabel(signUp, "Password:", {kLabelRight, 205.0f}, {1.0f, 0.5f});
    addLabel(signUp, "Password again:", {kLabelRight, 165.0f}, {1.0f, 0.5f});
    addLabel(signUp, "Your login:", {kLabelRight, 125.0f}, {1.0f, 0.5f});
    m_pSignUpEmail = field(signUp, 245.0f, "player@example.com", false, true);
    m_pSignUpPassword = field(signUp, 205.0f, "", true, false);
    m_pSignUpPasswordAgain = field(signUp, 165.0f, "", true, false);
    m_pSignUpLogin = field(signUp, 125.0f, "Guest", false, false);
    m_pSignUpSubmit = addFileButton(signUp, "ui/Signup/signup.png", {225.0f, 72.0f}, this,
                                    ENGINE_MENU_SELECTOR(SignupView::onSignUp2Pressed));
    // An account that already has an e-mail cannot sign up again.
    if (m_pSignUpSubmit) m_pSignUpSubmit->setEnable(UISetLayerb::shared()->m_sEmail.empty());

    // Page 2: sign in.
    addLabel(signIn, "Email:", {kLabelRight, 205.0f}, {1.0f, 0.5f});
    addLabel(signIn, "Password:", {kLabelRight, 165.0f}, {1.0f, 0.5f});
    m_pSignInEmail = field(signIn, 205.0f, "", false, true);
    m_pSignInPassword = field(signIn, 165.0f, "", true, false);
    m_pForgotLabel = engine::LabelTTF::create("I forgot my password", kFont, kFontSize);
    if (m_pForgotLabel) {
        m_pForgotLabel->setColor(kWhite);
        // The label is the link's face: an empty picture under it, the button as large as the text.
        m_pForgotLink = SpriteButton::createWithSprite(engine::Sprite::create());
        if (m_pForgotLink) {
            // The button takes the size of the text, and the label is centred in the button's own
            // coordinates, so the touch area follows the wording.
            const engine::Size text = m_pForgotLabel->getContentSize();
            m_pForgotLink->setContentSize(text);
            m_pForgotLabel->setPosition(text.width * 0.5f, text.height * 0.5f);
            m_pForgotLink->addChild(m_pForgotLabel);
            m_pForgotLink->setPosition(225.0f, 125.0f);
            // Pressing turns the text blue; releasing turns it white again and opens the recovery
            // page.
            m_pForgotLink->setPressedDownHandler(this, ENGINE_MENU_SELECTOR(SignupView::onHyperlinkPressedDown));
            m_pForgotLink->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(SignupView::onHyperlinkPressedUp));
            signIn->addChild(m_pForgotLink);
        }
    }
    m_pSignInSubmit = addFileButton(signIn, "ui/Signup/signin.png", {225.0f, 80.0f}, this,
                                    ENGINE_MENU_SELECTOR(SignupView::onSignIn2Pressed));

    // Page 3: recovery.
    addLabel(recover, "Email:", {kLabelRight, 165.0f}, {1.0f, 0.5f}, 0.0f, "fonts/neusa_bold.ttf");
    m_pRecoverEmail = field(recover, 165.0f, "", false, true);
    m_pRecoverButton = addFileButton(recover, "ui/Signup/btn_recover.png", {225.0f, 80.0f}, this,
                                     ENGINE_MENU_SELECTOR(SignupView::onRecoverPressed));

    // Every control gets the dialog's touches; one missing must not end the list early.
    const std::vector<engine::Ref*> controls = {
        m_pCloseButton,   m_pMainSignUpButton, m_pMainSignInButton, m_pSignInEmail,          m_pSignUpEmail,
        m_pRecoverEmail,  m_pSignInPassword,   m_pSignUpPassword,   m_pSignUpPasswordAgain,  m_pSignUpLogin,
        m_pSignUpSubmit,  m_pSignInSubmit,     m_pForgotLink,       m_pRecoverButton};
    // The controls are held as plain Ref pointers, so the cast finds out which of them can take
    // touches; null entries are skipped without stopping the loop.
    for (engine::Ref* control : controls)
        if (control && dynamic_cast<engine::TouchDelegate*>(control)) addDelegate(control, nullptr);
    return true;
}

engine::Node* SignupView::getPage(PageType page) const {
    // Uses find because the method is const and operator[] would insert a null page, which
    // showPage would then dereference.
    const auto it = m_mPages.find(page);
    return it == m_mPages.end() ? nullptr : it->second;
}

void SignupView::show(engine::Node* parent) {
    if (parent) parent->addChild(this, 1000);
}

// Detaching may drop the last reference to the dialog, so code that calls this must not touch
// members afterwards.
void SignupView::hide() { removeFromParentAndCleanup(true); }

void SignupView::onExit() {
    *m_pSelf = nullptr;
    DiTranslation::onExit();
}

void SignupView::showPage(PageType page) {
    // Pages are hidden, not rebuilt, so text typed into a field is still there when its page comes
    // back.
    for (auto& [key, node] : m_mPages) node->setVisible(key == page);
}

void SignupView::showMessage(const std::string& text) {
    // The alert is a child of the dialog and goes away with it. Messages that must outlast the
    // dialog are shown on the parent instead.
    if (MessageAlert* alert = MessageAlert::create(text, [] {})) alert->show(this, 100);
}

// The extra retain keeps m_pActivity valid even after the overlay has left its parent. The
// getParent test makes a repeated call harmless, as an overlay already on screen is not added
// twice.
void SignupView::showBusy() {
    if (!m_pActivity) {
        m_pActivity = ActivityView::create();
        engine::safeRetain(m_pActivity);
    }
    if (m_pActivity && !m_pActivity->getParent()) m_pActivity->show(this);
}

void SignupView::hideBusy() {
    if (!m_pActivity) return;
    // Taken off the screen first, while the dialog's own reference still keeps the overlay alive;
    // the release then balances showBusy's retain.
    if (m_pActivity->getParent()) m_pActivity->hide();
    engine::safeRelease(m_pActivity);
}

void SignupView::onSignUpPressed(engine::Ref*) { showPage(kPageSignUp); }
void SignupView::onSignInPressed(engine::Ref*) { showPage(kPageSignIn); }

void SignupView::onHyperlinkPressedDown(engine::Ref*) {
    if (m_pForgotLabel) m_pForgotLabel->setColor(kBlue);
}

void SignupView::onHyperlinkPressedUp(engine::Ref*) {
    if (m_pForgotLabel) m_pForgotLabel->setColor(kWhite);
    showPage(kPageRecover);
}

// Walks the text one UTF-8 character at a time and accepts it if the characters are on the lists,
// there is exactly one '@' and the last dot lies after it. With the '@' at index 3, a last dot at
// 5 passes and one at 1 fails. Empty text fails, as no '@' was seen.
bool SignupView::validateEmailAddress(const std::string& text) {
    bool seenAt = false;
    size_t atPos = std::string::npos;
    size_t lastDot = std::string::npos;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = characterLength(static_cast<unsigned char>(text[i]));
        // A character cut off at the end of the text would reach past it: a final byte 0xC3 asks
        // for 2 bytes with 1 left. Taken as a single byte, it fails the list lookup and is
        // refused.
        if (i + length > text.size()) length = 1;
        if (length == 1) {
            const char c = text[i];
            if (c == '.') lastDot = i;
            if (c == '@') {
                // A second '@' ends the check at once, without the printed notice that other bad
                // characters get.
                if (seenAt) return false;
                seenAt = true;
                atPos = i;
                i += 1;
                continue;
            }
            // strchr also matches the terminating zero of the list, so a zero byte inside the text
            // must be excluded first or it would count as allowed. The list switches once the '@'
            // has been passed.
            if (c != '\0' && std::strchr(seenAt ? kDomainChars : kLocalChars, c) != nullptr) {
                i += 1;
                continue;
            }
        }
        // Longer characters arrive here with their full length, so the notice shows the whole
        // character and not just its first byte.
        std::printf("Invalid Symbol detected: %s\n", text.substr(i, length).c_str());
        std::fflush(stdout);
        return false;
    }
    return seenAt && lastDot != std::string::npos && lastDot > atPos;
}

void SignupView::onSignUp2Pressed(engine::Ref*) {
    // A field that could not be created reads as empty text and so fails the checks below. The
    // checks run in order and stop at the first failure, so the player sees one message at a time.
    const std::string email = m_pSignUpEmail ? m_pSignUpEmail->getText() : std::string();
    const std::string password = m_pSignUpPassword ? m_pSignUpPassword->getText() : std::string();
    const std::string again = m_pSignUpPasswordAgain ? m_pSignUpPasswordAgain->getText() : std::string();
    const std::string login = m_pSignUpLogin ? m_pSignUpLogin->getText() : std::string();
    if (!validateEmailAddress(email)) return showMessage("Invalid Email address!");
    if (password.empty()) return showMessage("Empty password!");
    if (login.empty()) return showMessage("Empty login!");
    if (password != again) return showMessage("Passwords are not equal!");
    showBusy();
    analytics("Sign-up");
    // The lambda captures the handle and not this, because the reply may come after the dialog has
    // been destroyed.
    std::shared_ptr<SignupView*> self = m_pSelf;
    PlayfabHelper::getInstance()->RegisterUserPassword(email, password, login, [self](uint32_t code) {
        if (!*self) {
            engine::logf(engine::LogLevel::Info, kTag, "sign-up reply %u after the dialog closed: dropped", code);
            return;
        }
        (*self)->onRegistrationCallback(code);
    });
}

void SignupView::onRegistrationCallback(uint32_t code) {
    // Comes before the switch, so the overlay is gone whatever the code and does not stay up with
    // the result message.
    hideBusy();
    const char* message = nullptr;
    switch (code) {
        case 0: {
            UISetLayerb* state = UISetLayerb::shared();
            // The reply carries only a code, so the account data is read from the fields again;
            // they must still hold what was sent.
            const std::string email = m_pSignUpEmail ? m_pSignUpEmail->getText() : std::string();
            state->m_sLoginName = m_pSignUpLogin ? m_pSignUpLogin->getText() : std::string();
            state->m_sEmail = email;
            state->m_bAccountRegistered = true;
            if (m_pSignUpPassword) PlayfabHelper::StorePassword(email, m_pSignUpPassword->getText());
            // Runs after the account fields of the shared state are set, so a save of that state
            // has the new values.
            GameRecord::SaveGameProgress();
            // The parent is fetched and given the message before hide, since afterwards the dialog
            // no longer has a parent and may be gone.
            if (engine::Node* parent = getParent()) {
                if (MessageAlert* alert =
                        MessageAlert::create("Succesfuly! Now you can use that data to login on other devices.", [] {}))
                    alert->show(parent, 100);
            }
            hide();
            return;
        }
        case 1000:
        case 1008:
            message = "Invalid Password! It must be at least 6 characters long.";
            break;
        case 1005:
            message = "Invalid Email Address!";
            break;
        case 1006:
            message = "Given Email address in use already!";
            break;
        case 1007:
            message = "Invalid Username!";
            break;
        case 1009:
            message = "Given Username is used already by someone!";
            break;
        // Codes not listed get a general message. As with the other failures, the dialog stays
        // open with its text, so the player can try again.
        default:
            message = "Unexpected error occured, try again later.";
            break;
    }
    showMessage(message);
}

void SignupView::onSignIn2Pressed(engine::Ref*) {
    const std::string email = m_pSignInEmail ? m_pSignInEmail->getText() : std::string();
    const std::string password = m_pSignInPassword ? m_pSignInPassword->getText() : std::string();
    // Sign-in checks only that something was entered; unlike sign-up, it does not run
    // validateEmailAddress and leaves the judgement to the back end.
    if (email.empty()) return showMessage("Invalid Email!");
    if (password.empty()) return showMessage("Empty password!");
    showBusy();
    m_sPendingEmail = email;
    m_sPendingPassword = password;
    // The flag and the copies are set before the request starts, so a reply finds them ready
    // however soon it comes. No callback is passed: the outcome comes in through the two listener
    // methods.
    m_bSignInPending = true;
    analytics("Sign-in");
    PlayfabHelper::getInstance()->LoginWithEmail(email, password);
}

bool SignupView::OnLoginSuccess(bool) {
    // Only the answer to this dialog's own sign-in: a late boot sign-in is not the player's.
    if (!m_bSignInPending || !*m_pSelf) return false;
    m_bSignInPending = false;
    hideBusy();
    UISetLayerb* state = UISetLayerb::shared();
    state->m_bAccountRegistered = true;
    // Uses the copies taken when the request was sent, so the address and password stored are the
    // ones that were accepted, whatever the fields hold now.
    state->m_sEmail = m_sPendingEmail;
    PlayfabHelper::StorePassword(m_sPendingEmail, m_sPendingPassword);
    // Cleared once stored, so the dialog keeps no copy of the password in this member longer than
    // it needs.
    m_sPendingPassword.clear();
    hide();
    return false;
}

void SignupView::OnLoginFail(uint32_t errorCode) {
    if (!*m_pSelf) return;  // closed: a reply to a sign-in of this dialog touches nothing now
    engine::logf(engine::LogLevel::Info, kTag, "Error: %d", static_cast<int>(errorCode));
    // The attempt is over: with the flag down, a later success from some other sign-in is ignored
    // by OnLoginSuccess.
    m_bSignInPending = false;
    m_sPendingPassword.clear();
    hideBusy();
    if (errorCode == 1000 || errorCode == 1142) {
        showMessage("Invalid Email or Password.");
    } else if (errorCode == 1001) {
        showMessage("User with given Email not found.");
    }
}

void SignupView::onRecoverPressed(engine::Ref*) {
    // Disabled first, so a second press cannot send a second request. It is enabled again on bad
    // input or a failed reply; after success the dialog closes.
    if (m_pRecoverButton) m_pRecoverButton->setEnable(false);
    restorePassword(m_pRecoverEmail ? m_pRecoverEmail->getText() : std::string(), m_pRecoverButton);
}

void SignupView::restorePassword(const std::string& email, SpriteButton* button) {
    if (email.empty() || !validateEmailAddress(email)) {
        showMessage("Enter valid Email address into email field first!");
        if (button) button->setEnable(true);
        return;
    }
    std::shared_ptr<SignupView*> self = m_pSelf;
    PlayfabHelper::getInstance()->SendRecoveryEmail(email, [self](uint32_t code) {
        // Read once into a local. The reply then works through the view's own button and not the
        // button argument, as a captured raw pointer could outlive the dialog.
        SignupView* view = *self;
        if (!view) {
            engine::logf(engine::LogLevel::Info, kTag, "recovery reply %u after the dialog closed: dropped", code);
            return;
        }
        if (code == 0) {
            if (engine::Node* parent = view->getParent()) {
                if (MessageAlert* alert = MessageAlert::create(
                        "Instructions about password reset procedure was sent to you email address.", [] {}))
                    alert->show(parent, 100);
            }
            view->hide();
            return;
        }
        view->showMessage(code == 1001   ? "Account not found."
                          : code == 1325 ? "No email address assigned."
                                         : "Something went wrong. Please, try again later.");
        if (view->m_pRecoverButton) view->m_pRecoverButton->setEnable(true);
    });
}

void SignupView::onClosePressed(engine::Ref*) {
    // Blocks a second press while the dialog is closing. The removal stays last, because it may
    // destroy this object.
    if (m_pCloseButton) m_pCloseButton->setEnable(false);
    GameRecord::SaveGameProgress();
    analytics("Close");
    removeFromParentAndCleanup(true);
}
