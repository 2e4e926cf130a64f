/*
 * Keeps the game's save in step with one copy stored in the player's back-end account. A sign-in
 * hands the account's data to OnLoginSuccess(), which has it decoded, checked and judged by
 * DecideApply(), and may replace the local save; later polls take the same path. In the other
 * direction syncData() keeps the newest save as a pending copy, and update() compresses and
 * uploads it once a session exists and the wait has passed. m_bSyncEnabled, m_bSyncHeld and
 * m_bUploadInFlight decide when data may move. Reply callbacks check m_pAlive before they touch
 * the helper.
 */
#include "cloud/PlayfabHelper.h"

#include <algorithm>
#include <cstdlib>

#include "state/GameRecord.h"
#include "app/Platform.h"
#include "state/ProjReader.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"
#include "backend/Client.h"
#include "backend/Errors.h"
#include "backend/Settings.h"
#include "state/base64.h"
#include "state/crc32.h"
#include "credentials/CredentialStore.h"
#include "engine/data/Base64.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "fastlz.h"

using platform::backend::ApiError;
using platform::backend::Client;
using platform::backend::LoginResult;
using platform::backend::UserDataRecord;

// Both lists hold plain pointers they do not own: a listener adds itself in its constructor and
// takes itself out in its destructor.
std::vector<PlayfabHelper::PlayfabSignListener*> PlayfabHelper::listeners;
std::vector<PlayfabHelper::PlayfabSyncListener*> PlayfabHelper::outdateListeners;
PlayfabHelper* PlayfabHelper::s_pInstance = nullptr;

