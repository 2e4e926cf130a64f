#pragma once
// The bridge to the platform store the Java shell runs: a purchase request goes out by product id,
// and a completed purchase comes back by product id through a native entry, is matched against
// the catalogue and granted by shop index. Nothing ties an answer to its request.
#include <cstdint>
#include <span>

// One row of the product catalogue, fixed in the program.
struct ProductEntry {
    int32_t offerKind;
    const char* productId;
    int32_t shopIndex;
};

class PaymentManager {
public:
    static PaymentManager* shared();

    // The launch's start-up hook; nothing to set up.
    void initialize();
    // Asks the Java store to buy the product and returns at once; a shell without the store
    // method drops the request.
    void buyFeature(const char* productId);
    // A completed purchase: the first catalogue row with that id is granted; an unknown id does nothing.
    void onComplete(const char* productId);
    // A failed or cancelled purchase: only logged.
    void onCancel();

    // The rows of OfferKind 0-13, in kind order.
    static std::span<const ProductEntry> catalogue();
    // The product id of a kind, or null when the kind sells no store product.
    static const char* productIdOfKind(int32_t offerKind);

private:
    PaymentManager() = default;
};
