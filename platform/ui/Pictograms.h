#pragma once
// Small pictures, drawn here, for the picture boxes that serve as buttons: each says what a click on
// it does. `side` is the picture's side in pixels; the background is transparent.
#include <QImage>

namespace platform::ui {

// A list of lines (a list to choose from).
QImage listPictogram(int side);
// A pocket calculator (starts the calculator).
QImage calculatorPictogram(int side);
// A camera (opens the camera's program).
QImage cameraPictogram(int side);

}  // namespace platform::ui
