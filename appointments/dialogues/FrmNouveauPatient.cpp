/*
 * Collects a new patient's details and stores them after a check for namesakes. Leaving certain
 * fields tidies their text in place, so Valider later reads the boxes as the user sees them.
 * Valider requires both names, looks for patients with the same names, asks for confirmation if
 * the match is significant, then writes the record and closes.
 */
#include "appointments/dialogues/FrmNouveauPatient.h"

#include "appointments/NouveauPatient.h"
#include "common/donnees/ErreurBase.h"
#include "common/regles/IdentitePatient.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

FrmNouveauPatient::FrmNouveauPatient()
    : Form(QStringLiteral("FrmNouveauPatient"), QStringLiteral("Création d'un nouveau Patient"), 6000, 5400) {
    build({{Label1, "Label1", QStringLiteral("Titre :"), 240, 240, 1700, 255},
           {Titre, "Titre", QString(), 2040, 200, 1500, 315},
           {Label2, "Label2", QStringLiteral("Nom Patient :"), 240, 640, 1700, 255},
           {txtNomPatient, "txtNomPatient", QString(), 2040, 600, 3600, 315},
           {Label3, "Label3", QStringLiteral("Prénom Patient :"), 240, 1040, 1700, 255},
           {txtPrenomPatient, "txtPrenomPatient", QString(), 2040, 1000, 3600, 315},
           {Label4, "Label4", QStringLiteral("Adresse 1 :"), 240, 1440, 1700, 255},
           {txtAdresse1, "txtAdresse1", QString(), 2040, 1400, 3600, 315},
           {Label5, "Label5", QStringLiteral("Adresse 2 :"), 240, 1840, 1700, 255},
           {txtAdresse2, "txtAdresse2", QString(), 2040, 1800, 3600, 315},
           {Label6, "Label6", QStringLiteral("Code Postal :"), 240, 2240, 1700, 255},
           {txtCodePostal, "txtCodePostal", QString(), 2040, 2200, 900, 315},
           {Label7, "Label7", QStringLiteral("Ville :"), 240, 2640, 1700, 255},
           {txtVille, "txtVille", QString(), 2040, 2600, 3000, 315},
           {Label8, "Label8", QStringLiteral("Date naissance :"), 240, 3040, 1700, 255},
           {txtDateNaissance, "txtDateNaissance", QString(), 2040, 3000, 1400, 315},
           {Label9, "Label9", QStringLiteral("N° Secu :"), 240, 3440, 1700, 255},
           {txtNumSecu, "txtNumSecu", QString(), 2040, 3400, 2200, 315},
           {Label10, "Label10", QStringLiteral("N° Tel :"), 240, 3840, 1700, 255},
           {txtNumTel, "txtNumTel", QString(), 2040, 3800, 2200, 315},
           {cmdValiderActe, "cmdValiderActe", QStringLiteral("Valider"), 1440, 4440, 1335, 615},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 3120, 4440, 1335, 615}});
    // These limits act while typing; cmdValiderActe_Click passes the texts on without checking
    // their length again.
    txtNomPatient->setMaxLength(100);
    txtPrenomPatient->setMaxLength(100);
    txtAdresse1->setMaxLength(30);
    txtAdresse2->setMaxLength(30);
    txtCodePostal->setMaxLength(5);
    txtVille->setMaxLength(25);
    txtNumSecu->setMaxLength(15);
    txtNumTel->setMaxLength(14);
    txtDateNaissance->setPromptChar(QStringLiteral("_"));
    // The mask fixes the places of the digits and slashes but does not check that the date exists.
    txtDateNaissance->setMask(QStringLiteral("##/##/####"));
    cmdValiderActe->setToolTipText(QStringLiteral("Valider"));
    cmdAnnuler->setToolTipText(QStringLiteral("Annuler"));
    cmdAnnuler->setCancel(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(txtNomPatient, &Control::lostFocus, this, [this] { txtNomPatient_LostFocus(); });
    connect(txtPrenomPatient, &Control::lostFocus, this, [this] { txtPrenomPatient_LostFocus(); });
    connect(txtNumSecu, &Control::lostFocus, this, [this] { txtNumSecu_LostFocus(); });
    connect(cmdValiderActe, &Control::click, this,
            [this] { common::ExecuteSansArret([this] { cmdValiderActe_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, [this] { cmdAnnuler_Click(); });
}

// The list is emptied first, so loading the form again does not repeat the titles. The reading
// runs inside ExecuteSansArret, as the Valider handler does.
void FrmNouveauPatient::onLoad() {
    Titre->clear();
    common::ExecuteSansArret([this] {
        for (const QString& t : carnet::LitTitres()) Titre->addItem(t);
    });
}

// The text from NomPatientSaisi goes back into the box, so the namesake search and the stored
// record use the same form of the name.
void FrmNouveauPatient::txtNomPatient_LostFocus() {
    txtNomPatient->setText(common::NomPatientSaisi(txtNomPatient->text()));
}

void FrmNouveauPatient::txtPrenomPatient_LostFocus() {
    txtPrenomPatient->setText(carnet::PrenomSaisi(txtPrenomPatient->text()));
}

// The trimmed number is put back before its key is checked. A wrong key brings up a message only:
// the text stays, and cmdValiderActe_Click does not test the key again.
void FrmNouveauPatient::txtNumSecu_LostFocus() {
    const QString t = txtNumSecu->text().trimmed();
    txtNumSecu->setText(t);
    if (!common::CleSecuValide(t))
        services().msgBox(QStringLiteral("Le numéro de Sécurité Sociale n'est pas valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("ATTENTION"));
}

// An exception thrown before the last line skips unload, which leaves the dialog and its typed
// fields in place.
void FrmNouveauPatient::cmdValiderActe_Click() {
    // A name or first name of blanks only counts as missing: it would be stored empty.
    if (txtNomPatient->text().trimmed().isEmpty() || txtPrenomPatient->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir le Nom, le Prénom !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        // The focus goes to the name even when only the first name is missing.
        txtNomPatient->setFocus();
        return;
    }
    carnet::SaisieNouveauPatient s;
    s.Titre = Titre->text();
    s.Nom = txtNomPatient->text();
    s.Prenom = txtPrenomPatient->text();
    s.Adresse1 = txtAdresse1->text();
    s.Adresse2 = txtAdresse2->text();
    s.CodePostal = txtCodePostal->text();
    s.Ville = txtVille->text();
    // The date is passed on as the text of the mask field; this form does not convert it.
    s.DateNais = txtDateNaissance->text();
    s.NumeroSS = txtNumSecu->text();
    s.telephone = txtNumTel->text();
    // Lives until the method returns, so it covers both the search and the write.
    HourglassGuard sablier;
    // LitHomonymes searches by name and first name; NiveauHomonymie then weighs the birth date and
    // social-security number. Its result is text that completes the phrase "Un patient portant le
    // ...", and empty text means there is nothing to ask.
    const QString niveau = carnet::NiveauHomonymie(carnet::LitHomonymes(s.Nom, s.Prenom), s.DateNais, s.NumeroSS);
    // The question is evaluated only when niveau is not empty, thanks to the short circuit of ||.
    // Any answer other than vbYes means no creation.
    const bool creer =
        niveau.isEmpty() ||
        services().msgBox(QStringLiteral("Un patient portant le ") + niveau +
                              QStringLiteral(" existe déja!\nVoulez vous quand même créez un nouveau patient"),
                          vbYesNo, QStringLiteral("Message")) == vbYes;
    if (creer) carnet::EnregistreNouveauPatient(s, services().now().date());
    // Reached after a refusal as well: answering no to the namesake question closes the dialog and
    // drops what was typed.
    unload();
}

void FrmNouveauPatient::cmdAnnuler_Click() { unload(); }

}  // namespace appointments
