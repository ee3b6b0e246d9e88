/*
 * Makes the receipt of one claim in two stages. LitRecuFSE gathers the values from the databases
 * and from two XML card images into a RecuFSE, then EditeRecuFSE writes that structure into a Word
 * template. ImprimeRecuFSE links the two from the grid's current row and turns database exceptions
 * and missing pieces into messages. Reading is finished before Word is opened, so a missing piece
 * never leaves a half-filled document. The bookmark names are held twice, in LitRecuFSE which
 * fills them and in SignetsRecuFSE which has them checked, and the two lists must agree.
 */
#include "claims/historique/RecuFSE.h"

#include "claims/socle/DocumentsFSE.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/SignetsModele.h"
#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/clsLogger.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "common/programme/EtatCommun.h"

#include <array>

namespace claims {

namespace Bases = common::Bases;
using common::EtatChemins;
using common::EtatDuCommun;

using platform::Variant;
using platform::db::Database;
using platform::db::Row;
using platform::xml::XmlDocument;

namespace {

const QString kQuoi = QStringLiteral("le reçu de la FSE");

void Trace(int niveau, const QString& message) { EtatDuCommun.JournalAppli->IUPrint(std::uint8_t(niveau), message); }

// "##0.00" then " €"; an amount that is not there stays empty.
QString MontantEuros(const Variant& v) {
    // Text that LitMontant cannot read as an amount is handled like a null: both leave m empty and
    // the bookmark or cell blank.
    const auto m = v.isNull() ? std::nullopt : common::LitMontant(v.toText());
    return m ? common::FormateSolde(*m) + QStringLiteral(" €") : QString();
}

// "yyyymmdd" -> "dd/mm/yyyy", as the receipt rebuilds its dates.
QString DateAffichee(const QString& d) { return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.left(4); }

// Pads to at least two digits: 7 gives "07", 12 stays "12", 123 stays "123". The result also names
// the practitioner's card image, so 7 leads to PS07.xml; changing the width would change which
// file is opened.
QString CodePraticien(long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString LibelleTiersPayant(const QString& code) {
    if (code == QStringLiteral("1")) return QStringLiteral("Aucun");
    if (code == QStringLiteral("2")) return QStringLiteral("Part obligatoire seule");
    if (code == QStringLiteral("3")) return QStringLiteral("Part obligatoire + Part complémentaire");
    if (code == QStringLiteral("4")) return QStringLiteral("Part complémentaire seule");
    return code;
}

QString AppareilRadio(const QString& code, double coefficient, const QString& noradio, const QString& noradiopano) {
    if (code != QStringLiteral("Z")) return QString();
    return coefficient < 16 ? noradio : noradiopano;
}

// Reads step by step and stops at the first piece missing, so *manque names a single thing. The
// claim comes first, then the practitioner's settings, the patient, the two card images and last
// the lines, which need the radiography units read earlier. Database errors are not caught here;
// ImprimeRecuFSE catches them.
std::optional<RecuFSE> LitRecuFSE(const QString& numFSE, const QString& codePrat, const QString& dateFSE,
                                  std::optional<common::NumeroPatient> lu, const QString& nom, const QString& prenom,
                                  QString* manque) {
    // manque may be null; the empty result is then the only sign of failure.
    auto absent = [&](const QString& quoi) -> std::optional<RecuFSE> {
        if (manque) *manque = quoi;
        return std::nullopt;
    };
    bool ok = false;
    const long long fse = numFSE.toLongLong(&ok);
    if (!ok) return absent(QStringLiteral("la FSE : la ligne en cours n'en porte aucune"));
    if (!lu) return absent(QStringLiteral("le patient de la FSE n° %1").arg(numFSE));
    const long long patient = lu->valeur();  // the key the readings bind
    // An older claim may have been recorded without its practitioner: then the current one's settings.
    std::optional<long long> prat;
    if (!codePrat.isEmpty()) {
        prat = codePrat.toLongLong(&ok);
        if (!ok) return absent(QStringLiteral("le praticien « %1 » de la FSE n° %2").arg(codePrat, numFSE));
    }
    // prat and praticien are kept apart on purpose. prat stays empty for a claim recorded without
    // a practitioner and chooses how its rows are searched, while praticien holds the number used
    // for the settings and the card image.
    const long long praticien =
        prat ? *prat : common::CodePratEnCours().toLongLong();
    const QString code = CodePraticien(praticien);

    // The claim itself.
    const QString parClaim = prat ? QStringLiteral("clng(NumFSE) = ? and clng(CodePrat) = ?")
                                  : QStringLiteral("clng(NumFSE) = ? and (CodePrat is null or CodePrat = '')");
    // Must follow parClaim: two placeholders with a practitioner, one without.
    const platform::db::Params cle = prat ? platform::db::Params{fse, *prat} : platform::db::Params{fse};
    Database fseDb(Bases::FSE());
    // Read by position further down, in the order of the select: 0 payment mode, 1 invoiced, 2
    // reimbursable, 3 remaining, 4 direct payment. If several rows match, the first one is kept.
    std::optional<std::array<Variant, 5>> histo;
    fseDb.forEachRow(QStringLiteral("select ModeReglement, MontantFacture, MontantRemboursable, MontantRestant, "
                                    "TiersPayant from histo where ") +
                         parClaim,
                     cle, [&](const Row& r) {
                         if (!histo)
                             histo = std::array<Variant, 5>{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
                     });
    if (!histo)
        return absent(QStringLiteral("la FSE n° %1 du praticien %2 : elle n'est plus enregistrée").arg(numFSE, code));

    // The practitioner's radiography units, billing number and card.
    std::optional<std::pair<QString, QString>> radio;
    Database(Bases::Param())
        .forEachRow(QStringLiteral("select noradio, noradiopano from Praticien where clng(codeprat) = ?"), {praticien},
                    [&](const Row& r) {
                        if (!radio) radio = std::pair{r.text(0), r.text(1)};
                    });
    if (!radio) return absent(QStringLiteral("le praticien %1 (paramètres du praticien)").arg(code));
    // Two refusals follow from this one reading: no row at all for the practitioner, and a row
    // whose billing number is empty.
    std::optional<Variant> numFact;
    Database(Bases::Teletrans())
        .forEachRow(QStringLiteral("select NumFact from Teletrans where clng(codeprat) = ?"), {praticien},
                    [&](const Row& r) {
                        if (!numFact) numFact = r.value(0);
                    });
    if (!numFact) return absent(QStringLiteral("les paramètres de télétransmission du praticien %1").arg(code));
    if (common::EstVide(*numFact)) return absent(QStringLiteral("le numéro de facturation du praticien %1").arg(code));

    // The patient.
    std::optional<std::pair<QString, QString>> pat;
    Database(Bases::Patient())
        .forEachRow(QStringLiteral("select NumeroSS, DateNais from TabPat where clng(Cptid) = ?"), {patient},
                    [&](const Row& r) {
                        if (!pat) pat = std::pair{r.text(0), r.text(1)};
                    });
    if (!pat) return absent(QStringLiteral("le patient n° %1").arg(patient));
    // The date has to come out as eight characters, yyyymmdd, because it is compared with the card
    // and cut by position in DateAffichee. An empty or unreadable birth date stops here instead of
    // matching nothing on the card.
    const QString naissance = common::DateVersInversee(pat->second.trimmed());
    if (naissance.size() != 8) return absent(QStringLiteral("la date de naissance du patient n° %1").arg(patient));

    // The patient's card image and the beneficiary born that day.
    const QString cheminCarte = EtatChemins.CheminXml + u'\\' + QString::number(patient) + QStringLiteral(".xml");
    XmlDocument carte;
    if (!platform::fs::fileExists(cheminCarte) || !carte.load(cheminCarte))
        return absent(QStringLiteral("la carte Vitale du patient n° %1 (« %2 »)").arg(patient).arg(cheminCarte));
    platform::xml::XmlNode beneficiaire;
    // The card's date carries four more zeros: a patient born on 19800305 is looked for as
    // "198003050000". When several beneficiaries share that date, the first in the card's order is
    // taken.
    for (const platform::xml::XmlNode& zone : carte.selectNodes(QStringLiteral("//StBenefZone")))
        if (zone.child(QStringLiteral("DateNaissance")).text() == naissance + QStringLiteral("0000")) {
            beneficiaire = zone;
            break;
        }
    if (beneficiaire.isNull())
        return absent(QStringLiteral("le bénéficiaire né le %1 sur la carte Vitale du patient n° %2")
                          .arg(DateAffichee(naissance))
                          .arg(patient));

    // The card holder.
    const QString cheminPS = EtatChemins.CheminXml + QStringLiteral("\\PS") + code + QStringLiteral(".xml");
    XmlDocument ps;
    if (!platform::fs::fileExists(cheminPS) || !ps.load(cheminPS))
        return absent(QStringLiteral("la carte du praticien %1 (« %2 »)").arg(code, cheminPS));
    // The double slash finds the element at any depth, and the first one met is used.
    const auto nomPS = ps.selectSingleNode(QStringLiteral("//Nom")),
               prenomPS = ps.selectSingleNode(QStringLiteral("//Prenom"));
    if (nomPS.isNull() || prenomPS.isNull())
        return absent(QStringLiteral("le nom du porteur de la carte du praticien %1").arg(code));

    // The claim's lines: its own, or those of an older claim recorded by number alone.
    RecuFSE recu;
    // Appends to recu.lignes and never clears it, so a second call must run only while the list is
    // still empty. It uses radio without a test, which holds because an absent practitioner has
    // already returned above.
    auto lignes = [&](const QString& ou, const platform::db::Params& valeurs) {
        fseDb.forEachRow(
            QStringLiteral("select DateExecution, Code, Coefficient, Montant from detail where ") + ou, valeurs,
            [&](const Row& r) {
                const QString codeLigne = r.text(1);
                const double coefficient = r.value(2).toDouble();
                // The cells in table order, the second being a fixed "1". A line dated 20240312
                // with code Z and coefficient 8 gives "12/03/2024", "1", "Z", "8", its amount and
                // the noradio unit; the same line at coefficient 20 would end with noradiopano.
                recu.lignes.push_back({DateAffichee(r.text(0)), QStringLiteral("1"), codeLigne, r.value(2).toText(),
                                       MontantEuros(r.value(3)),
                                       AppareilRadio(codeLigne, coefficient, radio->first, radio->second)});
            });
    };
    if (prat) lignes(parClaim, cle);
    // Also the first search for a claim without a practitioner, since the line above is skipped
    // and the list is still empty. No line found here either is not a refusal: the receipt is made
    // with an empty table.
    if (recu.lignes.empty()) lignes(QStringLiteral("clng(NumFSE) = ? and (CodePrat is null or CodePrat = '')"), {fse});

    // Takes the first matching node of the patient's card, wherever it stands, and not the chosen
    // beneficiary's zone; it serves the values read for the whole card.
    auto premier = [&](const char* noeud) { return carte.selectSingleNode(QString::fromUtf8(noeud)).text(); };
    const QString tiers = (*histo)[4].toText();
    // This order is the order of writing in EditeRecuFSE. "debut" has an empty value because it
    // only marks where the table of lines goes. A name added here must also be added to
    // SignetsRecuFSE.
    recu.signets = {
        {QStringLiteral("NUMINSEE"), pat->first},
        {QStringLiteral("NumFact"), numFact->toText()},
        {QStringLiteral("Regime"),
         premier("//CodeRegime") + u' ' + premier("//CaisseGest") + u' ' + premier("//CentreGest")},
        {QStringLiteral("NomPrenom"), nomPS.text() + u' ' + prenomPS.text()},
        {QStringLiteral("NumFSE"), numFSE},
        {QStringLiteral("DateFSE"), dateFSE},
        {QStringLiteral("NomPrenomPatient"), nom + u' ' + prenom},
        {QStringLiteral("Rang"), beneficiaire.child(QStringLiteral("Rang")).text()},
        {QStringLiteral("IdentMutuelle"), beneficiaire.child(QStringLiteral("IdentMutuelle")).text()},
        {QStringLiteral("DATENAISSANCE"), DateAffichee(naissance)},
        {QStringLiteral("debut"), QString()},
        {QStringLiteral("MontantRembsecu"), MontantEuros((*histo)[2])},
        {QStringLiteral("MontantTotal"), MontantEuros((*histo)[1])},
        {QStringLiteral("MontantRestant"), MontantEuros((*histo)[3])},
        {QStringLiteral("typetierspayant"), LibelleTiersPayant(tiers)},
        {QStringLiteral("TYPEPAIEMENT"), (*histo)[0].toText()},
    };
    return recu;
}

bool ImprimeRecuFSE(const platform::ui::FlexGrid& grille) {
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("cmd_imprime"));
    Trace(2, QStringLiteral("demarrage impression"));
    const int r = grille.row();
    // The bounds are tested before the cell is read, so textMatrix is called on a data row only. A
    // heading row, a row out of range and a row without a claim number all get the same message.
    if (r < grille.fixedRows() || r >= grille.rows() || grille.textMatrix(r, 0).trimmed().isEmpty())
        return EchecDocumentFSE(kQuoi, QStringLiteral("aucune FSE n'est choisie sur la ligne en cours."));
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    auto cellule = [&](int c) { return grille.textMatrix(r, c).trimmed(); };
    const QString numFSE = cellule(0), codePrat = cellule(1), dateFSE = cellule(4), numPatient = cellule(5),
                  nom = cellule(6), prenom = cellule(7);
    Trace(3, QStringLiteral("strNumFSE = ") + numFSE);
    Trace(3, QStringLiteral("strCodePrat = ") + codePrat);
    Trace(3, QStringLiteral("strDateFSE  = ") + dateFSE);
    Trace(3, QStringLiteral("strNumPatient = ") + numPatient);
    Trace(3, QStringLiteral("strNomPatient = ") + nom);
    Trace(3, QStringLiteral("strPreNomPatient = ") + prenom);

    QString manque;
    std::optional<RecuFSE> recu;
    try {
        // The patient number is read again from the grid by LitNumeroPatient; the text in
        // numPatient serves the trace only. A cell that gives no number passes an empty optional,
        // which LitRecuFSE reports as a missing patient.
        recu = LitRecuFSE(numFSE, codePrat, dateFSE, common::LitNumeroPatient(grille, r, 5), nom, prenom, &manque);
    } catch (const platform::db::DbError& e) {
        return EchecDocumentFSE(kQuoi, common::TexteErreurBase(e));
    }
    if (!recu) return EchecDocumentFSE(kQuoi, QStringLiteral("il manque %1.").arg(manque));

    // EditeRecuFSE has already shown its own message on failure, so nothing is added here.
    if (!EditeRecuFSE(*recu)) return false;
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("cmd_imprime"));
    Trace(2, QStringLiteral("arret impression"));
    AfficheSuccesFSE();
    return true;
}

// The same sixteen names as recu.signets in LitRecuFSE. A name present there but not here would
// escape the check made on opening, and its absence from the template would show only after other
// values had been written.
QStringList SignetsRecuFSE() {
    QStringList l;
    for (const char* s : {"NUMINSEE", "NumFact", "Regime", "NomPrenom", "NumFSE", "DateFSE", "NomPrenomPatient", "Rang",
                          "IdentMutuelle", "DATENAISSANCE", "debut", "MontantRembsecu", "MontantTotal",
                          "MontantRestant", "typetierspayant", "TYPEPAIEMENT"})
        l << QString::fromUtf8(s);
    return l;
}

// Needs nothing but recu: no grid and no database, so a receipt built in another way can be
// printed too. The first bookmark, text or table that fails ends the work before
// EnregistreEtImprimeFSE is reached.
bool EditeRecuFSE(const RecuFSE& recu) {
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    platform::word::WordDocument doc;
    // Every bookmark the receipt writes through, before anything is written.
    QString refus;
    if (!common::OuvreFormeModele(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\recufse.doc"),
                                  {SignetsRecuFSE()}, &refus))
        return EchecDocumentFSE(kQuoi, refus);
    // The values traced after their bookmark; the table's cells are not.
    static const QStringList sansTrace = {QStringLiteral("NumFSE"), QStringLiteral("DateFSE"),
                                          QStringLiteral("NomPrenomPatient"), QStringLiteral("NomPrenom"),
                                          QStringLiteral("debut")};
    for (const auto& [signet, valeur] : recu.signets) {
        if (!doc.selectBookmark(signet)) return EchecDocumentFSE(kQuoi, doc.error());
        // The table is written at this bookmark in place of a value; the continue skips both the
        // typing and the trace.
        if (signet == QStringLiteral("debut")) {
            // The table ends with the last act's row.
            if (!common::EcritLignesTableau(doc, recu.lignes)) return EchecDocumentFSE(kQuoi, doc.error());
            continue;
        }
        if (!doc.typeText(valeur)) return EchecDocumentFSE(kQuoi, doc.error());
        // The claim number, date and patient name are left out of this trace, having been traced
        // by ImprimeRecuFSE when it read the row.
        if (!sansTrace.contains(signet)) Trace(3, signet + QStringLiteral(" = ") + valeur);
    }
    return EnregistreEtImprimeFSE(doc, QStringLiteral("RecuFSE"), kQuoi);
}

}  // namespace claims
