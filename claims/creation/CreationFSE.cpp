/*
 * Creates an electronic claim (FSE) from a patient's unvalidated acts. The button handler finds
 * the card's beneficiary, Créer_FSE supplies the patient and practitioner, and CreeFSE runs the
 * rest: LitDonneesFSE reads the bases and files, ConstruitRequeteFSE turns those values into the
 * request, and the claims service answers. After acceptance the acts are validated and the claim
 * recorded in one unit of work; a failure there asks the service to delete the claim. Acts are
 * therefore refused for their contents before anything is sent, and the bases are written only
 * after the service has accepted.
 */
#include "claims/creation/CreationFSE.h"

#include "claims/creation/EnregistrementFSE.h"
#include "claims/socle/ActesLaisses.h"
#include "claims/socle/MontantsFeuille.h"
#include "claims/socle/TeletransPraticien.h"
#include "claims/socle/ValidationActes.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/textes/Dates.h"
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/LettresCles.h"
#include "common/passerelles/LectureCartes.h"
#include "common/textes/Texte.h"
#include "common/programme/clsLogger.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <QSaveFile>
#include <map>
#include <set>

namespace claims {

using common::OuFichePraticien;
using common::OuReglagesTeletrans;
using common::ReglageTeletrans;

using common::EtatChemins;
using common::EtatPraticien;
using common::FenetrePrincipale;

namespace Bases = common::Bases;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::UnitOfWork;
using platform::ui::services;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kProcedure = QStringLiteral("Créer_FSE");

// The comparison is exact and case-sensitive, so the key letter must already be in upper case.
bool dans(const QString& s, std::initializer_list<const char*> liste) {
    for (const char* e : liste)
        if (s == QLatin1String(e)) return true;
    return false;
}

// A value of an act as stored, without its blanks.
QString texteActe(const Variant& v) { return common::trimSpaces(common::TexteValeur(v)); }

// An act with an excess code: its care code begins with "FD", in any case.
bool estCodeDepassement(const ActeFSE& a) { return a.codeSoin.left(2).toUpper() == QLatin1String("FD"); }

// The journal is shared with the rest of the program, so the procedure name is set again before
// each line.
void trace(int niveau, const QString& message, std::initializer_list<Variant> valeurs = {}) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(kProcedure);
    common::EtatDuCommun.JournalAppli->IUPrint(static_cast<std::uint8_t>(niveau), message, valeurs);
}

void message(const QString& texte) { services().msgBox(texte); }

// ---- The request ----

void poseTexte(XmlDocument& requete, const QString& noeud, const QString& valeur) {
    // A node absent from the template stops the creation; otherwise the request would leave
    // without its value.
    if (!requete.setTextOf(QStringLiteral("//") + noeud, valeur))
        throw ErreurCreationFSE(
            QStringLiteral("Impossible de créer la FSE : le modèle « creer_FSE.xml » ne contient pas le nœud %1.")
                .arg(noeud));
}

// The "//" prefix finds the node at any depth. The last argument only names the document in the
// error message.
XmlNode noeudRequis(const XmlDocument& doc, const QString& noeud, const QString& document) {
    XmlNode n = doc.selectSingleNode(QStringLiteral("//") + noeud);
    if (n.isNull())
        throw ErreurCreationFSE(
            QStringLiteral("Impossible de créer la FSE : le nœud %1 manque dans %2.").arg(noeud, document));
    return n;
}

// An empty path, which is what fichierXml gives for a name it cannot place, is reported like a
// file that does not load.
XmlDocument chargeDocument(const QString& chemin, const QString& quoi) {
    XmlDocument d;
    if (chemin.isEmpty() || !d.load(chemin))
        throw ErreurCreationFSE(
            QStringLiteral("Impossible de créer la FSE : %1 (« %2 ») est introuvable ou illisible.").arg(quoi, chemin));
    return d;
}

// The empty result means the name gives no usable path in the folder; callers must test for it
// before opening anything.
QString fichierXml(const QString& dossier, const QString& nom) {
    QString chemin;
    if (!platform::fs::childPath(dossier, nom, &chemin)) return {};
    return chemin;
}

// Each field gets its element even when its text is empty. The numbers arrive as whole-number
// texts: Montant in cents and Coefficient in hundredths, so 45,00 is "4500" and a coefficient of
// 12,5 is "1250".
void ajoutePrestation(XmlNode stFse, const PrestationFSE& p) {
    XmlNode n = stFse.appendElement(QStringLiteral("StPrestation"));
    n.appendElement(QStringLiteral("SoumisEP"), p.soumisEP);
    n.appendElement(QStringLiteral("DateExecution"), p.dateExecution);
    n.appendElement(QStringLiteral("LieuExecution"), p.lieuExecution);
    n.appendElement(QStringLiteral("Code"), p.code);
    n.appendElement(QStringLiteral("Montant"), p.montant);
    n.appendElement(QStringLiteral("IdentAppareil"), p.identAppareil);
    n.appendElement(QStringLiteral("QualifDepense"), p.qualifDepense);
    n.appendElement(QStringLiteral("Coefficient"), p.coefficient);
    n.appendElement(QStringLiteral("Quantite"), p.quantite);
    n.appendElement(QStringLiteral("DentTraitee"), p.dentTraitee);
    n.appendElement(QStringLiteral("CodeJustifTM"), p.codeJustifTM);
}

// What the creation read before sending, kept for the recording and the withdrawal.
struct Praticien {
    // Sent as IdFac and IdNat when a claim has to be withdrawn.
    QString numFact, nossordre;
};

// ---- Withdrawal ----

