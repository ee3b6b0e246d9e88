#pragma once
// The quote window Fdevis ("DEVIS"): one quote of the current patient, its lines and sub-totals in
// the grid ActesDevis with the totals of the open section, the header (designation, materials,
// temporary prosthesis, acceptance, free comment), the refund estimate (cadrecomm), the stock
// comments and the printed model; "Imprimer" and "Visualiser" store the header and produce the quote
// (quotes/ImpressionDevis.h).
//
// The lines are entered through the quote line form ldevis, opened modally by "Ajouter", "Insérer"
// and "Modifier". After each line action the window is refreshed from the tables: the grid, the
// totals, NumDevMax, Check1 and the stock comments. "Modifier", "Insérer", "Supp." and "S. Total"
// work on the selected line as the grid shows it: when another workstation changed, moved or deleted
// it since, they write nothing, say so, and the grid is refreshed. The header read back from DétailDevis and the
// social-security rate 70 are put into the window when it opens and after a print or preview; in
// between, what the user typed into the header stays. The window keeps the header row as it read
// it: a print or preview whose header was changed on another workstation since writes and prints
// nothing, and the header's boxes are then set to what is stored.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "quotes/Devis.h"

#include <optional>
#include <vector>

namespace quotes {

struct DemandeImpressionDevis;

class Fdevis : public platform::ui::Form {
    Q_OBJECT
public:
    Fdevis();

    platform::ui::FlexGrid* ActesDevis{};
    platform::ui::TextBox* txtNumDevis{};
    platform::ui::TextBox* NumDevMax{};
    platform::ui::CommandButton* cmdAjouter{};
    platform::ui::CommandButton* cmdInserer{};  // "cmdInsérer"
    platform::ui::CommandButton* cmdModifier{};
    platform::ui::CommandButton* cmdSousTotal{};
    platform::ui::CommandButton* CmdSupprimer{};
    platform::ui::CommandButton* cmdSupprimerTout{};
    platform::ui::CommandButton* cmdRetourHisto{};
    platform::ui::Label* lblTotal{};
    platform::ui::Label* totalhonoraires{};
    platform::ui::Label* totalbss{};
    platform::ui::Label* TotRac{};
    platform::ui::Label* DevAffIco{};

    platform::ui::Frame* FrameModele{};
    platform::ui::OptionButton* Devis1{};
    platform::ui::OptionButton* Option1{};
    platform::ui::OptionButton* Devis2{};
    platform::ui::CheckBox* Check1{};

    platform::ui::Frame* FrameDesignation{};
    platform::ui::CheckBox* XFixe{};
    platform::ui::CheckBox* Xamovible{};
    platform::ui::CheckBox* XAutre{};
    platform::ui::Frame* FrameMateriaux{};
    platform::ui::CheckBox* XMp{};
    platform::ui::CheckBox* XMsp{};
    platform::ui::CheckBox* XMnP{};
    platform::ui::CheckBox* ALNPNI{};
    platform::ui::CheckBox* XResine{};
    platform::ui::CheckBox* XResine2{};
    platform::ui::CheckBox* XCeram{};
    platform::ui::CheckBox* XCeram2{};
    platform::ui::Frame* FrameTransitoire{};
    platform::ui::CheckBox* XOui{};
    platform::ui::CheckBox* XNon{};
    platform::ui::CheckBox* AccepteDevis1{};
    platform::ui::CheckBox* AccepteDevis2{};
    platform::ui::Label* lblComm{};
    platform::ui::TextBox* commglobal{};

    platform::ui::Label* lblTexteComm{};
    platform::ui::TextBox* TexteComm{};
    platform::ui::ComboBox* ListTexteComm{};
    platform::ui::CommandButton* cmdCreerComm{};
    platform::ui::CommandButton* cmdImprimerDevis{};
    platform::ui::CommandButton* cmdisualiserDevis{};

    platform::ui::Frame* cadrecomm{};
    platform::ui::ControlArray<platform::ui::TextBox> MesDevPc;
    platform::ui::ControlArray<platform::ui::TextBox> mesdevmont;
    platform::ui::ControlArray<platform::ui::CheckBox> BaseRembMut;
    platform::ui::TextBox* RembMutMont{};
    platform::ui::TextBox* TotRemb{};
    platform::ui::TextBox* ChargePatMont{};
    platform::ui::CommandButton* Picture1{};
    platform::ui::Label* lblSS{};
    platform::ui::Label* lblPcSS{};
    platform::ui::Label* lblResteSS{};
    platform::ui::Label* lblMut{};
    platform::ui::Label* lblPcMut{};
    platform::ui::Label* lblTotRemb{};
    platform::ui::Label* lblCharge{};

    // The header row as the boxes were filled from it: what the print's write checks.
    std::optional<common::LigneSuivie> enteteLu;

    // Opens the quote numbered `numero` ("#00") of the current patient, modally.
    static void OuvreDevis(const QString& numero);

    // Sets the captions of the line form's 33 tooth buttons.
    void ChListeDentsDev();
    // Refresh: lines, totals, NumDevMax, Check1, stock comments; with `entete`, also the model
    // option, the comment emptied and the stored header put back, and the rate 70.
    void Rafraichit(bool entete = false);
    // The line form corrects the totals by the line it writes.
    void CorrigeTotaux(double honoraire, double basess, double reste);

    void cmdAjouter_Click();
    void cmdInserer_Click();
    void cmdModifier_Click();
    void cmdSousTotal_Click();
    void CmdSupprimer_Click();
    void cmdSupprimerTout_Click();
    void Picture1_Click();
    void BaseRembMut_Click(int index);
    void ListTexteComm_Click();
    void cmdCreerComm_Click();
    void cmdImprimerDevis_Click();
    void cmdisualiserDevis_Click();

    // The current patient's number, for the reads (0 with none).
    long long numPatient() const;
    // The same for a write on his quote (refused as DbError with none; his row is read in the write).
    common::NumeroPatient patient() const;
    long long numDevis() const;
    // The line of the selected row as the last refresh read it; nothing for the empty row.
    std::optional<LigneDevis> ligneChoisie() const;
    // The quote as its print is made of: the controls' values, the header as read and the grid's rows.
    DemandeImpressionDevis DemandeImpression() const;

protected:
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    void ouvreLigne();
    bool premiereActivation_ = true;
    std::vector<LigneDevis> lignes_;  // the grid's lines, as read, in the grid's order
};

// A line changed, moved or deleted on another workstation since the grid showed it: nothing was
// written. The quote window is refreshed after every line action.
void AnnonceLigneDevisChangee();

}  // namespace quotes
