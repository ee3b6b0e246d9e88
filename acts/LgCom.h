#pragma once
// The comment line window LgCom ("Ligne de commentaire"): adds a comment to the current patient's
// history, cut at blanks into lines of at most 40 characters, or changes a recorded comment (one
// line, at most 39 characters typed). Validation writes the comment and history rows as one unit
// (acts/Commentaires.h), which the main window's history then shows (the write announces it) and
// unloads the window; a refusal or a failure writes nothing and leaves the window open.
#include "acts/Commentaires.h"
#include "platform/ui/Form.h"

namespace acts {

class LgCom : public platform::ui::Form {
    Q_OBJECT
public:
    LgCom();

    platform::ui::Label* lblDate{};
    platform::ui::MaskEdit* LcDateCom{};
    platform::ui::Label* lblDent{};
    platform::ui::TextBox* txtNumDent{};
    platform::ui::Label* lblCp{};
    platform::ui::TextBox* LcCp{};
    platform::ui::Label* lblCommentaire{};
    platform::ui::TextBox* txtCommentaire{};
    platform::ui::TextBox* txtNumLigne{};
    platform::ui::CommandButton* BTN_ok{};
    platform::ui::CommandButton* btn_annul{};
    platform::ui::CommandButton* cmdValiderActe{};
    platform::ui::CommandButton* cmdEnregRetHisto{};

    // The openers of the main window.
    static void OuvreNouveauCommentaire();
    // False when the line is the comment of a new quote ("Création DEVIS"): its window opens instead.
    static bool OuvreCommentaireModifie(long long numCommentaire);

    void cmdValiderActe_Click();
    void cmdEnregRetHisto_Click();
    bool LcDateCom_LostFocus();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // Shows a recorded comment, and keeps what was read for the save's check.
    void afficheCommentaire(const CommentaireAModifier& c);
    std::optional<common::LigneLue> lue_;
};

}  // namespace acts
