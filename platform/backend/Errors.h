#pragma once
// The back-end's numeric error codes the game relies on, and the few of our own for replies that
// never came or could not be read. Ours sit far above the service's range and are never 0.
#include <cstdint>

namespace platform::backend {

enum ErrorCode : uint32_t {
    kErrorNone = 0,
    kErrorInvalidParams = 1000,
    kErrorAccountNotFound = 1001,
    kErrorInvalidEmailAddress = 1005,
    kErrorEmailAddressNotAvailable = 1006,
    kErrorInvalidUsername = 1007,
    kErrorInvalidPassword = 1008,
    kErrorUsernameNotAvailable = 1009,
    kErrorNotAuthenticated = 1074,
    kErrorInvalidEmailOrPassword = 1142,
    kErrorNoContactEmail = 1325,

    // Ours: no connection, refused, timed out or cancelled.
    kErrorConnection = 90001,
    // Ours: a reply came but is not the service's JSON (no "errorCode" on a failure, no "data" on
    // a success).
    kErrorBadReply = 90002,
    // Ours: an authenticated call made before any sign-in succeeded; nothing is sent.
    kErrorNotSignedIn = 90003,
    // Ours: the back-end is switched off (Settings::setOffline); nothing is sent.
    kErrorOffline = 90004,
    // Ours: a device sign-in without a device id; nothing is sent.
    kErrorNoDeviceId = 90005,
};

// The service's name for a code ("InvalidParams", ...); "Unknown" for others.
const char* errorName(uint32_t code);

}  // namespace platform::backend
