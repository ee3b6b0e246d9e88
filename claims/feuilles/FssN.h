#pragma once
// The paper care sheet FssN ("TRAITEMENT BUCCO-DENTAIRE - HONORAIRES"): the current patient's acts
// that no sheet has validated yet, as the 20 lines of the national care sheet, with the key-letter
// summary, the totals in figures and in words, the payment date and the sheet's state. A click on a
// designation takes the line out of the sheet or puts it back (white on navy); "Validation" letters
// the sheet and stamps its acts; "Ent. Pré" opens the prior-agreement request. The window is modeless
// beside the main window, which draws its history again when the sheet closes.
//
// The sheet keeps the patient and the practitioner of its collection: its toggle and validation work
// on them whatever the main window shows meanwhile. A new collection into the open window starts
// clean (lines, marks, state). Validation is refused, writing nothing, when the patient has no record;
// a failure of the database says that nothing was written.
// "Imprime" prints the sheet on the pre-printed form; "Imp Recto" shows the front page's identification
// block; "Ent (exe)" opens the executed-agreement sheet EntExeN. The print settings come later: their
// button is present and disabled. "Duplicata" opens DuplFssN, which closes with the sheet.
#include "claims/feuilles/FeuilleSoins.h"
#include "common/programme/Session.h"
#include "platform/ui/Form.h"

namespace claims {

struct FeuilleSoinsImprimee;

class FssN : public platform::ui::Form {
    Q_OBJECT
public:
    FssN();
    static constexpr int NbLignes = 20;

    // The lines.
    platform::ui::ControlArray<platform::ui::TextBox> txtNumLigneActe, txtTypeActe, txtMontantLigne, txtCoeff;
    platform::ui::ControlArray<platform::ui::Panel3D> SSNDate, SSNDent, SSNDesignation, CodeP, SSNAt, SSNALd,
        SSNordonnance;
    platform::ui::ControlArray<platform::ui::CheckBox> SSNRno;
    platform::ui::ControlArray<platform::ui::TextBox> SSNDep;
    platform::ui::ControlArray<platform::ui::Label> Entete;

    // The sheet.
    platform::ui::Label *lblRetro{}, *lblPano{}, *lblTele{}, *lblNomPren{}, *lblTotCoeff{}, *lblChiffres{}, *LblEuro{},
        *LblFranc{}, *lblDatePaie{};
    platform::ui::Panel3D *SSNRetro{}, *SSNPano{}, *SSNTele{}, *SSNomPren{}, *SSTotCoeff{}, *TotalLettresEuro{},
        *TotalChiffresEuro{}, *SSnTotlettres{}, *SSNTotFrancs{}, *SSNValidation{};
    platform::ui::MaskEdit* SSNDatePaie{};
    platform::ui::CheckBox *FeuilleImprimee{}, *Monaco{};
    platform::ui::CommandButton *cmdImprimer{}, *cmdImpRecto{}, *cmdValiderActe{}, *cmdDuplicata{},
        *cmdDemandeEntenteP{}, *cmdEntenteExe{}, *cmdAnnuler{}, *cmdParametreImpression{};

    // Fills the sheet from the current patient's acts (the main window's patient and practitioner).
    void Collecte();
    // Whether the line is taken out of the sheet (white text on its date).
    bool LigneMarquee(int i) const;
    // What "Imprime" prints: the lines, totals and date shown, the main window's patient name and
    // practitioner (claims/feuilles/ImpressionFeuilleSoins.h).
    FeuilleSoinsImprimee FeuilleAImprimer() const;

    void SSNDesignation_Click(int i);
    void cmdValiderActe_Click();
    void cmdDemandeEntenteP_Click();
    void SSNDatePaie_LostFocus();
    void cmdDuplicata_Click();
    // The executed-agreement sheet (EntExeN), modeless; it takes the patient and practitioner itself.
    void cmdEntenteExe_Click();
    // Prints the sheet (French or Monaco form); an open sheet is validated first, on the user's Yes.
    void cmdImprimer_Click();
    // The front page's identification block (FrecT), shown modally.
    void cmdImpRecto_Click();
    // The duplicate of the sheet of that letter (DuplFssN's OK): lines, marks and totals emptied, the
    // acts collected back, the state "DUPLICATA" (empty when none came back), "Validation" disabled.
    void RemplitDuplicata(const QString& lettre);

    long long patientFeuille() const { return common::NumeroOu(patient_, 0); }

protected:
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    void InverseMarqueLigne(int i);
    void marque(int i, bool oui);
    void videLignes();
    // The total in figures, francs and words.
    void afficheTotal(platform::Currency total);
    // Fills the sheet from the acts read (the collection's or a duplicate's).
    void RemplitFeuille(const std::vector<LigneFeuilleSoins>& lignes, const TableLettresCles& totaux,
                        platform::Currency total, const QString& datePaie);

    std::optional<common::NumeroPatient> patient_;  // nothing: no patient
    long long praticien_ = 0;
    // The sheet's total as shown (nothing before a collection), and each line's amount: what the
    // print takes, never read back from the captions.
    std::optional<platform::Currency> total_;
    std::array<platform::Currency, NbLignes> montantsLignes_{};
};

// The main window's care-sheet action, after the family warning and the complete history: fills the
// sheet (loading it when needed). The caller shows it.
void CollecteActesFeuilleSoins();

}  // namespace claims
