#pragma once
// The cloud save and the account operations over the back-end client. Keeps the save file
// mirrored as the player's user data ("progress", "level", "device"), polls for a newer copy and
// decides whether a downloaded copy replaces the local save. Screens hear about results through
// the two listener interfaces. Main thread only; back-end replies arrive in later frames.
//
// When a downloaded copy replaces the local save (the apply rule, in this order):
//   1. the account changed (the reply's player id is not the one the save holds; a fresh install
//      holds none): apply, so a new install or another account gets its progress back;
//   2. the copy's data version is not newer than the version this save already descends from:
//      keep the local save (it holds that copy and whatever was played since);
//   3. the copy comes from another device: apply (the player moved on over there);
//   4. otherwise it is this device's own upload, whose version the save file has not caught up
//      with (killed before the next save, or the reply still on its way): the local save is at
//      least as new, so keep it and only take over the version number, in memory.
// The version taken over is written with the next save the player causes, so no upload follows
// from a reply by itself and two devices cannot start bouncing copies.
//
// Before the rule, a copy must be a whole save record (all 41 items, nothing after them) and
// name the signed-in account or none; a poll reply must name the signed-in account. Anything
// else is logged and dropped, the save left as it was. An applied copy is written with the
// cloud's data version and this device's identity items (player id, login name, e-mail,
// registered flag), and counts as already uploaded: nothing goes back until the player changes
// something, so the device the copy came from keeps the progress it makes meanwhile.
//
// A device-id sign-in of a registered save (registered flag, e-mail and player id in it) that lands
// on another account is the boot's fallback for a failed e-mail sign-in, not a change of account:
// the save keeps its player id, e-mail and flag, no downloaded copy is applied, nothing is polled
// or uploaded (saves keep waiting as the pending copy), and the hold is logged once. The listeners
// still get the success (changed = true, the signed-in account is not the save's). The next
// successful e-mail sign-in ends the hold and the rule above runs as usual: same account, versions
// compared, so the newer local progress is kept and uploaded. A device-id sign-in of an
// unregistered save, or one that lands on the save's own account, is not held.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/DataBuffer.h"
#include "backend/Errors.h"

namespace platform::backend {
struct LoginResult;
struct ApiError;
struct UserDataRecord;
}  // namespace platform::backend

class PlayfabHelper {
public:
    // Receives sign-in results. Registers itself on construction, unregisters on destruction.
    class PlayfabSignListener {
    public:
        PlayfabSignListener();
        PlayfabSignListener(const PlayfabSignListener&) = delete;
        PlayfabSignListener& operator=(const PlayfabSignListener&) = delete;
        virtual ~PlayfabSignListener();
        // True stops the walk: later listeners are not asked.
        virtual bool OnLoginSuccess(bool accountChanged) = 0;
        virtual void OnLoginFail(uint32_t errorCode) = 0;
    };

    // Screens told that a downloaded copy has replaced the local progress. Registered the same way.
    class PlayfabSyncListener {
    public:
        PlayfabSyncListener();
        PlayfabSyncListener(const PlayfabSyncListener&) = delete;
        PlayfabSyncListener& operator=(const PlayfabSyncListener&) = delete;
        virtual ~PlayfabSyncListener();
        virtual void OnCurrentProgressOutdated() = 0;
    };

    static std::vector<PlayfabSignListener*> listeners;
    static std::vector<PlayfabSyncListener*> outdateListeners;

    // Codes the sign listeners may get besides the back-end's own (backend/Errors.h has them all).
    static constexpr uint32_t kErrorOffline = platform::backend::kErrorOffline;
    static constexpr uint32_t kErrorNoDeviceId = platform::backend::kErrorNoDeviceId;
    static constexpr uint32_t kErrorConnection = platform::backend::kErrorConnection;

    // Upload throttle and poll interval, in Unix seconds.
    static constexpr uint32_t kUploadInterval = 5;
    // Failed uploads wait 5 s, then twice as long after each further failure, up to this.
    static constexpr uint32_t kMaxUploadWait = 300;
    static constexpr uint32_t kCheckInterval = 10;
    // No save record comes near this; a copy that would decompress past it is not ours.
    static constexpr uint32_t kMaxCopyBytes = 1024 * 1024;

    enum class ApplyDecision { Apply, KeepLocal };

    // Where the time and the device facts come from: the platform bridge unless a test set them.
    struct PlatformFacts {
        std::function<uint32_t()> unixTime;
        std::function<std::string()> deviceId;
        std::function<std::string()> deviceName;
        std::function<std::string()> osVersion;
    };
    static void setPlatformFacts(PlatformFacts facts);
    static void resetPlatformFacts();

    // Every call also sets the back-end client's title id from the game's title id setting.
    static PlayfabHelper* getInstance();
    // The game's title id setting (the environment's EMBERFOLD_BACKEND_TITLE_ID, else the default).
    static void setTitleId(const std::string& id);
    static const std::string& getTitleId();
    // Deletes the instance; replies still in flight are dropped (tests, teardown).
    static void purgeInstance();

