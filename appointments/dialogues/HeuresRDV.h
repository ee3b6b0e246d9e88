#pragma once
// The start and end of an appointment as its add and edit dialogs show them ("hh:mm" boxes): what
// is booked is what the boxes say, and a box that says no time is told, never replaced by the hours
// of the slot that was selected.
#include <QString>
#include <QTime>
#include <optional>

namespace platform::ui {
class TextBox;
}

namespace appointments::carnet {

// A time of day written "hh:mm" ("9:05" too), surrounding blanks allowed; nothing for anything else
// (a letter, "24:00", "12:60", "12:5").
std::optional<QTime> LitHeureRDV(const QString& texte);

// Reads both boxes. When each holds a time and the end follows the start, sets `debut` and `fin` to
// them and returns true. Otherwise tells the user which box is wrong (title "Erreur de saisie"), puts
// the focus in it and returns false; `debut` and `fin` are left as they were.
bool LitHeuresRDV(platform::ui::TextBox& boiteDebut, platform::ui::TextBox& boiteFin, QTime& debut, QTime& fin);

}  // namespace appointments::carnet
