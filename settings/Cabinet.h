#pragma once
// The practice row (Cabinet of the shared Param.mdb): its identity, its type ("1" dentist, "2"
// orthodontist, "3" mixed) and the flag "Cabinet situé en Polynésie". The window works on the first
// row of the table; saving with no row creates it with the start-up defaults the rest of the program
// reads. The row is looked for inside the write transaction that writes it, so two workstations
// saving at once never make two rows. Database errors go to the caller as DbError, nothing written.
#include "common/donnees/LigneLue.h"

#include <QString>
#include <optional>

namespace settings {

struct FicheCabinet {
    QString raisonsociale, Adresse1, Adresse2, cpostal, Ville, Telephone1;  // stored as typed
    bool Polynesie = false;
    QString TypeCabinet;  // as stored
    // The row as read (LitCabinet): a save writes nothing when another workstation saved it meanwhile.
    // Nothing: not checked.
    std::optional<common::LigneSuivie> lue;
};

// The first row; nothing when the table has none.
std::optional<FicheCabinet> LitCabinet();
// The columns the practice window writes back, as read now: what a window that found no row keeps for
// its save (read before the values it shows), so that a row another workstation made meanwhile is not
// written over unseen.
common::LigneSuivie LitLigneCabinet();

enum class TypeEnregistre {
    Aucun,           // no type chosen: the stored type and the globals stay
    Change,          // the row was created, or its type differed: the type was written
    Inchange,        // the chosen type was the stored one
    ChangeeAilleurs  // the row was saved on another workstation since it was read: nothing written
};
// Writes the six texts and Polynesie, and the chosen type ("1", "2", "3", or empty for none).
TypeEnregistre EnregistreCabinet(const FicheCabinet& fiche, const QString& typeChoisi);

}  // namespace settings
