#pragma once
// A bullet on the map. Flight and hits fill in here; the weapon manager takes finished bullets
// off through the battle layer.
#include "actors/ActionSprite.h"

class Bullet : public ActionSprite {
public:
    ENGINE_CREATE_FUNC(Bullet)

    virtual bool getm_bRemove() const { return m_bRemove; }
    virtual void setm_bRemove(bool remove) { m_bRemove = remove; }
    // Off its parent with cleanup, actions stopped.
    void destroy();

protected:
    Bullet() = default;

private:
    bool m_bRemove = false;
};
