/*
 * Turns a back-end error code into fixed text through one switch; the result points at a string
 * literal, so callers never free it.
 */
#include "backend/Errors.h"

namespace platform::backend {

const char* errorName(uint32_t code) {
    switch (code) {
        case kErrorNone:
            return "OK";
        case kErrorInvalidParams:
            return "InvalidParams";
        case kErrorAccountNotFound:
            return "AccountNotFound";
        case kErrorInvalidEmailAddress:
            return "InvalidEmailAddress";
        case kErrorEmailAddressNotAvailable:
            return "EmailAddressNotAvailable";
        case kErrorInvalidUsername:
            return "InvalidUsername";
        case kErrorInvalidPassword:
            return "InvalidPassword";
        case kErrorUsernameNotAvailable:
            return "UsernameNotAvailable";
        case kErrorNotAuthenticated:
            return "NotAuthenticated";
        case kErrorInvalidEmailOrPassword:
            return "InvalidEmailOrPassword";
        // The text can differ from the constant's name: 1325 gives "NoContactEmailAddressFound".
        case kErrorNoContactEmail:
            return "NoContactEmailAddressFound";
        case kErrorConnection:
            return "ConnectionError";
        case kErrorBadReply:
            return "BadReply";
        case kErrorNotSignedIn:
            return "NotSignedIn";
        case kErrorOffline:
            return "Offline";
        case kErrorNoDeviceId:
            return "NoDeviceId";
        // The parameter is a plain uint32_t, so a number with no constant may come in: 1002 has no
        // case and gives "Unknown", never null.
        default:
            return "Unknown";
    }
}

}  // namespace platform::backend
