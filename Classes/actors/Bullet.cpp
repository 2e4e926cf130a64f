#include "actors/Bullet.h"

void Bullet::destroy() {
    stopAllActions();
    if (getParent()) removeFromParentAndCleanup(true);
}
