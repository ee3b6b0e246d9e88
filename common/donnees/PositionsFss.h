#pragma once
// The practitioner's position file for the printed forms, CheminFichiers\PosFss.<code>: its items in
// their order, separated by commas or line ends, a quoted item running to its closing quote (quotes
// removed). Another workstation may be writing it: the read is tried a few times a little apart.
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// Nothing when there is no file; an empty list, with *inaccessible set, while another workstation holds it
// past the tries.
std::optional<QStringList> LitPositionsFss(const QString& codePraticien, bool* inaccessible = nullptr);

}  // namespace common
