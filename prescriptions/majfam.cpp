#include "prescriptions/majfam.h"

#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "platform/ui/Services.h"
#include "prescriptions/FichierMedicaments.h"

using namespace platform::ui;

namespace prescriptions {

using common::AffichageGris;
using common::CheminProgramme;

namespace {

const QString kEnreg = QStringLiteral("Enreg.");
const QString kModif = QStringLiteral("Modif.");
const QString kConsigneAjout = QStringLiteral("Saisir la nouvelle Famille, puis cliquer sur 'GO'");
const QString kConsigneModif = QStringLiteral("Modifier le nom de la Famille de médicaments, puis cliquer sur 'GO'");

}  // namespace

majfam::majfam()
    : Form(QStringLiteral("majfam"), QStringLiteral("Mise à jour des Familles de Médicaments"), 6240, 6000) {
    build({{ListeFamilles, "ListeFamilles", QString(), 240, 240, 3720, 4080},
           {lblNomF, "lblNomF", QStringLiteral("Saisir la nouvelle Famille, puis cliquer sur \"GO\""), 240, 4440, 5640,
            285},
           {txtNomFamille, "txtNomFamille", QString(), 240, 4800, 3720, 315},
           {txtAncienNomFamille, "txtAncienNomFamille", QString(), 0, 0, 100, 100},
           {cmdOKMedic, "cmdOKMedic", kEnreg, 0, 0, 100, 100},
           {btn_go, "btn_go", QStringLiteral("GO"), 4200, 4740, 1320, 480},
           {btn_stop, "btn_stop", QStringLiteral("Sortie"), 4200, 240, 1320, 480}});
    setBackColor(0x00C0C000);
    lblNomF->setBackStyle(0);
    txtAncienNomFamille->setVisible(false);
    cmdOKMedic->setVisible(false);
    for (Label* b : {btn_go, btn_stop}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    ListeFamilles->setFixedCols(0);
    ListeFamilles->setFixedRows(1);
    ListeFamilles->setSelectionMode(1);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ListeFamilles, &Control::dblClick, this, &majfam::ListeFamilles_DblClick);
    connect(btn_go, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_go_Click(); }); });
    connect(btn_stop, &Control::click, this, &majfam::btn_stop_Click);
}

void majfam::onLoad() { setPicture(CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_1.jpg")); }

void majfam::onActivate() {
    if (AffichageGris) setBackColor(0xC0C0C0);
    common::ExecuteSansArret([this] { rafraichitListe(); });
}

void majfam::rafraichitListe() {
    const std::vector<FamilleMedicament> familles = LitFamillesMedicament();
    ListeFamilles->setRedraw(false);
    ListeFamilles->setRows(2);
    ListeFamilles->clear();
    ListeFamilles->setFormatString(QStringLiteral("<Nom Famille"));
    ListeFamilles->setColWidth(0, 3500);
    if (!familles.empty()) {
        ListeFamilles->setRows(int(familles.size()) + 1);
        for (std::size_t i = 0; i < familles.size(); ++i) ListeFamilles->setTextMatrix(int(i) + 1, 0, familles[i].nom);
    }
    ListeFamilles->setRow(1);
    ListeFamilles->setRedraw(true);
}

void majfam::modeAjout() {
    txtNomFamille->setText(QString());
    txtAncienNomFamille->setText(QString());
    cmdOKMedic->setCaption(kEnreg);
    lblNomF->setCaption(kConsigneAjout);
}

void majfam::ListeFamilles_DblClick() {
    const int r = ListeFamilles->row();
    const QString nom = r >= 1 && r < ListeFamilles->rows() ? ListeFamilles->textMatrix(r, 0) : QString();
    txtAncienNomFamille->setText(nom);
    txtNomFamille->setText(nom);
    cmdOKMedic->setCaption(kModif);
    lblNomF->setCaption(kConsigneModif);
    txtNomFamille->setFocus();
}

void majfam::btn_go_Click() {
    const bool ajout = cmdOKMedic->caption() == kEnreg;
    const EcritureFamille r = ajout ? AjouteFamilleMedicament(txtNomFamille->text())
                                    : RenommeFamilleMedicament(txtAncienNomFamille->text(), txtNomFamille->text());
    switch (r) {
        case EcritureFamille::NomVide:
            services().msgBox(QStringLiteral("Vous devez saisir un nom de famille !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action impossible"));
            txtNomFamille->setFocus();
            return;
        case EcritureFamille::NomExistant:
            services().msgBox(QStringLiteral("Cette famille existe déjà !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action impossible"));
            txtNomFamille->setFocus();
            return;
        case EcritureFamille::Introuvable:
        case EcritureFamille::Enregistree: break;
    }
    rafraichitListe();
    modeAjout();
}

void majfam::btn_stop_Click() { unload(); }

}  // namespace prescriptions