// Asks the service to delete a claim it has just created; the service's refusal or the library's
// failure is given back as a text.
bool RetireFSE(const QString& numFse, const Praticien& p, QString* pourquoi) {
    // Two things can fail in turn: the exchange itself (a non-zero result), then the service's own
    // answer (a code other than "0"). The reason is written to pourquoi only when false is
    // returned, and the pointer must not be null.
    const platform::claims::ClaimsReply r = platform::claims::executeTemplate(QStringLiteral("supprimer_FSE.xml"),
                                                                              {{QStringLiteral("//IdNat"), p.nossordre},
                                                                               {QStringLiteral("//IdFac"), p.numFact},
                                                                               {QStringLiteral("//NumFse"), numFse}},
                                                                              10000);
    if (r.result != 0) {
        *pourquoi = r.error.isEmpty() ? QStringLiteral("le service n'a pas répondu (code %1)").arg(r.result) : r.error;
        return false;
    }
    if (r.code() != QLatin1String("0")) {
        *pourquoi = r.label().isEmpty() ? QStringLiteral("réponse illisible du service") : r.label();
        return false;
    }
    return true;
}

// What became of a claim the service created and this workstation could not record: withdrawn, or
// where to delete it.
QString retraitFSE(const QString& numFse, const Praticien& p) {
    // Calling this sends the deletion request as well as wording its outcome, so it must be called
    // once per failed claim.
    QString pourquoi;
    if (RetireFSE(numFse, p, &pourquoi))
        return QStringLiteral("Elle a été annulée auprès du service de télétransmission ; aucun acte n'a été validé.");
    return QStringLiteral("Son annulation auprès du service de télétransmission a échoué (%1) : supprimez-la depuis le "
                          "Bureau avant d'en créer une autre. Aucun acte n'a été validé.")
        .arg(pourquoi);
}

// Common end for a claim the service holds but this workstation failed to record: the reason is
// logged, the withdrawal attempted, then both are told in one box. The -1 is CreeFSE's failure
// result, so a catch can return it directly.
int echecLocal(const QString& numFse, const Praticien& p, const QString& raison) {
    trace(2, QStringLiteral("Erreur : "), {raison});
    const QString retrait = retraitFSE(numFse, p);
    message(QStringLiteral("La FSE n° %1 n'a pas pu être enregistrée sur ce poste : %2\n").arg(numFse, raison) + retrait);
    return -1;
}

