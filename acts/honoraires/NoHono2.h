#pragma once
// The fee-note window NoHono2: the current patient's act lines (the validated ones, or those of the
// period asked in DatNotHo) in three grids, care, prosthesis and orthodontics, rebuilt at every
// activation (marks lost, options and comment kept). A click on a line flips its care sheet's group
// yellow (the care grid: lines of that letter within two calendar years of the clicked one; the other
// grids: every line of that letter); a line without letter flips alone, and a grid's empty row takes no
// mark. "Imprimer" prints the marked lines (acts/honoraires/NotesHonoraires.h) and closes the window
// once the note went out; "Visualiser" shows them and leaves the window open with its marks.
#include "acts/honoraires/NotesHonoraires.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace acts {

class NoHono2 : public platform::ui::Form {
    Q_OBJECT
public:
    NoHono2();

    platform::ui::Label* Label1{};
    platform::ui::FlexGrid* ListSoins{};
    platform::ui::Label* Label2{};
    platform::ui::FlexGrid* ListProthese{};
    platform::ui::Label* Label3{};
    platform::ui::FlexGrid* ListODF{};
    platform::ui::CheckBox* DetailNotHon{};
    platform::ui::Label* Label5{};
    platform::ui::CheckBox* chkFacture{};
    platform::ui::Label* Label6{};
    platform::ui::Label* soldehono{};
    platform::ui::Label* Label4{};
    platform::ui::TextBox* CommHono{};
    platform::ui::CommandButton* BTN_VISU{};
    platform::ui::CommandButton* btn_imp{};
    platform::ui::CommandButton* btn_sort{};
    platform::ui::CommandButton* cmdisualiserDevis{};
    platform::ui::CommandButton* cmdImprimer{};
    platform::ui::CommandButton* cmdRetourHisto{};

    // Opens the window modally on the validated acts (no period) or the period's acts, captioned for
    // the patient; returns when it is closed.
    static void Ouvre(const std::optional<PeriodeHonoraires>& periode, const QString& libellePatient);

    // The grids' content (rows 1 on) and marks.
    void RemplitGrilles();
    void MarqueLigne(platform::ui::FlexGrid* grille);
    static bool EstMarquee(const platform::ui::FlexGrid& grille, int ligne);
    NoteHonoraires NoteMarquee() const;

    void cmdImprimer_Click();
    void cmdisualiserDevis_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    std::optional<PeriodeHonoraires> periode_;
};

}  // namespace acts
