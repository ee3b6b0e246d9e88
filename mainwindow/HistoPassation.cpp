// The main window's side of the exchange with the appointment book (the hand-over rows written at
// each change of patient and before the book starts, the patient the book hands back) and the two
// timers: Timer1 (1 s) the clock and the blinking, Timer2 (4 s) the hand-back.
#include "common/regles/Historique.h"
#include "mainwindow/HistoBase.h"
#include "mainwindow/HistoDisplay.h"
#include "mainwindow/Passation.h"
#include "mainwindow/Sauvegarde.h"

#include "common/donnees/Erreurs.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Globals.h"
#include "platform/core/Variant.h"
#include "platform/fs/Presence.h"
#include "platform/ui/Services.h"
#include "common/programme/FenetrePrincipale.h"

#include <QPointer>

using namespace platform::ui;

namespace mainwindow {

using common::EtatChemins;
using common::EtatFenetre;
using common::RemplitAffichageHisto;
using common::VarianteIndicateurs;

namespace {

// Runs one step of a handler whose steps go on when one fails; the failure goes to the trace file.
template <class F>
void etape(const char* procedure, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        TraceEchec(QString::fromUtf8(procedure), e);
    }
}

// The appointment book of this workstation: the one already running comes forward and takes the
// patient from the hand-over rows just written; only when none runs is one started.
void OuvreCarnetRDV() {
    if (platform::fs::callForward(EtatChemins.CheminDonnees, QStringLiteral("Tolvario"))) return;
    LanceProgrammePoste(QStringLiteral("Tolvario.exe"));
}

// The session's patient (nobody when there is none) and practitioner into the appointment book's
// hand-over rows.
void ecritPassation() {
    const common::Session& s = common::session();
    EcritPassationCarnetRDV(s.patient.lu, s.codePraticien, LePatientSansPatient::Aucun);
}

constexpr ColorNumber kVoyantOrange = 33023;  // &H80FF
constexpr ColorNumber kVoyantRouge = 192;     // &HC0

}  // namespace

// The hand-over rows follow every change of patient; a file that cannot be written must not stop
// the change itself: the failure is traced, and the appointment button reports it.
void HistoBase::RecupPatientCarnetRDV() {
    etape("RecupPatientCarnetRDV", [this] {
        ecritPassation();
    });
}

