/*
 * Connects offer kinds, store product ids and shop indices through one table. buyFeature passes a
 * product id to the Java side and grants nothing itself; onComplete looks the reported id up and
 * grants the row's shop index through UISetLayerb.
 */
#include "shop/PaymentManager.h"

#include <cstring>
#include <string>

#include "engine/system/Log.h"
#include "jni/JniSupport.h"
#include "state/UISetLayerb.h"

namespace {

constexpr const char* kTag = "PaymentManager";

// Kinds 6 and 11 sell one product, so both complete as 300.
constexpr ProductEntry kCatalogue[] = {
    {0, "com.duskmarch.buyjiatelin", 100},      {1, "com.duskmarch.buyrebirth", 700},
    {2, "com.duskmarch.buy35000coins", 400},    {3, "com.duskmarch.buy160000coins", 500},
    {4, "com.duskmarch.buygiftchoujiang", 600}, {5, "com.duskmarch.buy60diamond", 200},
    {6, "com.duskmarch.buy240diamond", 300},    {7, "com.duskmarch.buyxijin", 800},
    {8, "com.duskmarch.bomb", 900},             {9, "com.duskmarch.frozon", 1000},
    {10, "com.duskmarch.buycoinsfuli", 1100},   {11, "com.duskmarch.buy240diamond", 300},
    {12, "com.duskmarch.buygiftjingbao", 1200}, {13, "com.duskmarch.buygiftzhanhuo", 1300},
};

}  // namespace

PaymentManager* PaymentManager::shared() {
    static PaymentManager s_instance;
    return &s_instance;
}

void PaymentManager::initialize() {}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const ProductEntry> PaymentManager::catalogue() {
    return kCatalogue;
}

const char* PaymentManager::productIdOfKind(int32_t offerKind) {
    for (const ProductEntry& row : kCatalogue)
        if (row.offerKind == offerKind) return row.productId;
    // Callers must expect null for an unlisted kind; buyFeature accepts it and does nothing.
    return nullptr;
}

void PaymentManager::buyFeature(const char* productId) {
    engine::logInfo(kTag, "vexmoth: buyFeature!");
    if (!productId) return;
    // The signature means one String argument and no result. If the method is not found, the
    // request ends here.
    if (const auto method =
            platform::StaticMethod::find("com/app/manager/AndroidManager", "buyProduct", "(Ljava/lang/String;)V"))
        method->callVoid(std::string(productId));
}

void PaymentManager::onComplete(const char* productId) {
    const char* id = productId ? productId : "";
    engine::logf(engine::LogLevel::Info, kTag, "vexmoth: onComplete prodID=%s", id);
    for (const ProductEntry& row : kCatalogue) {
        // The first match wins. The 240-diamond id always stops at kind 6, never 11, so rows
        // sharing an id must share a shop index. A null or unknown id matches no row and grants
        // nothing.
        if (std::strcmp(row.productId, id) == 0) {
            UISetLayerb::shared()->iapResultSuccess(row.shopIndex);
            return;
        }
    }
}

// Only logs; the game state is left unchanged.
void PaymentManager::onCancel() {
    engine::logInfo(kTag, "Payment Failed");
}
