// The main window's side of the exchange with the appointment book (the hand-over rows written at
// each change of patient and before the book starts, the patient the book hands back) and the two
// timers: Timer1 (1 s) the clock and the blinking, Timer2 (4 s) the hand-back.
#include "common/Historique.h"
#include "mainwindow/HistoBase.h"
#include "mainwindow/HistoDisplay.h"
#include "mainwindow/Passation.h"
#include "mainwindow/Sauvegarde.h"

#include "common/Erreurs.h"
#include "common/Globals.h"
#include "platform/core/Variant.h"
#include "platform/fs/Presence.h"
#include "platform/ui/Services.h"

#include <QPointer>

using namespace platform::ui;

namespace mainwindow {

using common::CheminDonnees;
using common::HistoComplet;
using common::RemplitAffichageHisto;
using common::TotauxCategories;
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
    if (platform::fs::callForward(CheminDonnees, QStringLiteral("Tolvario"))) return;
    LanceProgrammePoste(QStringLiteral("Tolvario.exe"));
}

// The session's patient and practitioner into the appointment book's hand-over rows.
void ecritPassation() {
    const common::Session& s = common::session();
    EcritPassationCarnetRDV(s.patient.nom, s.patient.prenom, s.patient.numeroTexte(), s.codePraticien);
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
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
    try {
        ecritPassation();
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

void HistoBase::RendPatientEnCours(const QString& numero, const QString& nom, const QString& prenom,
                                   VarianteIndicateurs variante) {
    const auto cptid = platform::Variant(numero).tryLong();
    if (!cptid)
        throw platform::db::DbError(
            13,
            QStringLiteral("Incompatibilité de type : le numéro de patient « %1 » n'est pas un nombre.").arg(numero),
            QStringLiteral("Molvex"));
    NumPatientEnCours->setText(QString::number(*cptid));  // header and hand-over rows
    common::sessionModifiable().patient.nom = nom;
    common::sessionModifiable().patient.prenom = prenom;
    MiroirPatient();
    RefaitLibellePatient();
    RetientPatientCabinet(*cptid);
    MajIndicateursMedicaux(variante);
    TotauxCategories.fill(platform::Currency());
    for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
        if (l) l->setCaption(QString());
    if (HistoComplet) {
        HistoComplet = false;
        menuHistoComplet->setCaption(QStringLiteral("&Histo Complet"));
    }
    RemplitAffichageHisto();
    AfficheHisto();
}

void HistoBase::OubliePatientEnCours() {
    // The number 0 selects no patient: the header, the balance and the history show nobody.
    NumPatientEnCours->setText(QStringLiteral("0"));
    RetientPatientCabinet(0);
    MajIndicateursMedicaux(VarianteIndicateurs::FichePatient);
    TotauxCategories.fill(platform::Currency());
    RemplitAffichageHisto();
    AfficheHisto();
    common::Session& s = common::sessionModifiable();
    s.patient = common::PatientCourant{};
    s.patient.numero = 0;
    s.chiffres = common::ChiffresPatient{};
    MiroirPatient();
    for (TextBox* t : {txtSolde, txtTotActes, txtTotReglements})
        if (t) t->setText(QString());
    for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
        if (l) l->setCaption(QString());
    RefaitLibellePatient();
}

void HistoBase::LanceCarnetRDVPour(const QString& nom, const QString& prenom, const QString& numPatient) {
    EcritPassationCarnetRDV(nom, prenom, numPatient, common::session().codePraticien);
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
    // Nor while a question is on screen: the answer belongs to the patient it was asked about. The
    // hand-back is taken at the first tick after the box is closed.
    if (services().openBoxes() > 0) return;
    const QString numero = LitPatientRendu();
    if (numero.isEmpty() || platform::Variant(numero).tryLong().value_or(-1) == 0) return;
    // The patient already in hand: the number stays for the tick after another patient is taken.
    if (platform::Variant(numero).tryLong() == common::session().patient.numero) return;

    std::optional<long long> cptid = ChercheCptid(numero);
    if (cptid) {
        const QString texte = QString::number(*cptid);
        etape("Timer2_Timer", [&] { NumPatientEnCours->setText(texte); });  // header and hand-over rows
        etape("Timer2_Timer", [&] { RefaitLibellePatient(); });
        etape("Timer2_Timer", [&] { RetientPatientCabinet(*cptid); });
        etape("Timer2_Timer", [&] { MajIndicateursMedicaux(VarianteIndicateurs::SansContreIndications); });
        etape("Timer2_Timer", [&] {
            TotauxCategories.fill(platform::Currency());
            for (Label* l : {Tsoins, Tprotheses, Tautres, Todf})
                if (l) l->setCaption(QString());
        });
        etape("Timer2_Timer", [&] {
            RemplitAffichageHisto();
            AfficheHisto();
        });
    }
    RemetPatientRenduAZero(numero);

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
