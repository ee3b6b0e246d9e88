#pragma once
// The quote line form ldevis ("Ligne Devis"): one line of the quote shown by Fdevis, opened modally
// by its "Ajouter" (a line at the end), "Insérer" (before the selected line, ModeLigneDevis 1) and
// "Modifier" (the selected line, LigneDevisEnModification). OK writes the line (quotes/Devis.h) and
// closes; "Autre Acte" writes a line at the end and keeps the form open for the next; "Sous Total"
// adds a sub-total at the end; "Annuler" writes nothing. The line changed, or the line before which
// one is inserted, is given by the quote window as it read it (ligneLue): when another workstation
// changed, moved or deleted it meanwhile, OK writes nothing and says so.
//
// The act look-ups (code box left, "Fichier Acte", the code list, the quick-code buttons) go through
// the act entry's services (common/passerelles/ServicesDevis.h). The refund base is the coefficient
// times the key letter's tariff; a key letter whose tariff the practice has not set leaves the base
// empty, with a message saying where to set it (common/regles/LettresCles.h), after a look-up and on leaving
// the coefficient.
#include "common/textes/ChampsSaisie.h"
#include "platform/ui/Form.h"
#include "quotes/Devis.h"

#include <optional>

namespace quotes {

class ldevis : public platform::ui::Form {
    Q_OBJECT
public:
    ldevis();

    platform::ui::Label* lblCode{};
    platform::ui::TextBox* dcode{};
    platform::ui::PictureBox* list{};
    platform::ui::Label* lblLibelle{};
    platform::ui::TextBox* dlibelle{};
    platform::ui::Label* lblCotation{};
    platform::ui::Label* dcotation{};
    platform::ui::TextBox* dcotationpr{};
    platform::ui::Label* lblQf{};
    platform::ui::TextBox* dqfacture{};
    platform::ui::Label* lblQr{};
    platform::ui::TextBox* dqremboursee{};
    platform::ui::Label* lblMontant{};
    platform::ui::TextBox* dmontant{};
    platform::ui::Label* lblBase{};
    platform::ui::TextBox* mrembourse{};
    platform::ui::Label* EDentsDev{};
    platform::ui::TextBox* ladentdev{};
    platform::ui::Label* DtDebFindev{};
    platform::ui::Label* De{};
    platform::ui::TextBox* DentDebutdev{};
    platform::ui::Label* A{};
    platform::ui::TextBox* DentFindev{};
    platform::ui::Label* DtListedev{};
    platform::ui::TextBox* ListeDentsdev{};
    platform::ui::ControlArray<platform::ui::CommandButton> ListeDts;
    platform::ui::ControlArray<platform::ui::CommandButton> SSRibbon1;
    platform::ui::CommandButton* cmdFichierActes{};
    platform::ui::CommandButton* cmdSousTotal{};
    platform::ui::CommandButton* cmdAutreActe{};
    platform::ui::CommandButton* cmdOK{};
    platform::ui::CommandButton* cmdAnnuler{};
    platform::ui::TextBox* txtNumLigneDev{};
    platform::ui::CheckBox* AutreT{};

    bool CibleDentDebut = false, CibleDentFin = false, CibleListeDents = false;

    common::ChampsLigneDevis champs() const;
    // "Modifier": the line changed; "Insérer": the line before which the new one goes.
    std::optional<LigneDevis> ligneLue;

    void cmdOK_Click();
    void cmdAnnuler_Click();
    void cmdAutreActe_Click();
    void cmdSousTotal_Click();
    void cmdFichierActes_Click();
    void list_Click();
    void SSRibbon1_Click(int index);
    void dcode_LostFocus();
    void dcotationpr_LostFocus();
    void ListeDts_Click(int index);
    void PrepareSaisieDentsDevis();
    // Writes the line (at the end, before the selected line or in place); false when refused.
    bool EnregistreLigneDevis(const SaisieLigneDevis& s);
    bool InsereLigneDevis(const SaisieLigneDevis& s);
    // The line as OK and "Autre Acte" write it, its quantities and amounts read once here. Refuses,
    // telling it and putting the focus on the field, a quantity that is not one, an amount or a base
    // that is not one (empty counts 1 and 0).
    std::optional<SaisieLigneDevis> litSaisie();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void rechercheEtPrepare(const QString& code);
    // The key letter's tariff is not set: the base is left empty and the user told where to set it.
    void signaleBaseSansTarif(const QString& lettreCle);
    void virguleDecimale(platform::ui::TextBox* t);
};

}  // namespace quotes