    void LoginWithDeviceID();
    void LoginWithEmail(const std::string& email, const std::string& password);
    // Display name first, then the e-mail login; done gets 0 or the back-end's error code.
    void RegisterUserPassword(const std::string& email, const std::string& password,
                              const std::string& username, std::function<void(uint32_t)> done);
    void SetDisplayName(const std::string& name);
    void SendRecoveryEmail(const std::string& email, std::function<void(uint32_t)> done);
    // Forgets the session: nothing is sent until the next successful sign-in; a pending copy stays.
    void SignOut();

    // The save bytes just written.
    void syncData(const std::vector<uint8_t>& bytes);
    void syncData(const DataBuffer* buffer);
    // The upload tick.
    void update();
    // The download tick.
    void CheckRemoteDataChanges();
    // Writes the downloaded copy over the save file and reloads it (see the rule above).
    void ApplyRemoteData();

    const std::string& getPlayfabID() const { return m_sPlayerID; }

    // The receive step, for a sign-in payload or a poll reply (public for the fuzzer).
    void OnGeneralDataReceived(const std::map<std::string, platform::backend::UserDataRecord>& data,
                               uint32_t dataVersion, bool accountChanged);

    // Walk the sign listeners over a snapshot: a listener that unregisters itself or another, or
    // registers a new one, during its callback is safe; one removed during the walk is not called.
    // The success walk stops at the first listener that returns true.
    void notifyLoginSuccess(bool accountChanged);
    void notifyLoginFail(uint32_t errorCode);

    // The account password in the platform's protected credential storage, by e-mail. Empty when
    // none is stored. Never logged.
    static bool StorePassword(const std::string& email, const std::string& password);
    // refused, when given, tells a password the store would not read from one it does not hold.
    static std::string ReadStoredPassword(const std::string& email, bool* refused = nullptr);

    // The rule above as a pure function (tests pin its table).
    static ApplyDecision DecideApply(bool accountChanged, uint32_t localVersion, uint32_t copyVersion,
                                     const std::string& localDevice, const std::string& copyDevice);
    // A copy must read as one whole save record of 41 items, nothing after them, with values the
    // game can hold. playerId gets the account the copy names (item 36) when it passes.
    static bool IsUsableSaveRecord(const uint8_t* bytes, size_t size, std::string* why,
                                   std::string* playerId = nullptr);
    // The upload encoding of save bytes: FastLZ level 2, then standard Base64; "" on failure.
    static std::string EncodeProgress(const uint8_t* bytes, size_t size);
    // The reverse, bounded by kMaxCopyBytes; false when the text is not a usable copy.
    static bool DecodeProgress(const std::string& text, std::vector<uint8_t>& out, std::string* why);

    // State, for the screens and the tests.
    bool getm_bSignedIn() const { return m_bSignedIn; }
    bool getm_bSyncEnabled() const { return m_bSyncEnabled; }
    bool hasPendingCopy() const { return m_pPendingCopy != nullptr; }
    bool isUploadInFlight() const { return m_bUploadInFlight; }
    bool isSyncHeld() const { return m_bSyncHeld; }
    uint32_t getm_uLastChecksum() const { return m_uLastChecksum; }

private:
    PlayfabHelper();
    ~PlayfabHelper();
    PlayfabHelper(const PlayfabHelper&) = delete;
    PlayfabHelper& operator=(const PlayfabHelper&) = delete;

    void OnLoginSuccess(const platform::backend::LoginResult& result, bool byEmail, const std::string& email);
    void OnLoginFail(const platform::backend::ApiError& error);
    uint32_t uploadWait() const;
    void OnUploadDone(bool ok, uint32_t checksum, uint32_t dataVersion, const std::string& report,
                      const std::string& account);

    bool m_bSignedIn = false;
    bool m_bSyncEnabled = false;
    uint32_t m_uLastUploadTime = 0;
    uint32_t m_uLastChecksum = 0;
    uint32_t m_uLastCheckTime = 0;
    std::string m_sPlayerID;
    std::unique_ptr<DataBuffer> m_pPendingCopy;
    uint32_t m_uPendingChecksum = 0;
    std::unique_ptr<DataBuffer> m_pDownloadedCopy;
    uint32_t m_uDownloadedVersion = 0;
    uint32_t m_uDownloadedLevel = 0;
    std::string m_sDownloadedDevice;
    // One upload at a time, so versions land in the order the saves were made.
    bool m_bUploadInFlight = false;
    // Failed uploads in a row; a success or a sign-in starts the wait over.
    uint32_t m_nUploadFailures = 0;
    // Signed in, but not as the account the save belongs to (see the header comment).
    bool m_bSyncHeld = false;
    // Replies check it: a purged helper ignores them.
    std::shared_ptr<bool> m_pAlive;

    static PlayfabHelper* s_pInstance;
};
