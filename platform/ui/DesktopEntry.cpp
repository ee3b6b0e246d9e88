// The desktop's entries of programs, read through GLib's own reader (GIO), which finds an entry by its id
// in the desktop's folders as the desktop does. Kept out of the batched sources: GLib's headers use the
// word that Qt defines as a macro, and define macros of their own.
#include "platform/ui/ShowFile.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace platform::ui {

std::optional<DesktopProgram> desktopProgramOfEntry(const QString& desktopId) {
    const QByteArray id = desktopId.toUtf8();
    GDesktopAppInfo* entry = g_desktop_app_info_new(id.constData());
    if (!entry) return std::nullopt;
    DesktopProgram p;
    p.name = QString::fromUtf8(g_app_info_get_display_name(G_APP_INFO(entry)));
    if (const char* file = g_desktop_app_info_get_filename(entry)) p.desktopFile = QString::fromUtf8(file);
    // One that runs in a terminal, or a terminal itself: either would open a shell in place of the file.
    p.inTerminal = g_desktop_app_info_get_boolean(entry, "Terminal");
    if (const char* categories = g_desktop_app_info_get_categories(entry))
        p.inTerminal = p.inTerminal ||
                       QString::fromUtf8(categories).split(QLatin1Char(';')).contains(QStringLiteral("TerminalEmulator"));
    g_object_unref(entry);
    if (p.desktopFile.isEmpty()) return std::nullopt;
    return p;
}

}  // namespace platform::ui
