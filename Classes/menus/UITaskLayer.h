#pragma once
// The daily-missions dialog: the five tasks of the day with description, progress, reward and a
// button that shows the task's state and pays a finished one. It reads the tasks once, when built.
#include "ui/DiTranslation.h"

namespace engine {
class LabelBMFont;
}
struct DailyTaskSlot;

class UITaskLayer : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(UITaskLayer)
    bool init() override;

    // The description of the slot's task type; a type outside the table leaves the label.
    void updateTaskChinese(engine::LabelBMFont* label, const DailyTaskSlot& slot);
    // Each row's button (tag = slot) shows its task's state.
    void updateView();

    void onTakeTaskPressed(engine::Ref* sender);
    void onEscPressed(engine::Ref* sender);
};
