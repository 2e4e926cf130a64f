#pragma once
// The cloud copy of the save file and the account sign-in. For now only what the save writer and the
// boot call: the save hand-off, and sign-ins that report a failure later in the frame (offline), so
// the boot goes on exactly as it does when the back-end cannot be reached. The cloud sync fills it in.
#include <cstdint>
#include <string>
#include <vector>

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

    // Reported while no back-end is reachable.
    static constexpr uint32_t kErrorOffline = 2;

    static PlayfabHelper* getInstance();

    // Offered the save file bytes just written; the cloud sync fills this in.
    void syncData(const std::vector<uint8_t>& bytes);

    void LoginWithDeviceID();
    void LoginWithEmail(const std::string& email, const std::string& password);

    // Walks the sign listeners over a snapshot: a listener that unregisters itself or another, or
    // registers a new one, during its callback is safe; one removed during the walk is not called.
    void notifyLoginSuccess(bool accountChanged);
    void notifyLoginFail(uint32_t errorCode);

    static std::vector<PlayfabSignListener*> listeners;

private:
    void failLater();
};