// The patient deleted on another workstation while the service created his claim: the one sentence,
// then what became of the claim, in one box; the main window lets go of him.
int echecPatientDisparu(const QString& numFse, const Praticien& p, common::NumeroPatient patient,
                        const QString& raison) {
    trace(2, QStringLiteral("Erreur : "), {raison});
    const QString retrait = retraitFSE(numFse, p);
    common::SignalePatientDisparu(patient,
                                  QStringLiteral("La FSE n° %1 n'a pas été enregistrée sur ce poste.\n").arg(numFse) +
                                      retrait);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Prestations

QString CalculeDentTraitee(const QString& lettre, const QString& numerosDent, bool depassement) {
    // Keeps the first two characters: "16 17" gives "16". For the listed letters a text shorter
    // than two characters gives "00", unless the prestation is an excess one; in the other cases
    // the short text is kept as it is, so an empty one stays empty.
    const QString dents = numerosDent.trimmed();
    if (!depassement && dans(lettre, {"D", "DC", "SPR", "PRO", "SC"}))
        return dents.size() >= 2 ? dents.left(2) : QStringLiteral("00");
    return dents.left(2);
}

// Gives the first reason that keeps the act out of a claim, or nothing when it can be claimed. The
// checks run in the order letter, coefficient, amount. CalculePrestationsFSE relies on them when
// it later reads the amount and the tariff row without testing again.
std::optional<QString> MotifActeNonFacturable(const ActeFSE& a, const TarifLettreCle& tarif) {
    const QString lettre = a.codeSecu.toUpper();
    // Nothing here means the letter has no row in the table. A row whose tariff is not set passes
    // this test and is dealt with in CalculePrestationsFSE.
    const std::optional<Variant> ligne = tarif(a.codeSecu);
    if (!ligne)
        return QStringLiteral("la lettre clé « %1 » n'est pas dans la table des lettres clés (menu Fichiers --> "
                              "Lettres clés)")
            .arg(common::trimSpaces(a.codeSecu));
    // The coefficient goes to the request in whole hundredths; "HN" alone carries 100 whatever its own.
    if (lettre != QLatin1String("HN") || estCodeDepassement(a)) {
        const QString coef = texteActe(a.coefficient);
        if (coef.isEmpty()) return QStringLiteral("acte sans coefficient");
        const auto c = Variant(coef).tryCurrency();
        if (!c) return QStringLiteral("coefficient « %1 » qui n'est pas un nombre").arg(coef);
        if (c->raw() <= 0)
            return QStringLiteral("coefficient « %1 » : une FSE ne porte que des coefficients positifs").arg(coef);
        // raw() counts ten-thousandths: 1,25 is 12500 and passes, while 1,255 is 12550, leaves 50,
        // and is refused because hundredths could not carry it.
        if (c->raw() % 100 != 0)
            return QStringLiteral("coefficient « %1 » : une FSE porte les coefficients au centième").arg(coef);
    }
    const QString montant = texteActe(a.montantEuros);
    if (montant.isEmpty()) return QStringLiteral("acte sans montant");
    const auto m = Variant(montant).tryCurrency();
    if (!m) return QStringLiteral("montant « %1 » qui n'est pas un nombre").arg(montant);
    // The amount is judged in cents, the unit in which it will be sent.
    if (CentimesDe(*m) < 0) return QStringLiteral("montant négatif (« %1 »)").arg(montant);
    // A fee of 0,00 is claimed only under a fixed-price letter.
    if (CentimesDe(*m) == 0 && !dans(lettre, {"MTD", "MTH", "MTN", "MTR", "MTU", "MTO", "HCS", "HN"}))
        return RaisonMontantNul(a.codeSecu, !common::CalculeValeurLettreCle(*ligne).valeur);
    return std::nullopt;
}

// Goes through all the acts before refusing anything, so that one message can name every act or
// letter to correct. An act ends up left aside, refused, waiting for a tariff, or turned into one
// or two prestations. A single refused act or missing tariff stops the whole claim.
PrestationsFSE CalculePrestationsFSE(const std::vector<ActeFSE>& actes, const TarifLettreCle& tarif,
                                     const QString& noradio, const QString& noradiopano) {
    PrestationsFSE r;
    std::set<long long> vus;
    QStringList refus;      // the acts with a key letter that cannot be claimed, each with why
    QStringList sansTarif;  // the key letters whose tariff a claimed act needs and the practice has not set
    for (const ActeFSE& a : actes) {
        // An act number met again is not named or listed for validation a second time, though each
        // of its rows still gives its own prestations.
        const bool premiere = vus.insert(a.numActe).second;
        const auto nomme = [&a](const QString& raison) {
            return NommeActeLaisse(a.dateActe, a.codeSoin, a.libelle, raison);
        };
        // Having no key letter is not an error: the act is left out of the claim, and since its
        // number does not enter r.actes it also stays unvalidated.
        if (common::EstVide(Variant(a.codeSecu))) {
            if (premiere) r.laissesDeCote << nomme(RaisonSansLettreCle(a.codeSoin));
            continue;
        }
        // Must come before the conversions below, which dereference the amount and the tariff row
        // without a test of their own.
        if (const auto motif = MotifActeNonFacturable(a, tarif)) {
            if (premiere) refus << nomme(*motif);
            continue;
        }
        const QString lettre = a.codeSecu.toUpper();
        // Only an act under "HN" without an excess code can get here with an unreadable
        // coefficient, since its coefficient is not checked. It then counts as 0, and "100"
        // replaces it further down.
        const Currency coefficient = Variant(texteActe(a.coefficient)).tryCurrency().value_or(Currency());
        const Currency montantEuros = *Variant(texteActe(a.montantEuros)).tryCurrency();

        // The act's tariff, to the cent as its amount was written: the excess of an act with an excess
        // code is its fee above it, and the expense qualifier compares the fee with it. The letters out
        // of the nomenclature ("HN...", "FD...") need none unless the act has an excess code.
        const bool codeDepassement = estCodeDepassement(a);
        const bool horsNomenclature = lettre.left(2) == QLatin1String("HN") || lettre.left(2) == QLatin1String("FD");
        std::optional<Currency> valeurLettre;
        if (codeDepassement || !horsNomenclature) {
            valeurLettre = common::CalculeValeurLettreCle(*tarif(a.codeSecu)).valeur;
            // The missing letter is noted once and the loop goes on, to gather the others. The act
            // gives no prestation, but the exception after the loop stops the claim anyway.
            if (!valeurLettre) {
                if (!sansTarif.contains(lettre)) sansTarif << lettre;
                continue;
            }
        }
        if (premiere) r.actes.push_back(a.numActe);
        // LitDonneesFSE sorts the acts by date, so the first claimed act gives the earliest date.
        // Acts left aside do not count.
        if (!r.datePresc) r.datePresc = a.dateActe;
        const long long honoraires = CentimesDe(montantEuros);

        PrestationFSE p;
        // Besides being sent, this mark decides below whether the request gets a DateDemandeEP.
        p.soumisEP = dans(lettre, {"SPR", "PRO", "TO"}) ? QStringLiteral("O") : QStringLiteral("N");
        p.dateExecution = a.dateActe + QStringLiteral("0000");
        p.lieuExecution = QStringLiteral("0");
        p.code = lettre;
        p.montant = QString::number(honoraires);
        // Only letter "Z" names a device, chosen by the coefficient: 15,99 takes noradio, 16 and
        // above take noradiopano.
        if (lettre == QLatin1String("Z"))
            p.identAppareil = coefficient < Currency::fromUnits(16) ? noradio : noradiopano;
        p.coefficient = QString::number(CentimesDe(coefficient));
        p.quantite = QStringLiteral("1");
        p.dentTraitee = CalculeDentTraitee(lettre, a.numerosDent);
        p.codeJustifTM = QStringLiteral("0");

        if (codeDepassement) {
            // The act's fee splits into its tariff, carried by the first prestation, and the excess
            // above it, carried by the second: the two add up to the fee. A fee at or below the tariff
            // is claimed whole in one prestation.
            const bool depasse = DepasseTarif(montantEuros, coefficient, *valeurLettre);
            const long long tarifActe = CentimesDe(common::CalculeTarifActe(coefficient, *valeurLettre));
            p.identAppareil = p.identAppareil.trimmed();
            // With a fee of 100,00 and a tariff of 60,00, this prestation carries "6000" and the
            // second one "4000". When the fee does not exceed the tariff, the amount set above
            // stays whole.
            if (depasse) p.montant = QString::number(tarifActe);
            r.prestations.push_back(p);
            // Set once, by the first act marked "O", and taken from datePresc: the date is that of
            // the first claimed act, which may be earlier than this one's.
            if (p.soumisEP == QLatin1String("O") && !r.dateDemandeEP) r.dateDemandeEP = *r.datePresc;
            if (depasse) {
                r.depassementTrace = true;
                // Starting from a copy keeps the date, place, quantity and SoumisEP of the first
                // prestation; the fields that differ are replaced below.
                PrestationFSE d = p;
                // The excess goes out under the first three characters of the care code, in upper
                // case, and not under the key letter: "fda7" would give "FDA".
                d.code = a.codeSoin.left(3).toUpper();
                // Subtracting whole cents, rather than rounding the excess separately, keeps the
                // sum of the two prestations equal to the fee.
                d.montant = QString::number(honoraires - tarifActe);
                d.identAppareil = lettre == QLatin1String("Z")
                                      ? (coefficient < Currency::fromUnits(16) ? noradio : noradiopano)
                                      : QString();
                d.qualifDepense = QStringLiteral("N");
                // Hundredths again: "100" is a coefficient of 1.
                d.coefficient = QStringLiteral("100");
                d.dentTraitee = CalculeDentTraitee(lettre, a.numerosDent, true);
                r.prestations.push_back(d);
            }
            // An act with an excess code ends here, so its first prestation is sent with the
            // expense qualifier unset.
            continue;
        }
        // The expense qualifier: above the tariff, "D" for the prosthesis letters, "E" for the others;
        // "N" for the out-of-nomenclature and excess letters whatever the amount.
        if (horsNomenclature)
            p.qualifDepense = QStringLiteral("N");
        else if (DepasseTarif(montantEuros, coefficient, *valeurLettre))
            p.qualifDepense = dans(lettre, {"SPR", "PRO", "TO"}) ? QStringLiteral("D") : QStringLiteral("E");
        // Reached only by an "HN" act without an excess code. One that has such a code left the
        // loop above with its own coefficient.
        if (lettre == QLatin1String("HN")) p.coefficient = QStringLiteral("100");
        r.prestations.push_back(p);
        if (p.soumisEP == QLatin1String("O") && !r.dateDemandeEP) r.dateDemandeEP = *r.datePresc;
    }
    // The three refusals go from the most specific to the most general, and each throws before any
    // request exists. The last is reached only when every act was left aside for want of a key
    // letter, or when the list was empty.
    if (!refus.isEmpty())
        throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : ces actes ne peuvent pas y figurer, et "
                                               "aucun acte n'a été validé.\n") +
                                refus.join(QLatin1Char('\n')) +
                                QStringLiteral("\nCorrigez ces actes dans l'historique du patient, puis créez la FSE."));
    if (!sansTarif.isEmpty())
        throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : %1")
                                    .arg(common::RaisonLettresClesSansTarif(sansTarif)));
    if (r.prestations.empty())
        throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : aucun acte ne peut y figurer. Actes "
                                               "laissés de côté :\n") +
                                r.laissesDeCote.join(QLatin1Char('\n')) +
                                QStringLiteral("\nUn acte y figure quand il a une lettre clé : choisissez son code "
                                               "dans le fichier des actes (menu Fichiers --> Actes)."));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Validation

