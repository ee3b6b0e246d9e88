#pragma once
// The executed-agreement care sheet EntExeN ("TRAITEMENT BUCCO-DENTAIRE - HONORAIRES"), opened by the
// care sheet's "Ent (exe)": the patient's acts of family 17 that no sheet has validated yet are listed
// at the bottom; a click on one moves it into the first free of the nine lines, with its designation
// (key letter and coefficient), its over-tariff mark, the totals in figures, francs and words and the
// key-letter summary "TOTAL COEFFICIENTS". "Validation" letters the sheet under the patient's next
// letter and stamps its acts (the care sheet's own validation, one unit of work); "Imprime" validates
// first on the user's Yes, prints the copies asked for and closes; "Duplicata" opens Duplfentn, which
// refills the lines from an earlier sheet's letter. The window is modeless; nothing of the sheet
// outlives it.
//
// The window keeps the patient and the practitioner of its opening: its list, its validation and its
// duplicate work on them whatever the main window shows meanwhile. Once it reads "VALIDATION" (or
// "DUPLICATA") "Validation" is disabled. The summary is rebuilt from the filled lines each time it is
// used, so leaving the window and coming back never drops an act from it. Validation is refused,
// writing nothing, when the patient has no record; a failure of the database says that nothing was
// written; an act deleted meanwhile is skipped and named.
#include "claims/feuilles/EntenteExecutee.h"
#include "common/programme/Session.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <array>
#include <optional>
#include <vector>

namespace claims {

struct EntenteExecuteeImprimee;

class EntExeN : public platform::ui::Form {
    Q_OBJECT
public:
    EntExeN();
    static constexpr int NbLignes = 9;

    // The lines. txtCodeSecu and txtCoeff (hidden) keep each line's key letter and coefficient, from
    // which the summary is rebuilt.
    platform::ui::ControlArray<platform::ui::Panel3D> EntXNDate, EntXNDent, EntXNDesignation, EntXNAt, EntXNALd,
        EntXNDep;
    platform::ui::ControlArray<platform::ui::CheckBox> EntXNRno;
    platform::ui::ControlArray<platform::ui::TextBox> txtMontant, NumLigne, txtCodeSecu, txtCoeff;
    platform::ui::ControlArray<platform::ui::Label> Entete;

    // The sheet.
    platform::ui::Label *lblRetro{}, *lblPano{}, *lblTele{}, *lblNomPren{}, *lblTotCoeff{}, *lblChiffres{}, *LblEuro{},
        *LblFranc{}, *lblDatePaie{};
    platform::ui::Panel3D *EntXNRetro{}, *EntXNPano{}, *EntXNTele{}, *EntXNomPren{}, *EntXTotCoeff{},
        *TotalChiffresEuro{}, *TotalLettresEuro{}, *EntXNTotFrancs{}, *EntXNTotlettres{}, *EntXNValidation{};
    platform::ui::MaskEdit* EntXNDatePaie{};
    platform::ui::CheckBox* FeuilleImprimee{};
    platform::ui::FlexGrid* ListeActes{};
    platform::ui::CommandButton *cmdValiderActe{}, *cmdImprimer{}, *cmdDuplicata{}, *cmdAnnuler{};

    // Fills the list again from the patient's acts (loading does it once).
    void RemplitListeActesEntente();
    // Moves the act of the list's row into the first free line.
    void ListeActes_Click();
    void EntXNDatePaie_LostFocus();
    void cmdValiderActe_Click();
    void cmdImprimer_Click();
    void cmdDuplicata_Click();
    // The duplicate's OK: every line, mark and total emptied, "Validation" disabled; then, for a
    // letter, the acts of that sheet in the lines and the state "DUPLICATA" (a message when no act of
    // the patient and practitioner carries the letter).
    void RemplitDuplicata(const QString& lettre);

    // Whether the line is free (its date blank).
    bool LigneLibre(int i) const;
    // What "Imprime" prints: the lines, totals and date shown, for the sheet's practitioner
    // (claims/feuilles/ImpressionEntente.h).
    EntenteExecuteeImprimee FeuilleAImprimer() const;
    long long patientFeuille() const { return common::NumeroOu(patient_, 0); }
    long long praticienFeuille() const { return praticien_; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    void videLignes();
    void remplitLigne(int i, const ActeEntente& acte);
    // Totals, francs, words and summary from the filled lines.
    void recalculeTotaux();
    void recalculeResume();

    std::optional<common::NumeroPatient> patient_;  // nothing: no patient
    long long praticien_ = 0;
    // The acts of the list, the act of each filled line, and the total shown (nothing while none is):
    // the totals and the print take them, never the captions.
    std::vector<ActeEntente> liste_;
    std::array<std::optional<ActeEntente>, NbLignes> lignes_;
    std::optional<platform::Currency> total_;
};

}  // namespace claims