namespace {

constexpr const char* kTag = "PlayfabHelper";
// Playing without a back-end is a normal way to play: one information line, not an error.
constexpr const char* kOfflineSkip = "Playfab: offline, sign-in skipped";

PlayfabHelper::PlatformFacts defaultFacts() {
    PlayfabHelper::PlatformFacts f;
    f.unixTime = [] { return static_cast<uint32_t>(Platform::unixTime()); };
    f.deviceId = [] { return Platform::getDeviceID(); };
    f.deviceName = [] { return Platform::getDeviceName(); };
    f.osVersion = [] { return Platform::getOSverion(); };
    return f;
}

// A function-local static, so the defaults are built on first use and do not depend on the
// initialization order of other files.
PlayfabHelper::PlatformFacts& facts() {
    static PlayfabHelper::PlatformFacts f = defaultFacts();
    return f;
}

// The game's title id; the client's own setting is set from it on every getInstance().
std::string& titleSetting() {
    static std::string id;
    return id;
}

// getUserData makes the sign-in reply carry the cloud copy, so OnLoginSuccess() can act on it
// without a second request.
platform::backend::InfoRequestParameters loginInfo() {
    platform::backend::InfoRequestParameters p;
    p.getCharacterInventories = true;
    p.getTitleData = true;
    p.getUserData = true;
    p.getUserVirtualCurrency = true;
    return p;
}

// Compares addresses only and never dereferences the entry, so it can be asked about a listener
// that has already been destroyed.
template <class T>
bool stillRegistered(const std::vector<T*>& list, T* entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

uint32_t currentLevel() {
    const UISetLayerb* s = UISetLayerb::sharedIfExists();
    if (!s) return 0;
    // Numbers the levels in one row across the chapters: with ten little levels to a big one, big
    // level 2 and little level 3 would give 23.
    return static_cast<uint32_t>(s->m_nCurBigLevel * UISetLayerb::kLittleLevelNum + s->m_nCurLittleLevel);
}

// A decimal text as the C library reads it, but without overflow: 0 for anything else.
uint32_t parseLevel(const std::string& text) {
    uint64_t v = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // v is at most UINT32_MAX before this step, so the 64-bit product cannot wrap.
        // "4294967296" goes over the limit and gives 0, while "12x" stops at the letter and gives
        // 12.
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        if (v > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(v);
}

bool validCurrencyText(const std::string& text) {
    // Read the way the game reads its own coin texts.
    const std::string digits = base64_decode(text);
    // Ten digits are enough for any 32-bit amount and keep the 64-bit sum below far from overflow.
    // Empty text is refused too, so a missing amount does not pass as zero.
    if (digits.empty() || digits.size() > 10) return false;
    uint64_t v = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9') return false;
        v = v * 10 + (d - '0');
    }
    return v <= static_cast<uint64_t>(UISetLayerb::kCurrencyMax);
}

}  // namespace

// ---------------------------------------------------------------------------------- listeners

PlayfabHelper::PlayfabSignListener::PlayfabSignListener() {
    listeners.push_back(this);
}

PlayfabHelper::PlayfabSignListener::~PlayfabSignListener() {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

PlayfabHelper::PlayfabSyncListener::PlayfabSyncListener() {
    outdateListeners.push_back(this);
}

PlayfabHelper::PlayfabSyncListener::~PlayfabSyncListener() {
    outdateListeners.erase(std::remove(outdateListeners.begin(), outdateListeners.end(), this),
                           outdateListeners.end());
}

// ---------------------------------------------------------------------------------- instance

void PlayfabHelper::setPlatformFacts(PlatformFacts f) {
    // Functions the caller left empty are filled from the defaults, because the code calls facts()
    // members without testing them and an empty std::function throws when called.
    PlatformFacts d = defaultFacts();
    if (!f.unixTime) f.unixTime = d.unixTime;
    if (!f.deviceId) f.deviceId = d.deviceId;
    if (!f.deviceName) f.deviceName = d.deviceName;
    if (!f.osVersion) f.osVersion = d.osVersion;
    facts() = std::move(f);
}

void PlayfabHelper::resetPlatformFacts() {
    facts() = defaultFacts();
}

// The title id is read back after the settings are loaded, and getInstance() applies that value
// again on each call.
PlayfabHelper::PlayfabHelper() : m_pAlive(std::make_shared<bool>(true)) {
    platform::backend::Settings::loadFromEnvironment();
    titleSetting() = platform::backend::Settings::titleId();
}

// Callbacks still waiting for a reply share this flag. Once it is false they return without using
// the deleted helper, so purgeInstance() may run while requests are open.
PlayfabHelper::~PlayfabHelper() {
    *m_pAlive = false;
}

PlayfabHelper* PlayfabHelper::getInstance() {
    if (!s_pInstance) s_pInstance = new PlayfabHelper();
    platform::backend::Settings::setTitleId(titleSetting());
    return s_pInstance;
}

void PlayfabHelper::setTitleId(const std::string& id) {
    titleSetting() = id;
    platform::backend::Settings::setTitleId(id);
}

const std::string& PlayfabHelper::getTitleId() {
    return titleSetting();
}

void PlayfabHelper::purgeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

// ---------------------------------------------------------------------------------- sign-in

void PlayfabHelper::LoginWithDeviceID() {
    const std::string deviceId = facts().deviceId();
    const std::string deviceName = facts().deviceName();
    const std::string os = facts().osVersion();
    // Set before the id check, so syncData() accepts copies even when no sign-in goes out;
    // update() keeps them pending until there is a session.
    m_bSyncEnabled = true;
    if (deviceId.empty()) {
        // Offline there is nothing to sign in to, with or without an id.
        if (platform::backend::Settings::offline()) {
            engine::logInfo(kTag, kOfflineSkip);
        } else {
            engine::logError(kTag, "Playfab: no device id, sign-in not sent");
        }
        notifyLoginFail(platform::backend::kErrorNoDeviceId);
        return;
    }
    platform::backend::LoginWithAndroidDeviceIdRequest req;
    req.androidDeviceId = deviceId;
    req.androidDevice = deviceName;
    req.os = os;
    // A device the back-end does not know gets a new account, which OnLoginSuccess() sees as
    // newlyCreated.
    req.createAccount = true;
    req.infoRequestParameters = loginInfo();
    auto alive = m_pAlive;
    Client::getInstance()->loginWithAndroidDeviceId(
        req,
        [this, alive](const LoginResult& r) {
            if (*alive) OnLoginSuccess(r, false, "");
        },
        [this, alive](const ApiError& e) {
            if (*alive) OnLoginFail(e);
        });
}

// Unlike the device sign-in, this one does not ask for an account to be created. The address is
// captured by value because the reply may come after the caller's string is gone; OnLoginSuccess()
// stores it only once the back-end has accepted it.
void PlayfabHelper::LoginWithEmail(const std::string& email, const std::string& password) {
    platform::backend::LoginWithEmailAddressRequest req;
    req.email = email;
    req.password = password;
    req.infoRequestParameters = loginInfo();
    auto alive = m_pAlive;
    Client::getInstance()->loginWithEmailAddress(
        req,
        [this, alive, email](const LoginResult& r) {
            if (*alive) OnLoginSuccess(r, true, email);
        },
        [this, alive](const ApiError& e) {
            if (*alive) OnLoginFail(e);
        });
}

void PlayfabHelper::OnLoginSuccess(const LoginResult& result, bool byEmail, const std::string& email) {
    engine::logInfo(kTag, "SUCCESS!");
    UISetLayerb* state = UISetLayerb::shared();
    // Copied before m_sPlayerId is overwritten below; the apply decision and the listeners'
    // accountChanged flag both compare against the old id.
    const std::string storedBefore = state->m_sPlayerId;

    // The device id standing in for a registered account that did not sign in: that is the
    // device's own account, not the save's. Moving the save there would trade the e-mail
    // account's progress for the device's copy, so the save stays as it is and nothing goes
    // either way until the e-mail account signs in again.
    m_bSyncHeld = !byEmail && state->m_bAccountRegistered && !state->m_sEmail.empty() &&
                  !storedBefore.empty() && result.playFabId != storedBefore;
    if (m_bSyncHeld) {
        engine::logWarn(kTag,
                        "Playfab: signed in by device id, not as the registered account; cloud sync held "
                        "until its e-mail sign-in");
        // The session itself is valid, so the helper counts as signed in, but state->m_sPlayerId
        // keeps the registered account. With A in the save and B signed in by device, the next
        // device sign-in as B is therefore held again.
        m_bSignedIn = true;
        m_sPlayerID = result.playFabId;
        notifyLoginSuccess(true);
        return;
    }

    // The save holds the account it belongs to from now on, and an e-mail sign-in holds its
    // address; set before the receive step, so an applied copy keeps them.
    m_sPlayerID = result.playFabId;
    state->m_sPlayerId = result.playFabId;
    if (byEmail) {
        state->m_sEmail = email;
        state->m_bAccountRegistered = true;
    }
    // A new session starts with the base wait instead of the long one built up by earlier
    // failures.
    m_nUploadFailures = 0;
    if (result.hasInfoResultPayload) {
        // An account made by this very sign-in has no copy to apply, so only its version is taken
        // over as the starting point for polls.
        if (result.newlyCreated) {
            state->m_uDataVersion = result.userDataVersion;
        } else {
            // A save with no stored id also counts as a changed account here, so an existing
            // account's copy is applied on a first sign-in whatever its version.
            OnGeneralDataReceived(result.userData, result.userDataVersion, result.playFabId != storedBefore);
        }
    }

    // Signed in before the save, so the save's upload goes out with this session.
    m_bSignedIn = true;
    GameRecord::SaveGameProgress();
    update();  // a copy kept from before (signed out, failed upload) goes out with this session

    notifyLoginSuccess(storedBefore != result.playFabId);
    // What the listeners set for the account (the dialog's flag and address) must survive a kill.
    if (byEmail && UISetLayerb::sharedIfExists()) GameRecord::SaveGameProgress();
}

void PlayfabHelper::OnLoginFail(const ApiError& error) {
    if (error.errorCode == platform::backend::kErrorOffline) {
        engine::logInfo(kTag, kOfflineSkip);
    } else {
        engine::logError(kTag, "Playfab: sign-in failed: " + error.report());
    }
    notifyLoginFail(error.errorCode);
}

void PlayfabHelper::notifyLoginSuccess(bool accountChanged) {
    // Callbacks may create or destroy listeners, which changes the vector. Walking a copy keeps
    // the iterators valid, and a listener added during the round is not called in it.
    const std::vector<PlayfabSignListener*> snapshot = listeners;
    for (PlayfabSignListener* l : snapshot) {
        if (!stillRegistered(listeners, l)) continue;  // destroyed by an earlier callback
        // A listener that returns true has handled the sign-in, and the ones registered after it
        // are not told. notifyLoginFail() has no such stop.
        if (l->OnLoginSuccess(accountChanged)) break;
    }
}

void PlayfabHelper::notifyLoginFail(uint32_t code) {
    const std::vector<PlayfabSignListener*> snapshot = listeners;
    for (PlayfabSignListener* l : snapshot)
        if (stillRegistered(listeners, l)) l->OnLoginFail(code);
}

// Clearing the id makes upload and poll replies of the old session fail their account comparison.
// The pending copy is left alone, and so is the id in the save, which the next sign-in compares
// with.
void PlayfabHelper::SignOut() {
    m_bSignedIn = false;
    m_bSyncHeld = false;
    m_sPlayerID.clear();
    Client::getInstance()->clearSession();
}

// ---------------------------------------------------------------------------------- account

void PlayfabHelper::SetDisplayName(const std::string& name) {
    if (UISetLayerb* s = UISetLayerb::sharedIfExists()) s->m_sLoginName = name;
    Client::getInstance()->updateUserTitleDisplayName(name, nullptr, nullptr);
}

// The display name is sent first and stays changed even if the account request fails. done gets 0
// on success or the back-end's error code, and is not called if the helper was destroyed before
// the reply.
void PlayfabHelper::RegisterUserPassword(const std::string& email, const std::string& password,
                                         const std::string& username, std::function<void(uint32_t)> done) {
    SetDisplayName(username);
    platform::backend::AddUsernamePasswordRequest req{username, email, password};
    auto alive = m_pAlive;
    Client::getInstance()->addUsernamePassword(
        req,
        [alive, email, done](const std::string&) {
            if (!*alive) return;
            engine::logInfo(kTag, "Username/Password Account linked!");
            // The address enters the state only after the back-end has accepted the account, so a
            // refused registration leaves the old one in place.
            if (UISetLayerb* s = UISetLayerb::sharedIfExists()) s->m_sEmail = email;
            Client::getInstance()->addOrUpdateContactEmail(email, nullptr, nullptr);
            if (done) done(0);
        },
        [alive, done](const ApiError& e) {
            if (*alive && done) done(e.errorCode);
        });
}

void PlayfabHelper::SendRecoveryEmail(const std::string& email, std::function<void(uint32_t)> done) {
    auto alive = m_pAlive;
    Client::getInstance()->sendAccountRecoveryEmail(
        email,
        [alive, done] {
            if (!*alive) return;
            engine::logInfo(kTag, "Recovery email sent!");
            if (done) done(0);
        },
        [alive, done](const ApiError& e) {
            if (*alive && done) done(e.errorCode);
        });
}

bool PlayfabHelper::StorePassword(const std::string& email, const std::string& password) {
    return platform::CredentialStore::shared()->save(email, password);
}

// Returns an empty string when nothing can be given; refused tells a store that denied access
// apart from the other empty results. The flag is cleared first, so it has a defined value on the
// early return as well.
std::string PlayfabHelper::ReadStoredPassword(const std::string& email, bool* refused) {
    if (refused) *refused = false;
    if (email.empty()) return {};
    platform::CredentialStore::Lookup found = platform::CredentialStore::shared()->lookup(email);
    if (refused) *refused = found.status == platform::CredentialStore::LookupStatus::Refused;
    // A member of a local object is copied by a plain return; the move hands the secret over
    // without leaving a second string behind.
    return std::move(found.secret);
}

// ---------------------------------------------------------------------------------- upload

void PlayfabHelper::syncData(const DataBuffer* buffer) {
    if (!buffer) return;
    syncData(std::vector<uint8_t>(buffer->getData(), buffer->getData() + buffer->getSize()));
}

// Queues a save for upload. Only one copy is kept, so a newer save replaces one that has not gone
// out yet and the back-end may never see the ones in between.
void PlayfabHelper::syncData(const std::vector<uint8_t>& bytes) {
    if (!m_bSyncEnabled) return;
    if (bytes.size() > kMaxCopyBytes) {
        engine::logError(kTag, "save too large for the cloud copy");
        return;
    }
    const uint32_t checksum = crc32::Compute(bytes.data(), bytes.size());
    // The checksum is remembered when a save is queued, not when it arrives. An unchanged save is
    // skipped even after a failed upload, which loses nothing because the pending copy is still
    // there to be sent.
    if (checksum == m_uLastChecksum) return;
    m_uLastChecksum = checksum;
    m_pPendingCopy = std::make_unique<DataBuffer>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_uPendingChecksum = checksum;
    // Tries at once; if the wait has not passed or an upload is running, the copy stays for a
    // later update().
    update();
}

// Gives the text form that DecodeProgress() reads back: FastLZ level 2, then base64. An empty
// result means failure, as no valid input encodes to nothing.
std::string PlayfabHelper::EncodeProgress(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0 || size > kMaxCopyBytes) return {};
    const size_t n = size;
    // Data that does not compress grows a little, and the compressor is given no output size, so
    // the buffer must have room for the worst case: 1000 bytes get 1100, while 20 bytes get the
    // 66-byte minimum.
    std::vector<uint8_t> packed(std::max<size_t>(n + n / 10, 66));
    const int got = fastlz_compress_level(2, bytes, static_cast<int>(n), packed.data());
    if (got <= 0) return {};
    return engine::base64Encode(packed.data(), static_cast<size_t>(got));
}

// Sends the pending copy if nothing stands in the way. One upload at a time is the rule that lets
// a single pending checksum and failure count be enough.
void PlayfabHelper::update() {
    if (!m_bSyncEnabled || !m_bSignedIn || m_bSyncHeld || m_bUploadInFlight) return;
    const uint32_t now = facts().unixTime();
    // Added in 64 bits, since a time near the 32-bit limit plus the wait would wrap to a small
    // number and let the upload through early.
    if (static_cast<uint64_t>(now) < static_cast<uint64_t>(m_uLastUploadTime) + uploadWait()) return;
    if (!m_pPendingCopy || m_pPendingCopy->getSize() == 0) return;

    const std::string level = std::to_string(currentLevel());
    const std::string device = facts().deviceId();
    const uint32_t n = m_pPendingCopy->getSize();
    const std::string progress = EncodeProgress(m_pPendingCopy->getData(), n);
    engine::logf(engine::LogLevel::Info, kTag, "Progress chunk size, before: %d, after: %d",
                 static_cast<int>(n), static_cast<int>(progress.size()));
    // Noted before the check for empty text, so a copy that cannot be encoded is tried again after
    // the wait and not on every tick.
    m_uLastUploadTime = now;
    if (progress.empty()) return;  // the copy stays pending for the next tick

    // The copy stays pending until the back-end confirms it, so a failed upload is sent again.
    m_bUploadInFlight = true;
    // Captured now because syncData() may replace the pending copy before the reply;
    // OnUploadDone() compares the two to tell which save was confirmed.
    const uint32_t checksum = m_uPendingChecksum;
    platform::backend::UpdateUserDataRequest req;
    // The device id travels with the progress so that a later download can tell whether the copy
    // came from this device, which DecideApply() depends on.
    req.data = {{"level", level}, {"device", device}, {"progress", progress}};
    auto alive = m_pAlive;
    const std::string account = m_sPlayerID;
    Client::getInstance()->updateUserData(
        req,
        [this, alive, checksum, account](uint32_t version) {
            if (*alive) OnUploadDone(true, checksum, version, "", account);
        },
        [this, alive, checksum, account](const ApiError& e) {
            if (*alive) OnUploadDone(false, checksum, 0, e.report(), account);
        });
}

uint32_t PlayfabHelper::uploadWait() const {
    // 5 s after the attempt, then doubling with every failure in a row, at most 5 minutes.
    if (m_nUploadFailures <= 1) return kUploadInterval;
    // With the 5 s base, two failures in a row give 10 s, three give 20 s and six give 160 s; the
    // seventh would give 320 s and is cut to 300 s. Limiting the shift keeps it within the 64-bit
    // width whatever the counter holds.
    const uint64_t wait = uint64_t{kUploadInterval} << std::min<uint32_t>(m_nUploadFailures - 1, 16);
    return static_cast<uint32_t>(std::min<uint64_t>(wait, kMaxUploadWait));
}

void PlayfabHelper::OnUploadDone(bool ok, uint32_t checksum, uint32_t dataVersion, const std::string& report,
                                 const std::string& account) {
    // Cleared before any return, for failures and for replies to an old account alike; if it
    // stayed set, update() would never upload again.
    m_bUploadInFlight = false;
    if (!ok) {
        // The count goes up before uploadWait() is logged, so the message shows the wait that
        // really applies. It stops at 32, long after the wait has reached its maximum.
        if (m_nUploadFailures < 32) ++m_nUploadFailures;
        engine::logf(engine::LogLevel::Warn, kTag, "Playfab: upload failed, kept for a try in %u s: %s",
                     uploadWait(), report.c_str());
        return;
    }
    m_nUploadFailures = 0;
    engine::logInfo(kTag, "UPDATED!");
    // Another account signed in meanwhile: that version is not ours, and the copy has not reached
    // the account now signed in.
    if (account != m_sPlayerID) return;
    // Taking over the version of our own upload keeps the next poll from asking for data this
    // device has just sent.
    if (UISetLayerb* s = UISetLayerb::sharedIfExists()) s->m_uDataVersion = dataVersion;
    // A newer save that arrived meanwhile is still to be sent.
    if (m_pPendingCopy && m_uPendingChecksum == checksum) m_pPendingCopy.reset();
}

// ---------------------------------------------------------------------------------- download

void PlayfabHelper::CheckRemoteDataChanges() {
    const uint32_t now = facts().unixTime();
    // The first comparison guards the second: after the clock is set back, the unsigned difference
    // would wrap to a huge number and pass as a long time.
    if (!(now > m_uLastCheckTime && now - m_uLastCheckTime > kCheckInterval)) return;
    // Set before the session check, so a call made while signed out or held uses up the interval
    // too.
    m_uLastCheckTime = now;
    if (!m_bSignedIn || m_bSyncHeld) return;
    platform::backend::GetUserDataRequest req;
    req.playFabId = m_sPlayerID;
    const UISetLayerb* s = UISetLayerb::sharedIfExists();
    // The back-end is asked only for data newer than this version; without a loaded state 0 asks
    // from the beginning.
    req.ifChangedFromDataVersion = s ? s->m_uDataVersion : 0;
    auto alive = m_pAlive;
    Client::getInstance()->getUserData(
        req,
        [this, alive, account = m_sPlayerID](const platform::backend::GetUserDataResult& r) {
            if (!*alive) return;
            engine::logInfo(kTag, "RECEIVED!");
            // The data of an account signed out since then is no copy of this one.
            if (account != m_sPlayerID) return;
            // A reply that names no account is accepted, since the captured account has already
            // been compared above.
            if (!r.playFabId.empty() && r.playFabId != m_sPlayerID) {
                engine::logError(kTag, "Playfab: poll reply for another account refused");
                return;
            }
            OnGeneralDataReceived(r.data, r.dataVersion, false);
        },
        [alive](const ApiError& e) {
            if (*alive) engine::logf(engine::LogLevel::Warn, kTag, "%s", e.report().c_str());
        });
}

// Reverses EncodeProgress(). out is emptied first and filled only on success, so a failed call
// never leaves part of a save in it.
bool PlayfabHelper::DecodeProgress(const std::string& text, std::vector<uint8_t>& out, std::string* why) {
    out.clear();
    std::vector<uint8_t> packed;
    if (!engine::base64Decode(text, packed) || packed.empty()) {
        // OnGeneralDataReceived() compares this exact word to choose its log message, so the two
        // places must change together.
        if (why) *why = "base64";
        return false;
    }
    if (packed.size() > kMaxCopyBytes) {
        if (why) *why = "too large";
        return false;
    }
    // Start at seven times the packed size and double while it does not fit, up to the bound.
    size_t room = std::min<size_t>(std::max<size_t>(packed.size() * 7, 64), kMaxCopyBytes);
    std::vector<uint8_t> buf;
    for (;;) {
        // The packed data does not carry its unpacked size, so it is found by trying: 1000 packed
        // bytes start at 7000, then 14000, 28000 and so on. The loop ends at the latest after the
        // attempt with kMaxCopyBytes.
        buf.resize(room);
        const int got = fastlz_decompress(packed.data(), static_cast<int>(packed.size()), buf.data(),
                                          static_cast<int>(room));
        if (got > 0) {
            buf.resize(static_cast<size_t>(got));
            out = std::move(buf);
            return true;
        }
        // A result of 0 may mean too little room or bad data, which cannot be told apart here. It
        // is retried with a larger buffer until the bound is reached, and only then reported.
        if (got < 0 || room >= kMaxCopyBytes) {
            if (why) *why = "does not decompress within 1 MiB";
            return false;
        }
        room = std::min<size_t>(room * 2, kMaxCopyBytes);
    }
}

void PlayfabHelper::OnGeneralDataReceived(const std::map<std::string, UserDataRecord>& data,
                                          uint32_t dataVersion, bool accountChanged) {
    // While this is off, syncData() ignores saves, so the local save cannot be queued in the
    // middle of being compared or replaced. Each way out of this method has to switch it on again,
    // and a new early return must do the same.
    m_bSyncEnabled = false;
    auto progress = data.find("progress");
    if (progress == data.end()) {
        m_bSyncEnabled = true;
        return;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!DecodeProgress(progress->second.value, bytes, &why)) {
        if (why == "base64") {
            // The value is the player's own save, not a secret; long ones are cut for the log.
            std::string shown = progress->second.value.substr(0, 256);
            if (progress->second.value.size() > 256) shown += "...";
            engine::logf(engine::LogLevel::Error, kTag, "Base64 decode error for string: {%s}",
                         shown.c_str());
        } else {
            engine::logError(kTag, "Playfab: downloaded copy dropped: " + why);
        }
        m_bSyncEnabled = true;
        return;
    }
    // A copy that names an account names the one it was uploaded from; one naming no account is
    // taken as this account's.
    std::string owner;
    // Checked as a whole before anything is stored, because ApplyRemoteData() writes these bytes
    // over the local save file.
    if (!IsUsableSaveRecord(bytes.data(), bytes.size(), &why, &owner)) {
        engine::logError(kTag, "Playfab: downloaded copy dropped, not a save record: " + why);
        m_bSyncEnabled = true;
        return;
    }
    if (!owner.empty() && owner != m_sPlayerID) {
        engine::logError(kTag, "Playfab: downloaded copy dropped, it belongs to another account");
        m_bSyncEnabled = true;
        return;
    }

    m_pDownloadedCopy = std::make_unique<DataBuffer>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_uDownloadedVersion = dataVersion;
    auto level = data.find("level");
    m_uDownloadedLevel = level == data.end() ? 0 : parseLevel(level->second.value);
    auto device = data.find("device");
    // A copy without a device entry gets an empty name. That differs from any real device id, so
    // such a copy is applied if it is newer.
    m_sDownloadedDevice = device == data.end() ? std::string() : device->second.value;

    UISetLayerb* state = UISetLayerb::shared();
    // Must run before the version is changed below, since it compares the copy with the version
    // the local save still holds.
    const ApplyDecision decision = DecideApply(accountChanged, state->m_uDataVersion, dataVersion,
                                               facts().deviceId(), m_sDownloadedDevice);
    if (decision == ApplyDecision::Apply) {
        ApplyRemoteData();
    } else {
        // This save already holds that copy or is newer; remember the version so polls ask for
        // newer data only. It reaches the file with the next save.
        if (dataVersion > state->m_uDataVersion) state->m_uDataVersion = dataVersion;
        m_pDownloadedCopy.reset();
    }
    m_bSyncEnabled = true;
}

// For an unchanged account, local version 5 against copy 7 from another device gives Apply, copy 7
// from this device gives KeepLocal, and copy 5 gives KeepLocal from either.
PlayfabHelper::ApplyDecision PlayfabHelper::DecideApply(bool accountChanged, uint32_t localVersion,
                                                        uint32_t copyVersion, const std::string& localDevice,
                                                        const std::string& copyDevice) {
    // Versions count changes within one account, so after a switch the two numbers cannot be
    // compared and the new account's copy wins even with a lower one.
    if (accountChanged) return ApplyDecision::Apply;
    if (copyVersion <= localVersion) return ApplyDecision::KeepLocal;
    if (localDevice != copyDevice) return ApplyDecision::Apply;
    return ApplyDecision::KeepLocal;
}

void PlayfabHelper::ApplyRemoteData() {
    if (!m_pDownloadedCopy) return;
    // Taking the buffer out of the member frees it on each way out and makes a second call without
    // a new download do nothing.
    const std::unique_ptr<DataBuffer> copy = std::move(m_pDownloadedCopy);
    const std::string path = RecordStore::getFilename(RecordStore::kSaveBaseName);
    if (!engine::FileUtils::getInstance()->writeFileAtomically(path, copy->getData(), copy->getSize())) {
        // The old save stays whole and nothing is reported as replaced.
        engine::logError(kTag, "Playfab: could not write the downloaded copy; the local save is kept");
        m_bSyncEnabled = true;
        return;
    }
    UISetLayerb* state = UISetLayerb::shared();
    // Who is signed in on this device is this device's to say, never the copy's.
    const std::string playerId = m_sPlayerID.empty() ? state->m_sPlayerId : m_sPlayerID;
    const std::string loginName = state->m_sLoginName;
    const std::string email = state->m_sEmail;
    const bool registered = state->m_bAccountRegistered;
    // Comes after the file was replaced and before the account fields are put back; in another
    // order the load would bring back the old progress or the copy's own account data.
    GameRecord::LoadGameProgress();
    state->m_sPlayerId = playerId;
    state->m_sLoginName = loginName;
    state->m_sEmail = email;
    state->m_bAccountRegistered = registered;
    state->m_uDataVersion = m_uDownloadedVersion;

    // The file takes the cloud's version and this device's account at once, as part of the apply
    // (no save of the game follows it). It holds what the cloud holds, so it is not uploaded:
    // sending it back would make it a newer copy from this device and overwrite the other
    // device's progress made since.
    const std::vector<uint8_t> held = GameRecord::encode(*state);
    if (!engine::FileUtils::getInstance()->writeFileAtomically(path, held))
        engine::logError(kTag, "Playfab: could not write the account and version into the applied copy");
    // The next save with these same bytes then matches in syncData() and is not uploaded, which
    // keeps the rule above beyond this call.
    m_uLastChecksum = crc32::Compute(held.data(), held.size());
    // A copy still waiting here holds the progress that was just replaced; sending it would
    // overwrite the cloud copy with it.
    m_pPendingCopy.reset();
    // On again before the listeners run, so a save made by one of them can be queued as usual.
    m_bSyncEnabled = true;
    engine::logInfo(kTag, "Playfab: the cloud copy replaced the local save");

    const std::vector<PlayfabSyncListener*> snapshot = outdateListeners;
    for (PlayfabSyncListener* l : snapshot)
        if (stillRegistered(outdateListeners, l)) l->OnCurrentProgressOutdated();
}

// ---------------------------------------------------------------------------------- checks

bool PlayfabHelper::IsUsableSaveRecord(const uint8_t* bytes, size_t size, std::string* why,
                                       std::string* playerId) {
    ProjReader::Cursor in(bytes, size);
    std::string problem;
    auto bad = [&](const char* what) {
        // Keeps the first problem found, as later ones are often only its consequence.
        if (problem.empty()) problem = what;
    };
    // Reads n integers and checks them against lo and hi, both included. It goes on after a bad
    // value, so the cursor stays in step.
    auto ints = [&](int n, int lo, int hi, const char* what) {
        for (int i = 0; i < n; ++i) {
            const int32_t v = in.readInt();
            if (v < lo || v > hi) bad(what);
        }
    };
    auto flag = [&](const char* what) { ints(1, 0, 1, what); };
    auto byte01 = [&](const char* what) {
        if (in.readByte() > 1) bad(what);
    };
    auto gunList = [&](const char* what) {
        std::vector<int32_t> list;
        in.readIntList(list);
        for (int32_t g : list)
            if (g < 0 || g >= UISetLayerb::kGunTypeNum) bad(what);
    };
    constexpr int kMax = 2147483647;
    // A slot may be empty, so kNoGun passes here, while gunList() refuses it: the bought and
    // unlocked lists name real guns only.
    auto gunOrNone = [](int32_t g) {
        return (g >= 0 && g < UISetLayerb::kGunTypeNum) || g == UISetLayerb::kNoGun;
    };

    ints(4, 0, kMax, "stock items");                             // 1-4
    // The item numbers mark the last whole item read, which the messages for a cut record use at
    // the end.
    in.endItem(4);
    if (!gunOrNone(in.readInt())) bad("current gun");            // 5
    ints(1, 0, UISetLayerb::kGunSlotNum - 1, "current slot");    // 6
    in.readInt();                                                // 7 creation day
    in.readByte();                                               // 8 spare byte
    byte01("new-save flag");                                     // 9
    in.endItem(9);
    if (!validCurrencyText(in.readString())) bad("coins");       // 10
    in.endItem(10);
    if (!validCurrencyText(in.readString())) bad("gems");        // 11
    in.endItem(11);
    for (int slot = 0; slot < UISetLayerb::kGunSlotNum; ++slot)  // 12
        if (!gunOrNone(in.readInt())) bad("equipped guns");
    in.readInt(), in.readInt(), in.readInt(), in.readInt();  // 13 offer flags
    in.endItem(13);
    ints(UISetLayerb::kGunTypeNum * UISetLayerb::kGunAttributeNum, 0, kMax, "attribute grades");  // 14
    in.endItem(14);
    gunList("bought guns");                                                                       // 15
    in.endItem(15);
    gunList("unlocked guns");                                                                     // 16
    in.endItem(16);
    ints(UISetLayerb::kSkillNum, 0, kMax, "skill grades");                                        // 17
    ints(2, 0, 2, "hero states");                                                                 // 18
    in.endItem(18);
    // Three values for each level of each difficulty, so the size of this item follows the three
    // constants; changing one of them makes records of the old size fail.
    for (int i = 0; i < UISetLayerb::kDifficultNum * UISetLayerb::kBigLevelNum * UISetLayerb::kLittleLevelNum;
         ++i) {
        flag("level unlocked");  // 19
        // The only count here that may be below zero: -1 is accepted, anything lower is not.
        ints(1, -1, kMax, "level hits");
        flag("level reward");
    }
    in.endItem(19);
    for (int i = 0; i < UISetLayerb::kDifficultNum * UISetLayerb::kBigLevelNum; ++i) {  // 20
        flag("chapter unlocked");
        in.readInt();
    }
    in.endItem(20);
    for (int i = 0; i < UISetLayerb::kDifficultNum; ++i) flag("difficulty unlocked");  // 21
    in.endItem(21);
    for (int i = 0; i < 5; ++i) flag("flags");                                         // 22-26
    in.endItem(26);
    {
        // The list is read only to get past it; its length varies and its values are not checked.
        std::vector<int32_t> tutorials;  // 27
        in.readIntList(tutorials);
    }
    in.endItem(27);
    ints(UISetLayerb::kWheelCounterNum, 0, kMax, "counters");                            // 28
    in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readInt();  // 29 pack states
    in.readInt();                                                                        // 30 day number
    in.endItem(30);
    for (int t = 0; t < UISetLayerb::kTaskSlotNum; ++t) {                                // 31
        in.readInt();
        in.readInt();
        // Together with the two unchecked values before it, each task slot takes six integers.
        ints(4, 0, kMax, "daily tasks");
    }
    in.endItem(31);
    in.readByte();  // 32
    in.readInt();   // 33
    in.readInt();   // 34
    in.readByte();  // 35
    in.endItem(35);
    // Kept aside and handed out only at the end, once the rest of the record has passed.
    const std::string owner = in.readString();  // 36 player id
    in.endItem(36);
    in.readInt();                  // 37 data version
    byte01("account registered");  // 38
    in.endItem(38);
    in.readString();  // 39
    in.endItem(39);
    in.readString();  // 40
    in.endItem(40);
    in.readString();  // 41
    in.endItem(GameRecord::kItemCount);

    // A clean end on an item boundary is a cut record too: only all 41 items make a save.
    if (in.isDamaged())
        problem = "cut short after item " + std::to_string(in.lastWholeItem()) + ": " + in.damage();
    else if (in.isShort())
        problem = "cut short after item " + std::to_string(in.lastWholeItem());
    else if (in.remaining() != 0)
        problem = "bytes after the last item";
    // Set on success as well, where it becomes empty, so a caller may reuse one string for several
    // checks.
    if (why) *why = problem;
    // The owner of a refused record is not passed on. An empty owner together with a true result
    // means the record names no account.
    if (playerId) *playerId = problem.empty() ? owner : std::string();
    return problem.empty();
}
