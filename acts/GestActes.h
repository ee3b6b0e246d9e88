#pragma once
// The act catalogue window (caption "Actes"): the current practitioner's catalogue in a grid, with a
// code-prefix search and a family view. Its mode `vari` says what it is opened for: "1" management
// from the main window (add, change, delete the codes), "0" picker of the act line, "2" picker of
// the quote line, "3" picker of the chart's act window. In a picker mode a double click (or OK)
// hands the code to the window that opened it and closes; the management buttons do nothing there.
//
// The prefix typed goes to the database as a bound value whose every character matches itself.
// A failing read or write is told (AfficheErreurBase) and the window stays as it was.
#include "acts/ActesSoins.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace acts {

// The window that opens the catalogue as a picker.
class CibleCatalogue {
public:
    virtual ~CibleCatalogue() = default;
    // Modes "0" and "3": the code goes into the window's code box (its look-up runs).
    virtual void recoitCode(const QString& code) { (void)code; }
    // After the catalogue has closed on a choice: the field that takes the focus.
    virtual void focusApresChoix() {}
};

// The bookmarks the act listing writes through in its template.
QStringList SignetsListeActes();

class GestActes : public platform::ui::Form {
public:
    GestActes();

    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* ChoixActe{};
    platform::ui::TextBox* ChoixActe1{};
    platform::ui::TextBox* grillesel{};
    platform::ui::TextBox* vari{};
    platform::ui::FlexGrid* gridActes{};
    platform::ui::Label* btn_ajout{};
    platform::ui::Label* btn_supp{};
    platform::ui::Label* btn_modif{};
    platform::ui::Label* btn_imprim{};
    platform::ui::Label* btn_famille{};
    platform::ui::Label* btn_annuler{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_planbouche{};

    // Sets the mode, then shows the window modally. `cible` is the opener of a picker mode. The code
    // chosen in a picker mode, or nothing (the management mode, a cancel, the window closed).
    std::optional<QString> ouvre(const QString& mode, CibleCatalogue* cible = nullptr);

    // Fills the grid again: the prefix view when the search box holds text, else the whole catalogue.
    void Recharge();
    // Shows these rows in the grid (the family view); kept as read, for the deletion.
    void AfficheLignes(std::vector<LigneCatalogue> lignes);
    // The code of the selected row; empty when no catalogue row is selected.
    QString codeSelectionne() const;

    void ChoixActe_Change();
    void gridActes_Click();
    void gridActes_DblClick();
    void AjoutDanEcritSoins();
    void ModifDanEcritSoins();
    void SupprimeActe();
    // The listing of the grid's codes from the template Fichiers\\ListeActe.doc (one row per code, the
    // table ending with the last; the practitioner at "PRAT"), printed and kept as
    // Word\\Listing<date><time>.doc; false (the user told) when it could not be made. A template that lost
    // one of SignetsListeActes is refused before anything is written.
    bool ImprimeListeActes();
    void ChoisitActe();
    void btn_famille_Click();
    void btn_annuler_Click();
    void btn_planbouche_Click();

protected:
    void onLoad() override;

private:
    // The grid's rows as read, in its order.
    std::vector<LigneCatalogue> lignes_;
    void choisit();
    CibleCatalogue* cible_ = nullptr;
    // Where the code chosen goes while ouvre waits for the window.
    std::optional<QString>* choix_ = nullptr;
};

// The main window's menu "&Actes": the current practitioner's catalogue, for management.
void OuvreCatalogueActes();

}  // namespace acts
