#pragma once
// The practitioners' bank accounts (Comptes of ComptesBanques.mdb), the account of the automatic
// universal-coverage payments (NumCompteCMU of Teletrans, teletrans.mdb) and the payment label
// preference (PrefReglement of PreferencesKORSA.mdb), all in the shared data folder.
//
// Practitioner codes are compared as whole numbers ("1" and "01" are one practitioner). An account
// is the practitioner's by NumPrat; its number NumCompteMolvex is unique among his accounts. An
// account is bound to a payment mode by Raccourci (the mode's index 0 to 4; 9 for none).
#include "common/donnees/LigneLue.h"
#include "common/donnees/Refus.h"

#include <QString>
#include <optional>
#include <vector>

namespace acts {

struct Compte {
    QString praticien;         // NumPrat
    QString numero;            // NumCompteMolvex, two characters
    QString libelle;           // LibelléCompte
    QString numeroBancaire;    // NumCompteBancaire
    QString compteVirement;    // CompteVirementAssocie
    QString compteTresorerie;  // CompteTresorerieAssocie
    int raccourci = 9;         // Raccourci
    QString pourcentage;       // PourcentageRétrocession, empty when none
    common::LigneSuivie lue;   // the row as read, the token of its deletion

    // The account list's item: the number, two blanks and the label.
    QString entree() const { return numero + QStringLiteral("  ") + libelle; }
};

// The practitioner's accounts, in the table's order.
std::vector<Compte> LitComptes(const QString& praticien);
// The practitioner's first account bound to the mode index, or his account of that number.
std::optional<Compte> LitCompteParRaccourci(const QString& praticien, int mode);
std::optional<Compte> LitCompte(const QString& praticien, const QString& numero);
// True when the practitioner has an account of that number ("1" or "01").
bool CompteExiste(const QString& praticien, const QString& numero);
// PrefReglement's LibelleVide of the practitioner (False without a row).
bool LitLibelleVide(const QString& praticien);
// True when the practitioner's NumCompteCMU is that account number.
bool EstCompteCMU(const QString& praticien, const QString& numero);

// The checks of the account editor's save, in order: the refusal (its icon and title, and the box to
// correct: OCNum, OCCptA, OCCptT or PourcentageRétrocession), or done when it may be saved. A ledger box
// refused names its caption and the accounts it proposes; a percentage that is blank is 0; one that does
// not read as a number (decimal comma or point) is refused.
common::Resultat<void> VerifieCompte(const Compte& c, bool ajout);
// The refusal of an add whose number the practitioner already has, naming the account that holds it.
common::Refus CompteExistant(const QString& praticien, const QString& numero);
// The ledger account the editor proposes in a blank transfer box (virement) or treasury box: those of
// the cash box for an account named "caisse" (any case, blanks around: 5800000, 5300000), those of a
// bank account otherwise (5810000, 5120000).
QString CompteComptablePropose(const QString& libelle, bool virement);
// The outcome of a save.
enum class EcritureCompte {
    Enregistre,       // the account and the practitioner's CMU account written
    Existant,         // an add whose number the practitioner already has: nothing written
    ModifieAilleurs,  // a change whose account was changed or removed elsewhere: nothing written
};
// Adds (ajout) or updates the practitioner's account numbered c.numero, and sets his NumCompteCMU to
// the account when cmuAuto, or to "00" when not and it held this account (a practitioner without a
// Teletrans row keeps none), as one unit of work. The texts are stored without surrounding blanks,
// a blank percentage as 0. The duplicate test of an add runs inside the unit, so that two
// workstations adding one number leave one row. Given the rows as the editor read them
// (LitLignesCompte), a change writes nothing when another workstation changed the account or the
// practitioner's CMU account meanwhile, or removed the account.
EcritureCompte EnregistreCompte(const Compte& c, bool ajout, bool cmuAuto,
                                const std::vector<common::LigneSuivie>* lues = nullptr);
// The account's row and the practitioner's CMU account, the columns a change writes back, as now stored.
std::vector<common::LigneSuivie> LitLignesCompte(const QString& praticien, const QString& numero);

// Deletes the practitioner's account `numero` as the window listed his accounts (`lus`, LitComptes):
// refused (Utilise, nothing written) while payments of the practitioner are booked on it; refused
// (ChangeAilleurs, nothing written) when the account no longer is what the list showed, or when one
// the list did not hold exists now (a number is given again once deleted, and the account under it
// may be another workstation's new one); otherwise deleted (nothing to do when it is gone already),
// and NumCompteCMU set to "00" when it held it.
enum class SuppressionCompte { Supprime, Utilise, ChangeAilleurs };
SuppressionCompte SupprimeCompte(const QString& praticien, const QString& numero, const std::vector<Compte>& lus);

}  // namespace acts