void HistoBase::LanceCarnetRDV() {
    // The current patient goes to the book as TabPat holds him now; one deleted on another workstation
    // is refused as the buttons refuse him, and the book is not opened. With no patient the book opens
    // on nobody.
    std::optional<common::PatientLu> patient;
    if (common::session().patient.present()) {
        patient = common::PatientOuvertLuOuMessage();
        if (!patient) return;
    }
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
    try {
        EcritPassationCarnetRDV(patient, common::session().codePraticien, LePatientSansPatient::Aucun);
    } catch (const platform::db::DbError& e) {
        // The book would offer the patient handed over before this one.
        const int reponse = services().msgBox(
            QStringLiteral("Le patient en cours n'a pas pu être transmis au carnet de rendez-vous :\n%1\n\n"
                           "Le carnet proposera le patient transmis précédemment. Voulez-vous l'ouvrir quand même ?")
                .arg(e.description()),
            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Attention"));
        if (reponse != vbYes) return;
    }
    OuvreCarnetRDV();
}

void HistoBase::RendPatientEnCours(common::NumeroPatient numero, VarianteIndicateurs variante) {
    std::optional<common::PatientLu> patient = common::LitPatientLu(numero);
    if (!patient) throw common::Erreurs::PatientSupprime(numero);
    PosePatientEnCours(std::move(patient));  // header and hand-over rows
    RefaitLibellePatient();
    RetientPatientCabinet(numero);
    MajIndicateursMedicaux(variante);
    EtatFenetre.TotauxCategories.fill(platform::Currency());
    for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
        if (l) l->setCaption(QString());
    if (EtatFenetre.HistoComplet) {
        EtatFenetre.HistoComplet = false;
        menuHistoComplet->setCaption(QStringLiteral("&Histo Complet"));
    }
    RemplitAffichageHisto();
    AfficheHisto();
}

void HistoBase::OubliePatientEnCours() {
    // No patient: the header, the balance and the history show nobody, and the next start opens on
    // nobody (0 is remembered: no patient has that number).
    PosePatientEnCours(std::nullopt);
    RetientPatientCabinet(std::nullopt);
    MajIndicateursMedicaux(VarianteIndicateurs::FichePatient);
    EtatFenetre.TotauxCategories.fill(platform::Currency());
    RemplitAffichageHisto();
    AfficheHisto();
    common::sessionModifiable().chiffres = common::ChiffresPatient{};
    for (TextBox* t : {txtSolde, txtTotActes, txtTotReglements})
        if (t) t->setText(QString());
    for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
        if (l) l->setCaption(QString());
    RefaitLibellePatient();
}

void HistoBase::LanceCarnetRDVPour(std::optional<common::NumeroPatient> numero) {
    // A record not stored yet leaves the patient handed over before. One whose patient another
    // workstation deleted is refused as the appointment button refuses him, the book not started (and,
    // were he the current patient, the hand-over then names nobody).
    std::optional<common::PatientLu> patient;
    if (numero) {
        patient = common::LitPatientLu(*numero);
        if (!patient) {
            common::SignalePatientDisparu(*numero);
            return;
        }
    }
    EcritPassationCarnetRDV(patient, common::session().codePraticien, LePatientSansPatient::Garde);
    OuvreCarnetRDV();
}

void HistoBase::Timer1Timer() {
    Heuredujour->setCaption(services().now().time().toString(QStringLiteral("HH:mm:ss")));
    for (int i = 0; i <= 1; ++i)
        if (Label* l = HistoCiAm(i)) l->setVisible(!l->visible());
    if (!estEcran800() && akLED2) akLED2->Color(akLED2->Color() == kVoyantOrange ? kVoyantRouge : kVoyantOrange);
}

void HistoBase::Timer2Timer() {
    // Until the start has shown the window (password asked, patient loaded) nothing is taken back.
    if (!isVisible()) return;
    // Nor while a question is on screen: the answer belongs to the patient it was asked about; nor while
    // the user waits for a command's work (a print): the command goes on for the patient it began with.
    // The hand-back is taken at the first tick after the box is closed or the wait is over.
    if (services().openBoxes() > 0 || services().openWaits() > 0) return;
    const PatientRendu lu = LitPatientRendu();
    if (lu.texte.trimmed().isEmpty()) return;
    // A text that is no patient number is taken like a number that no patient has.
    const std::optional<common::NumeroPatient>& rendu = lu.numero;
    if (rendu && rendu->valeur() == 0) return;
    // The patient already in hand: the number stays for the tick after another patient is taken.
    if (rendu && rendu == common::session().patient.numero()) return;

    // A lookup that fails counts as a patient not found.
    std::optional<common::PatientLu> patient;
    if (rendu) etape("Timer2_Timer", [&] { patient = common::LitPatientLu(*rendu); });
    if (patient) {
        const common::NumeroPatient cptid = patient->numero();
        etape("Timer2_Timer", [&] { PosePatientEnCours(std::move(patient)); });  // header and hand-over rows
        etape("Timer2_Timer", [&] { RefaitLibellePatient(); });
        etape("Timer2_Timer", [&] { RetientPatientCabinet(cptid); });
        etape("Timer2_Timer", [&] { MajIndicateursMedicaux(VarianteIndicateurs::SansContreIndications); });
        etape("Timer2_Timer", [&] {
            EtatFenetre.TotauxCategories.fill(platform::Currency());
            for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
                if (l) l->setCaption(QString());
        });
        etape("Timer2_Timer", [&] {
            RemplitAffichageHisto();
            AfficheHisto();
        });
    }
    RemetPatientRenduAZero(lu.texte);

    // The windows opened over the main window close (the most recent first), each as its own
    // unload runs it; one that refuses to close stays.
    const QList<Form*> ouvertes = forms().forms();
    for (auto it = ouvertes.crbegin(); it != ouvertes.crend(); ++it) {
        QPointer<Form> f(*it);
        if (!f || f == this || !f->isLoaded()) continue;
        etape("Timer2_Timer", [&] { forms().unload(f, vbFormCode); });
    }
    setWindowState(2);
}

}  // namespace mainwindow