QString ValideActesFSE(UnitOfWork& u, common::NumeroPatient patient, const std::vector<long long>& actes) {
    // The states are read again through the unit that will validate the acts, because the list was
    // drawn up before the service was called. All the acts are checked before the first one is
    // validated, and one that is gone, already validated or now another patient's refuses the
    // whole set.
    const std::map<long long, EtatActe> etats = LitEtatsActes(u.base(Bases::Actes()), actes);
    for (long long n : actes) {
        const auto e = etats.find(n);
        if (e == etats.end() || e->second.valide || e->second.patient != patient)
            throw ErreurCreationFSE(
                QStringLiteral(
                    "l'acte n° %1 a été validé ou supprimé sur un autre poste pendant la création de la FSE.")
                    .arg(n));
    }
    const ValidationFeuille v = ValideActesDansUnite(u, patient, actes);
    // Thrown before CreeFSE commits, so the unit is not committed with a validation whose patient
    // no longer exists.
    if (v.patientAbsent) throw common::Erreurs::PatientSupprime(patient);
    return v.lettre;
}

// ---------------------------------------------------------------------------------------------
// Creation

int Créer_FSE(const QList<XmlNode>& beneficiaires, bool carteLue, QStringList* laissesDeCote) {
    // Results, shared with CreeFSE: 0 when the claim is created and recorded, 1 when something
    // needed is missing and nothing was sent, -1 for a failure. The user has already been told in
    // the last two cases.
    const auto patient = common::session().patient.numero();
    const QString codePrat = common::CodePratEnCours();
    if (!patient) {
        message(QStringLiteral("Impossible de créer la FSE : aucun patient n'est sélectionné."));
        return 1;
    }
    return CreeFSE(*patient, codePrat, beneficiaires, carteLue, laissesDeCote);
}

