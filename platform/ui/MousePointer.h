#pragma once
// The mouse pointer: the pointer numbers of the original toolkit, the pointer of the whole program
// (Screen.MousePointer) and the hourglass guard. Routines that only show the hourglass include this
// header, not the forms layer.

namespace platform::ui {

// Mouse pointers.
enum MousePointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbHourglass = 11,
    vbArrowHourglass = 13,
    vbCustom = 99
};

// The mouse pointer of the whole program (Screen.MousePointer): vbHourglass while working.
void setScreenMousePointer(int pointer);
int screenMousePointer();

// The hourglass over the whole program for the life of the object: the default pointer comes back
// when it goes, whether the work ended, returned early or failed.
class HourglassGuard {
public:
    HourglassGuard() { setScreenMousePointer(vbHourglass); }
    ~HourglassGuard() { setScreenMousePointer(vbDefault); }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;
};

}  // namespace platform::ui
