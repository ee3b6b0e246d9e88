#pragma once
// Showing a file to the user in a window of another program of the workstation: a document in the word
// processor, a page in the desktop's browser.
//
// What shows it is decided by one pure function (planShowing) from what the workstation offers
// (ShowingMeans, which the services tell: Services::showingMeans), and showFile carries the plan out
// through the services' one program start, detached: the program is never waited for and outlives ours.
//   - Nothing can be shown without a display (neither DISPLAY nor WAYLAND_DISPLAY): nothing is started,
//     for a program started there would wait for a window that never comes.
//   - A document (.docx) goes to the office suite's word processor, started on the file, when the suite is
//     installed with its windows (a suite installed for conversions alone has none); otherwise to the
//     desktop's program for its kind.
//   - A page (.html) goes to the desktop's program for its kind (its browser).
//   - The desktop's program is the one its settings name for the file's kind ("xdg-mime query default"),
//     started from its desktop entry ("gio launch"), never one that runs in a terminal: a terminal would
//     open in place of the file.
// When nothing can show the file, the caller gets why, in French, for a message that names the file.
#include "platform/ui/Services.h"

#include <QString>
#include <optional>

namespace platform::ui {

// A program of the desktop, as its desktop entry describes it.
struct DesktopProgram {
    QString name;             // as the desktop names it ("Firefox ESR")
    QString desktopFile;      // its desktop entry (native path), which starts it
    bool inTerminal = false;  // "Terminal=true" (it runs in a terminal), or a terminal itself ("TerminalEmulator")
};

// What a workstation offers to show one kind of file.
struct ShowingMeans {
    bool display = false;                          // a display to open windows on
    QString wordProcessor;                         // the office suite's launcher when it has its windows; empty: none
    std::optional<DesktopProgram> desktopProgram;  // the desktop's program for that kind of file
};

enum class ShowKind { Document, Page };
QString mimeTypeOf(ShowKind kind);

enum class ShowOutcome { Shown, NoDisplay, NoProgram, NotStarted };

struct ShowPlan {
    std::optional<ProgramStart> start;  // the program to start, when something can show the file
    ShowOutcome outcome = ShowOutcome::Shown;
    QString why;  // otherwise, in French: "ce poste n'a pas d'affichage graphique..."
};
ShowPlan planShowing(const QString& nativeFile, ShowKind kind, const ShowingMeans& means);

// Shows the file (a native path); anything but Shown leaves *why saying why, nothing left running.
ShowOutcome showFile(const QString& nativeFile, ShowKind kind, QString* why);

// Whether this session has a display to open windows on (DISPLAY or WAYLAND_DISPLAY set).
bool workstationHasDisplay();
// The workstation's own means, as the desktop and the installed programs tell them.
ShowingMeans workstationShowingMeans(const QString& mimeType);
// The office suite's launcher ("soffice", else "libreoffice", found on the search path); empty when the
// suite is not installed.
QString officeSuiteLauncher();
// The desktop program of a desktop entry's id ("firefox-esr.desktop"), as the entry describes it;
// nothing when no such entry is installed.
std::optional<DesktopProgram> desktopProgramOfEntry(const QString& desktopId);

}  // namespace platform::ui