// Gathers what the request needs. The first missing item is noted in manque and ends the reading,
// so the members after it keep their initial values and the caller must look at manque first. A
// file that cannot be loaded throws instead. The order of the checks decides which message the
// user sees.
DonneesFSE LitDonneesFSE(long long patient, const QString& codePrat, const QList<XmlNode>& beneficiaires,
                         bool carteLue) {
    DonneesFSE d;
    d.patient = patient;
    d.codePrat = codePrat;
    d.carteLue = carteLue;
    // A practitioner code that is no number is bound as Null in the queries below; in SQL an
    // equality with Null matches no row.
    const auto numPrat = Variant(codePrat).tryLong();
    // The patient, read once: without a record nothing is asked of the service.
    {
        Database patients(Bases::Patient());
        Recordset rs = patients.openRecordset(
            QStringLiteral("select IdMutuelle, Nom, Prenom, DateNais, NumeroSS from TabPat where Cptid = ?"),
            {Variant(patient)});
        if (!rs.hasCurrentRow()) {
            d.manque = DonneesFSE::Manque::Patient;
            return d;
        }
        // Null and a single blank both mean no mutual insurer. The member then stays unset and
        // ConstruitRequeteFSE leaves the template's node as it is.
        if (!rs.field(0).isNull() && common::TexteValeur(rs.field(0)) != QLatin1String(" "))
            d.idMutuelle = common::TexteValeur(rs.field(0));
        d.nom = common::TexteValeur(rs.field(1));
        d.prenom = common::TexteValeur(rs.field(2));
        d.dateNais = common::TexteValeur(rs.field(3));
        d.numeroSS = common::TexteValeur(rs.field(4));
    }

    // The practitioner's claims settings: without them nothing is asked of the service; a reader not
    // set up ("____", or left blank) names no reader the service knows.
    const TeletransPraticien teletrans = LitTeletransPraticien(codePrat);
    if (!teletrans.trouve) {
        d.manque = DonneesFSE::Manque::Teletrans;
        return d;
    }
    d.lecteur = teletrans.Lecteur.toText();
    if (d.lecteur == QLatin1String("____") || d.lecteur.trimmed().isEmpty()) {
        d.manque = DonneesFSE::Manque::Lecteur;
        return d;
    }
    const auto& contexte = platform::claims::claimsContext();
    d.modeleRequete = chargeDocument(fichierXml(contexte.cheminXml, QStringLiteral("creer_FSE.xml")),
                                     QStringLiteral("le modèle de requête"));

    // The practitioner: his billing identifier, then his card.
    if (teletrans.NumFact.isNull()) {
        d.manque = DonneesFSE::Manque::IdentifiantFacturation;
        return d;
    }
    d.numFact = common::TexteValeur(teletrans.NumFact);
    d.nossordre = common::TexteValeur(teletrans.nossordre);
    // The card file is named after the practitioner code: code 3 reads "PS3.xml" in the claims
    // folder.
    d.cheminCartePS = fichierXml(contexte.cheminXml, QStringLiteral("PS") + codePrat + QStringLiteral(".xml"));
    if (d.cheminCartePS.isEmpty() || !d.cartePS.load(d.cheminCartePS))
        throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : ") + CartePraticienNonLue(d.cheminCartePS));

    // The beneficiary: from the card image, or from the record through the card model.
    if (carteLue) {
        d.carteVitale = chargeDocument(common::CheminImageCarte(QString::number(patient)),
                                       QStringLiteral("la carte Vitale du patient"));
        // With an empty list the beneficiary stays a null node, which ConstruitRequeteFSE refuses.
        if (!beneficiaires.isEmpty()) d.beneficiaire = beneficiaires.first();
    } else {
        // This model comes from the Xml folder under the program's own path, while the request
        // template comes from the claims context's folder.
        d.modeleCV = chargeDocument(
            fichierXml(EtatChemins.CheminProgramme + QStringLiteral("\\Xml"), QStringLiteral("modele_CV.xml")),
            QStringLiteral("le modèle de carte Vitale"));
    }

    // The practitioner's settings: employed (his claims take the patient's acts of every practitioner),
    // and his X-ray devices.
    {
        Database param(Bases::Param());
        Recordset rs = param.openRecordset(
            QStringLiteral("select Salarie, noradio, noradiopano from Praticien where clng(codeprat) = ?"),
            {numPrat ? Variant(*numPrat) : Variant::null()});
        if (rs.hasCurrentRow()) {
            d.salarie = rs.field(0).toBool();
            d.noradio = common::TexteValeur(rs.field(1));
            d.noradiopano = common::TexteValeur(rs.field(2));
        }
    }
    // Without a Praticien row salarie stays unset, and the program's current value decides which
    // acts are read.
    const bool salarie = d.salarie ? *d.salarie : EtatPraticien.PratSalarie;

    // The acts, kept for this creation alone.
    {
        Database base(Bases::Actes());
        const QString colonnes = QStringLiteral(
            "select NumActe, DateActe, CodeSecu, CodeSoin, Coefficient, MontantEuros, NumerosDent, Libellé from Actes "
            "where Validé = False and NumPatient = ? and AFaire = False");
        const QString sql = salarie
                                ? colonnes + QStringLiteral(" order by DateActe, NumActe")
                                : colonnes + QStringLiteral(" and clng(NumPraticien) = ? order by DateActe, NumActe");
        // The parameters follow the question marks: the patient, then the practitioner, who is
        // added only when the query filters on him.
        platform::db::Params params{Variant(patient)};
        if (!salarie) params.push_back(numPrat ? Variant(*numPrat) : Variant::null());
        base.forEachRow(sql, params, [&](const platform::db::Row& r) {
            ActeFSE a;
            a.numActe = r.value(0).toLong();
            a.dateActe = r.text(1);
            a.codeSecu = r.text(2);
            a.codeSoin = r.text(3);
            a.coefficient = r.value(4);
            a.montantEuros = r.value(5);
            a.numerosDent = r.text(6);
            a.libelle = r.text(7);
            d.actes.push_back(std::move(a));
        });
    }
    // The return comes after salarie has been read, because CreeFSE takes that value over even
    // when there is no act.
    if (d.actes.empty()) {
        d.manque = DonneesFSE::Manque::Actes;
        return d;
    }
    // The key letters' tariffs (CodesSS), one read a letter.
    Database codes(Bases::CodeSecuSociale());
    for (const ActeFSE& a : d.actes) {
        const QString cle = a.codeSecu.toUpper();
        // The cache is keyed by the upper-case letter, so "d" and "D" cost one read. The outcome
        // is stored even when no row is found, which avoids asking again.
        if (a.codeSecu.isEmpty() || d.tarifs.count(cle)) continue;
        std::optional<Variant> t;
        Recordset rs = codes.openRecordset(QStringLiteral("select Montant from CodesSS where Code <> '' and Code = ?"),
                                           {Variant(a.codeSecu)});
        // An unset t means the letter has no row; a row with a Null amount gives a set t holding
        // Null. MotifActeNonFacturable and the tariff test depend on that difference.
        if (rs.hasCurrentRow()) t = rs.field(0);
        d.tarifs.emplace(cle, t);
    }
    return d;
}

