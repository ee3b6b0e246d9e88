#pragma once
// The claims history window frmHistoFSE ("Historique des FSE"), modal. It lists the claims of one
// practitioner, or of every practitioner ("Tous"), sent within the two dates, all of them or one
// group of states; a click marks or unmarks a row (yellow), the marked rows being the selection of
// the claims listing; a double click shows the current row's claim in frmDetailFSE; cmd_supprimer
// deletes the current row's claim while it is unsent; cmd_imprime prints the current row's claim's
// receipt and btnImprime the listing of the marked claims (claims/historique/RecuFSE.h, claims/historique/ListingFSE.h).
//
// Opened from the main window (OuvreHistoriqueFSE with no patient): the name box and its label are
// hidden and every patient's claims are listed. Opened from the patient record: the record's patient
// name is shown and only that patient's claims are listed (txtNumPatient).
//
// Bad dates stop the fill with "Date de Début non valide !", "Date de Fin non valide !" or "Date de
// Début inférieure à Date de Fin !" (title "Erreur"), the focus on the box, the rows kept. A database
// failure is told ("La liste des FSE n'a pas pu être lue.") and leaves the list empty.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QStringList>

namespace claims {

class frmHistoFSE : public platform::ui::Form {
    Q_OBJECT
public:
    frmHistoFSE();

    platform::ui::Label *lblCriteres{}, *Label4{}, *Label5{}, *Touteslabel{}, *Label1{}, *Label2{}, *Label3{},
        *lbldebut{}, *lbldatefin{}, *lblNomPatient{};
    platform::ui::ComboBox* cmbChoixPrat{};
    platform::ui::OptionButton *Toute{}, *Securise{}, *Retour{}, *Payees{};
    platform::ui::MaskEdit *txtdatedebut{}, *txtdatefin{};
    platform::ui::CommandButton *cmdOK{}, *cmd_imprime{}, *cmd_supprimer{}, *cmd_sortie{}, *btnImprime{};
    platform::ui::FlexGrid* GrilleHistoFSE{};
    platform::ui::TextBox *txtNomPatient{}, *txtNumPatient{}, *txtCodePrat{};

    // Fills the list from histo for these practitioner codes, the dates and the option on screen.
    void RemplitGrilleHistoFSE(const QStringList& codes);
    // The codes of the practitioner box: its text alone, or every entry of the box for "Tous".
    QStringList CodesRecherches() const;
    void Rechercher();
    void GrilleHistoFSE_Click();
    void GrilleHistoFSE_DblClick();
    void cmd_supprimer_Click();

    // The rows marked yellow (the listing's selection), in grid order.
    QList<int> LignesSurlignees() const;

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;
};

// Opens the window modally from the main window: every patient's claims, no name shown.
void OuvreHistoriqueFSE();
// Opens it from the patient record: the record's patient number (its claims alone; a record without
// patient lists every patient's) and the name shown.
void OuvreHistoriqueFSEPatient(const QString& numPatient, const QString& nomPatient);

}  // namespace claims
