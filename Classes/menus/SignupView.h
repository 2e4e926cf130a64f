#pragma once
// The account dialog of the main menu. Page 0 offers sign-up (an e-mail, password and login name
// added to the account the game signed in with by device id) or sign-in with an e-mail account;
// the sign-in page links to password recovery. The back-end work is PlayfabHelper's; the dialog
// checks the input, shows the busy overlay while a request is under way, keeps the account data
// and reports every outcome in a message box. The password goes only to the credential storage.
#include <map>
#include <memory>
#include <string>

#include "cloud/PlayfabHelper.h"
#include "engine/core/Geometry.h"
#include "ui/DiTranslation.h"

namespace engine {
class EditBox;
class LabelTTF;
class Sprite;
}  // namespace engine
class ActivityView;
class SpriteButton;

class SignupView : public DiTranslation, public PlayfabHelper::PlayfabSignListener {
public:
    enum PageType { kPageMain = 0, kPageSignUp = 1, kPageSignIn = 2, kPageRecover = 3 };

    static SignupView* create();
    ~SignupView() override;

    // Adds the dialog to parent at depth 1000; nothing for a null parent.
    void show(engine::Node* parent);
    void hide();
    void showPage(PageType page);

    void onSignUpPressed(engine::Ref* sender);
    void onSignInPressed(engine::Ref* sender);
    void onHyperlinkPressedDown(engine::Ref* sender);
    void onHyperlinkPressedUp(engine::Ref* sender);
    void onSignUp2Pressed(engine::Ref* sender);
    void onSignIn2Pressed(engine::Ref* sender);
    void onRecoverPressed(engine::Ref* sender);
    void onClosePressed(engine::Ref* sender);

    static bool validateEmailAddress(const std::string& text);
    void restorePassword(const std::string& email, SpriteButton* button);
    static engine::EditBox* createTextField(const engine::Size& size, const std::string& background,
                                            const std::string& text, const std::string& placeholder, bool masked);
    void onRegistrationCallback(uint32_t code);

    // Leaving the screen is closing: replies still on their way find the handle cleared.
    void onExit() override;

    bool OnLoginSuccess(bool accountChanged) override;
    void OnLoginFail(uint32_t errorCode) override;

    // For the tests.
    engine::EditBox* getSignInEmail() const { return m_pSignInEmail; }
    engine::EditBox* getSignUpEmail() const { return m_pSignUpEmail; }
    engine::EditBox* getRecoverEmail() const { return m_pRecoverEmail; }
    engine::EditBox* getSignInPassword() const { return m_pSignInPassword; }
    engine::EditBox* getSignUpPassword() const { return m_pSignUpPassword; }
    engine::EditBox* getSignUpPasswordAgain() const { return m_pSignUpPasswordAgain; }
    engine::EditBox* getSignUpLogin() const { return m_pSignUpLogin; }
    engine::LabelTTF* getForgotLabel() const { return m_pForgotLabel; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }
    SpriteButton* getMainSignUpButton() const { return m_pMainSignUpButton; }
    SpriteButton* getMainSignInButton() const { return m_pMainSignInButton; }
    SpriteButton* getRecoverButton() const { return m_pRecoverButton; }
    SpriteButton* getSignUpSubmit() const { return m_pSignUpSubmit; }
    SpriteButton* getSignInSubmit() const { return m_pSignInSubmit; }
    SpriteButton* getForgotLink() const { return m_pForgotLink; }
    ActivityView* getActivity() const { return m_pActivity; }
    engine::Node* getPage(PageType page) const;

protected:
    SignupView();
    bool init() override;

private:
    void showMessage(const std::string& text);
    void showBusy();
    void hideBusy();
    engine::Node* makePage(PageType page, engine::Node* panel);

    engine::EditBox* m_pSignInEmail = nullptr;
    engine::EditBox* m_pSignUpEmail = nullptr;
    engine::EditBox* m_pRecoverEmail = nullptr;
    engine::EditBox* m_pSignInPassword = nullptr;
    engine::EditBox* m_pSignUpPassword = nullptr;
    engine::EditBox* m_pSignUpPasswordAgain = nullptr;
    engine::EditBox* m_pSignUpLogin = nullptr;
    engine::LabelTTF* m_pForgotLabel = nullptr;
    SpriteButton* m_pCloseButton = nullptr;
    SpriteButton* m_pMainSignUpButton = nullptr;
    SpriteButton* m_pMainSignInButton = nullptr;
    SpriteButton* m_pRecoverButton = nullptr;
    ActivityView* m_pActivity = nullptr;
    std::map<PageType, engine::Node*> m_mPages;
    std::string m_sPendingEmail;
    std::string m_sPendingPassword;

    // Also kept: the submit buttons and the link, and whether a sign-in of this
    // dialog's own is waiting for its reply.
    SpriteButton* m_pSignUpSubmit = nullptr;
    SpriteButton* m_pSignInSubmit = nullptr;
    SpriteButton* m_pForgotLink = nullptr;
    bool m_bSignInPending = false;
    // Replies reach the dialog through this handle; closing and the destructor clear it, so a reply
    // after the dialog has gone touches nothing.
    std::shared_ptr<SignupView*> m_pSelf;
};