// Builds the request from the values already read, without opening a base or a file. It throws
// when a required node is missing or an act cannot be claimed, so a request that is returned is
// complete enough to send.
RequeteFSE ConstruitRequeteFSE(const DonneesFSE& d) {
    RequeteFSE r;
    XmlDocument& requete = r.requete;
    // Works on a copy, which leaves the loaded template in d unchanged.
    requete = d.modeleRequete.clone();
    poseTexte(requete, QStringLiteral("IdLecteur"), d.lecteur);
    if (d.idMutuelle) poseTexte(requete, QStringLiteral("IdentMutuelle"), *d.idMutuelle);

    // The practitioner's situation on his card, under his billing identifier.
    XmlNode situation;
    // A card may hold several situations; the first whose NumIdentFact equals the billing
    // identifier is used. The match is on the exact text, blanks included.
    for (const XmlNode& s : d.cartePS.selectNodes(QStringLiteral("//StSituation")))
        if (s.child(QStringLiteral("NumIdentFact")).text() == d.numFact) {
            situation = s;
            break;
        }
    if (situation.isNull())
        throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : l'identifiant de facturation « %1 » "
                                               "n'est pas sur la carte du praticien (« %2 »). Choisissez l'un des "
                                               "siens dans « Identifiant Facturation », ou lisez à nouveau sa carte "
                                               "avec « Lire la carte CPS », dans sa fiche : %3.")
                                    .arg(d.numFact, d.cheminCartePS, OuFichePraticien()));
    // These nodes have the same name on the card and in the request, so one list serves for both
    // reading and writing.
    for (const char* n : {"TypeCarte", "TypeIdentNat", "IdentNat", "CodeCivil", "Nom", "Prenom"}) {
        const QString nom = QString::fromLatin1(n);
        poseTexte(requete, nom, noeudRequis(d.cartePS, nom, QStringLiteral("la carte du praticien")).text());
    }
    noeudRequis(requete, QStringLiteral("StPS"), QStringLiteral("le modèle « creer_FSE.xml »")).appendCopy(situation);

    XmlNode stVitale = noeudRequis(requete, QStringLiteral("StVitale"), QStringLiteral("le modèle « creer_FSE.xml »"));
    if (d.carteLue) {
        if (d.beneficiaire.isNull())
            throw ErreurCreationFSE(QStringLiteral("Impossible de créer la FSE : Bénéficiaire introuvable ! "));
        stVitale.appendCopy(d.beneficiaire);
        for (const char* n :
             {"TypeCarte", "TypeImmat", "NumImmat", "CodeRegime", "CaisseGest", "CentreGest", "CodeGest"})
            stVitale.appendCopy(
                noeudRequis(d.carteVitale, QString::fromLatin1(n), QStringLiteral("la carte Vitale du patient")));
    } else {
        // Without a card, the model is filled from the patient's record and only its NumImmat and
        // StBenefZone go into the request. The names and the birth date must therefore be set
        // before the copies below.
        XmlDocument modele = d.modeleCV.clone();
        const QString modeleNom = QStringLiteral("le modèle de carte Vitale");
        noeudRequis(modele, QStringLiteral("NumImmat"), modeleNom).setText(d.numeroSS);
        noeudRequis(modele, QStringLiteral("NomPatro"), modeleNom).setText(d.nom);
        noeudRequis(modele, QStringLiteral("Prenom"), modeleNom).setText(d.prenom);
        // The date is put in year-month-day form with four zeros after it: 5 March 1980 becomes
        // "198003050000".
        noeudRequis(modele, QStringLiteral("DateNaissance"), modeleNom)
            .setText(common::DateVersInversee(d.dateNais) + QStringLiteral("0000"));
        stVitale.appendCopy(noeudRequis(modele, QStringLiteral("NumImmat"), modeleNom));
        stVitale.appendCopy(noeudRequis(modele, QStringLiteral("StBenefZone"), modeleNom));
    }
    // Reads the insurer from the request itself, so it has to follow the copy of the beneficiary
    // above. It applies only when the card was read.
    if (d.carteLue && EstMutuelleCmu(requete.textOf(QStringLiteral("//StBenefZone/IdentMutuelle"))))
        poseTexte(requete, QStringLiteral("TiersPayant"), QStringLiteral("3"));
    poseTexte(requete, QStringLiteral("CodeAccordEP"), QStringLiteral("4"));

    // The lookup uses the same upper-case key as LitDonneesFSE. A letter that was not stored and a
    // letter without a row give the same empty answer.
    const TarifLettreCle tarif = [&d](const QString& lettre) -> std::optional<Variant> {
        const auto it = d.tarifs.find(lettre.toUpper());
        return it == d.tarifs.end() ? std::nullopt : it->second;
    };
    r.prestations = CalculePrestationsFSE(d.actes, tarif, d.noradio, d.noradiopano);
    XmlNode stFse = noeudRequis(requete, QStringLiteral("StFse"), QStringLiteral("le modèle « creer_FSE.xml »"));
    for (const PrestationFSE& p : r.prestations.prestations) ajoutePrestation(stFse, p);
    if (r.prestations.datePresc) poseTexte(requete, QStringLiteral("DatePresc"), *r.prestations.datePresc);
    // Without an act marked "O", the template's own DateDemandeEP is left untouched.
    if (r.prestations.dateDemandeEP) poseTexte(requete, QStringLiteral("DateDemandeEP"), *r.prestations.dateDemandeEP);
    return r;
}

