#pragma once
// What a screen that polls the cloud shows once a downloaded copy has replaced the progress it was
// built from: "Login from another device." over the screen, and closing it ends the process. The
// new save is already on disk, so nothing is saved on the way out.
namespace engine {
class Node;
}

namespace OutdatedProgressAlert {

inline constexpr int kDepth = 100;
inline constexpr const char* kText = "Login from another device.";

// Adds the message box to the screen at kDepth; false (logged) when there is no box to show.
bool show(engine::Node* screen);

}  // namespace OutdatedProgressAlert