// Works in three stages, with a different recovery for each. Up to the request, a failure only
// needs a message. After a refusal by the service there is nothing to undo here. After its
// acceptance, a failure to record must also withdraw the claim.
int CreeFSE(common::NumeroPatient patient, const QString& codePrat, const QList<XmlNode>& beneficiaires, bool carteLue,
            QStringList* laissesDeCote) {
    trace(2, QStringLiteral("debut"));
    // Declared outside the first try because the withdrawal and the recording need these values
    // after it has ended.
    Praticien prat;
    XmlDocument requete;
    PrestationsFSE prestations;
    try {
        const DonneesFSE d = LitDonneesFSE(patient.valeur(), codePrat, beneficiaires, carteLue);
        switch (d.manque) {
            case DonneesFSE::Manque::Patient:
                // Deleted on another workstation since the click: nothing asked of the service.
                common::SignalePatientDisparu(patient);
                return 1;
            case DonneesFSE::Manque::Teletrans:
                message(QStringLiteral("Impossible de créer la FSE : la télétransmission du praticien %1 n'est pas "
                                       "paramétrée. ")
                            .arg(codePrat) +
                        OuReglagesTeletrans({ReglageTeletrans::Lecteur, ReglageTeletrans::IdentifiantFacturation},
                                            codePrat));
                return 1;
            case DonneesFSE::Manque::Lecteur:
                services().msgBox(QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage "
                                                 "praticien standard!\n") +
                                      OuReglagesTeletrans({ReglageTeletrans::Lecteur}, codePrat),
                                  platform::ui::vbOKOnly, QStringLiteral("Message MOLVEX"));
                return 1;
            case DonneesFSE::Manque::IdentifiantFacturation:
                message(QStringLiteral("Veuillez sélectionner un identifiant de facturation dans Utilitaires --> "
                                       "Paramétrage Praticien --> Standard\n") +
                        OuReglagesTeletrans({ReglageTeletrans::IdentifiantFacturation}, codePrat));
                return 1;
            // A lack of acts is not answered here: the employed mark read with the data is taken
            // over first, then the message is given just below.
            case DonneesFSE::Manque::Actes:
            case DonneesFSE::Manque::Aucun: break;
        }
        // The practitioner's employed mark is the program's from here on.
        if (d.salarie) EtatPraticien.PratSalarie = *d.salarie;
        if (d.manque == DonneesFSE::Manque::Actes) {
            message(QStringLiteral("Aucun acte non validé pour crééer une FSE !"));
            return 1;
        }
        prat.numFact = d.numFact;
        prat.nossordre = d.nossordre;
        RequeteFSE r = ConstruitRequeteFSE(d);
        requete = std::move(r.requete);
        prestations = std::move(r.prestations);
        if (prestations.depassementTrace) trace(3, QStringLiteral("recup montant de la lettre : ok"));
    } catch (const ErreurCreationFSE& e) {
        trace(2, QStringLiteral("Erreur : "), {e.message()});
        message(e.message());
        return -1;
    } catch (const DbError& e) {
        trace(2, QStringLiteral("Erreur : "), {e.description()});
        message(QStringLiteral("Impossible de créer la FSE : %1").arg(e.description()));
        return -1;
    }

    // The service creates the claim; it is accepted only with the code "0" and the library's 0.
    platform::claims::ClaimsReply reponse = platform::claims::executeRequest(requete, 1000000);
    const QString code = reponse.code();
    // Kept in the program's shared state before the reply is judged, so an accepted claim's label
    // replaces the previous one too.
    common::EtatDuCommun.LibelleRetourServiceFSE = reponse.label();
    if (reponse.result != 0 || code != QLatin1String("0")) {
        // The service's own text, or what is known when it gave none.
        QString motif = common::EtatDuCommun.LibelleRetourServiceFSE.trimmed();
        // The service's own label comes first. The two fallbacks keep the message from ending
        // without a reason, and tell an exchange that failed from a refusal given without a text.
        if (motif.isEmpty() && reponse.result != 0)
            motif = QStringLiteral("le service de télétransmission n'a pas répondu (code %1)%2.")
                        .arg(reponse.result)
                        .arg(reponse.error.isEmpty() ? QString() : QStringLiteral(" : ") + reponse.error);
        else if (motif.isEmpty())
            motif = QStringLiteral("le service de télétransmission l'a refusée sans en donner le motif (code « %1 »).")
                        .arg(code);
        message(QStringLiteral("Impossible de créer la FSE: ") + motif);
        return -1;
    }

    // Accepted: recorded here in one unit, or withdrawn from the service.
    const QString numFse = reponse.document.textOf(QStringLiteral("//NumFSE")).trimmed();
    EnregistrementFSE fse;
    // From here on the claim exists at the service, so each of the catches below ends in a
    // withdrawal attempt. A new kind of exception thrown in this block would need the same
    // treatment.
    try {
        fse = LitEnregistrementFSE(reponse.document, codePrat, patient,
                                   services().now().toString(QStringLiteral("yyyyMMdd")), QString());
        // The patient read once the unit holds its files: one deleted on another workstation while the
        // service created his claim is refused before any act is looked at (his acts went with him).
        common::UnitePatient u({Bases::Actes(), common::BasesPoste::ActesEffectues(), Bases::FSE()}, patient);
        u.exigePresent();
        // Validating gives the letter that the claim's record carries, so it must come before
        // EnregistreFSE. Both use the same list of acts: those claimed, without the ones left
        // aside.
        fse.histo.lettreValid = ValideActesFSE(u.unite(), patient, prestations.actes);
        EnregistreFSE(u.unite(), fse, patient, prestations.actes);
        // The validation and the claim are kept together by this single commit; an exception
        // raised before it skips both.
        u.commit();
    } catch (const ReponseFSEIllisible& e) {
        return echecLocal(numFse, prat, e.message());
    } catch (const ErreurCreationFSE& e) {
        return echecLocal(numFse, prat, e.message());
    } catch (const DbError& e) {
        // A patient deleted in the meantime is told apart from other base errors, since that
        // message also makes the main window let go of him.
        if (common::CommePatientSupprime(e)) return echecPatientDisparu(numFse, prat, patient, e.description());
        return echecLocal(numFse, prat, e.description());
    }
    // The claim is recorded: the patient's history shows it (and its acts validated).
    common::AnnonceChangement(patient, common::Changement::Historique);
    const HistoFSECreee& h = fse.histo;
    trace(3, QStringLiteral("NumFSE = "), {h.numFSE});
    trace(3, QStringLiteral("NumPatient = "), {h.numPatient});
    trace(3, QStringLiteral("NomPatient = "), {h.nomPatient});
    trace(3, QStringLiteral("PrenomPatient = "), {h.prenomPatient});
    trace(3, QStringLiteral("NumSS = "), {h.numSS});
    trace(3, QStringLiteral("DateEnvoi = "), {h.dateEnvoi});
    trace(3, QStringLiteral("MontantFacture = "), {h.montantFacture});
    trace(3, QStringLiteral("cmu = ") + h.cmu);
    trace(3, QStringLiteral("TiersPayant = "), {h.tiersPayant});
    trace(3, QStringLiteral("MontantRemboursable = "), {h.montantRemboursable});
    if (h.tiersPayant == QLatin1String("3") && h.cmu == QLatin1String("oui") && h.montantRestant)
        trace(3, QStringLiteral("MontantRestant = "), {*h.montantRestant});
    trace(3, QStringLiteral("MontantFacture = "), {h.montantFacture});

    // The reply, kept once the claim is recorded.
    const QString cheminReponse = fichierXml(platform::claims::claimsContext().cheminXml, QStringLiteral("FSE.xml"));
    QSaveFile fichierReponse;
    if (!cheminReponse.isEmpty()) {
        fichierReponse.setFileName(platform::fs::nativePath(cheminReponse));
        if (fichierReponse.open(QIODevice::WriteOnly)) fichierReponse.write(reponse.raw);
    }
    // QSaveFile's commit also returns false when the file could not be opened or a write failed,
    // so this one test covers all three.
    if (cheminReponse.isEmpty() || !fichierReponse.commit())
        message(QStringLiteral("La FSE n° %1 est créée, mais la réponse du service n'a pas pu être enregistrée dans "
                               "« %2 ».")
                    .arg(h.numFSE, cheminReponse));
    trace(2, QStringLiteral("fin"));
    // Filled only on success, and the pointer may be null; on any other result the caller's list
    // is left as it was.
    if (laissesDeCote) *laissesDeCote = prestations.laissesDeCote;
    return 0;
}

// The acts left aside are listed because they are still unvalidated after a successful creation.
QString MessageFSECreee(const QStringList& laissesDeCote) {
    QString m = QStringLiteral("FSE créée avec succès !");
    if (!laissesDeCote.isEmpty())
        m += QStringLiteral("\nCes actes, sans lettre clé, n'y figurent pas et restent à valider :\n") +
             laissesDeCote.join(QLatin1Char('\n'));
    return m;
}

// ---------------------------------------------------------------------------------------------
// The main window's "FSE" button

void CreeFSEPatientEnCours() {
    // The inner block limits the hourglass to the work itself, so it has ended before the success
    // message appears. The two refusals inside the block set the pointer back themselves before
    // showing their box.
    int resultat = -1;
    QStringList laisses;
    {
        platform::ui::HourglassGuard sablier;
        if (!FenetrePrincipale) return;
        const auto patient = common::session().patient.numero();
        const QString numero = patient ? patient->texte() : QString();
        // The card light as the main window shows it.
        if (FenetrePrincipale->CarteVitaleALire()) {
            platform::ui::setScreenMousePointer(platform::ui::vbDefault);
            // The sentence, then where the card is read.
            message(QStringLiteral("Impossible de créer la FSE : Il faut d'abord lire la Carte Vitale ! \nLisez-la "
                                   "avec le bouton « Carte Vitale » de la fiche du patient, que le bouton « Patient » "
                                   "ouvre."));
            return;
        }
        QString cleNaissance;
        if (patient) {
            Database patients(Bases::Patient());
            const Variant dateNais = patients.scalar(QStringLiteral("select DateNais from TabPat where Cptid = ?"),
                                                     {Variant(patient->valeur())});
            cleNaissance = common::DateVersInversee(common::TexteValeur(dateNais));
        }
        // The beneficiaries of the card image born on the patient's birthday ("yyyymmdd0000").
        const QString image = common::CheminImageCarte(numero);
        // The presence of the card image file decides the route: with it the beneficiary must be
        // found on the card, without it the request is filled from the patient's record.
        const bool carteLue = !image.isEmpty() && platform::fs::fileExists(image);
        XmlDocument carte;
        QList<XmlNode> beneficiaires;
        if (carteLue) {
            carte.load(image);  // a file that does not load finds nobody
            const QString cle = cleNaissance + QStringLiteral("0000");
            for (const XmlNode& z : carte.selectNodes(QStringLiteral("//StBenefZone")))
                if (z.child(QStringLiteral("DateNaissance")).text() == cle) beneficiaires << z;
            // A card that carries nobody with this birth date stops here, before anything is read
            // for the claim. The record is not used in its place.
            if (beneficiaires.isEmpty()) {
                platform::ui::setScreenMousePointer(platform::ui::vbDefault);
                message(QStringLiteral("Impossible de créer la FSE : Bénéficiaire introuvable ! "));
                return;
            }
        }
        resultat = Créer_FSE(beneficiaires, carteLue, &laisses);
    }
    // Nothing is added for the other results, because CreeFSE or Créer_FSE has already shown the
    // reason.
    if (resultat == 0) message(MessageFSECreee(laisses));
}

}  // namespace claims
