/*
 * Turns the service's creation reply into database rows and writes them. LitEnregistrementFSE
 * reads the reply completely into an EnregistrementFSE before anything is written: amounts pass
 * through LitEntierService and Currency, coded values through the Calcule... rules. EnregistreFSE
 * then inserts that structure through the caller's unit of work and leaves the commit to the
 * caller. MajBaseFSE stands apart: on an older file it has to run first, because EnregistreFSE
 * writes to detail.CodePrat and ActesFSE.
 */
#include "claims/creation/EnregistrementFSE.h"

#include "claims/socle/MontantsFeuille.h"
#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "schema/Schema.h"

#include <set>

namespace claims {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::UnitOfWork;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The text of the first node of that name; ReponseFSEIllisible when the reply has none.
QString texteNoeudRequis(const XmlDocument& reponse, const QString& xpath) {
    XmlNode n = reponse.selectSingleNode(xpath);
    // The message drops the first two characters of the path, so xpath must begin with "//":
    // "//NumFSE" is reported as NumFSE.
    if (n.isNull())
        throw ReponseFSEIllisible(
            QStringLiteral("La réponse du service ne contient pas le nœud %1.").arg(xpath.mid(2)));
    return n.text();
}

long long entierRequis(const QString& texte, const QString& quoi) {
    const auto v = LitEntierService(texte);
    if (!v)
        throw ReponseFSEIllisible(
            QStringLiteral("La réponse du service donne pour %1 la valeur « %2 », qui n'est pas un nombre.")
                .arg(quoi, texte));
    return *v;
}

// An amount the reply gives in cents; ReponseFSEIllisible for one that no amount holds.
Currency montantRequis(const QString& texte, const QString& quoi) {
    // Text that is no whole number already throws inside entierRequis; what is caught here is a
    // readable number outside the range of Currency. "1250" becomes 12.50.
    const auto m = Currency::tryFromCents(entierRequis(texte, quoi));
    if (!m)
        throw ReponseFSEIllisible(
            QStringLiteral("La réponse du service donne pour %1 la valeur « %2 », qu'aucun montant ne peut tenir.")
                .arg(quoi, texte));
    return *m;
}

// An absent value must reach the database as Null, not as an empty text, so that "no rule applies"
// stays distinct from an amount.
Variant texteOuNull(const std::optional<QString>& t) { return t ? Variant(*t) : Variant::null(); }

}  // namespace

std::optional<Currency> CalculeMontantRestant(const QString& tiersPayant, Currency facture, Currency rembourse) {
    // With an invoice of 50.00 and a refund of 35.00, "1" leaves 50.00 because the refund is
    // ignored, "2" leaves 15.00, and an empty code gives no value at all.
    if (tiersPayant == QLatin1String("1")) return facture;
    if (tiersPayant == QLatin1String("2") || tiersPayant == QLatin1String("3") || tiersPayant == QLatin1String("4"))
        return facture - rembourse;
    return std::nullopt;
}

QString CalculeModeReglement(const QString& code) {
    // The comparison is exact, without trimming or change of case: "esp" gives the empty text.
    if (code == QLatin1String("ESP")) return QStringLiteral("Espèces");
    if (code == QLatin1String("CHQ")) return QStringLiteral("Chèque");
    if (code == QLatin1String("CB")) return QStringLiteral("CB");
    if (code == QLatin1String("DIF")) return QStringLiteral("Différé");
    return {};
}

bool EstMutuelleCmu(const QString& identMutuelle) {
    return identMutuelle == QLatin1String("88888888") || identMutuelle == QLatin1String("99999997");
}

QString CalculeCmu(const QString& identMutuelle) {
    return EstMutuelleCmu(identMutuelle) ? QStringLiteral("oui") : QStringLiteral("non");
}

QString CalculeEtatCreation(const QString& modeSecur) {
    return modeSecur == QLatin1String("3") ? QStringLiteral("Sécurisée") : QStringLiteral("Dégradée");
}

QString FormateMontantFSECree(Currency montant) { return FormateMontantFeuille(montant); }

std::optional<long long> LitEntierService(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // toLongLong clears ok for decimals, stray letters and values beyond 64 bits, so "12,50" gives
    // none while " 1250 " gives 1250. A minus sign is accepted.
    const long long v = t.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

EnregistrementFSE LitEnregistrementFSE(const XmlDocument& reponse, const QString& codePrat,
                                       common::NumeroPatient numPatient, const QString& dateEnvoi,
                                       const QString& lettre) {
    EnregistrementFSE e;
    HistoFSECreee& h = e.histo;
    h.numFSE = texteNoeudRequis(reponse, QStringLiteral("//NumFSE")).trimmed();
    // The claim number goes into the histo, detail and ActesFSE rows alike, so a node holding only
    // blanks is refused just as a missing one is.
    if (h.numFSE.isEmpty())
        throw ReponseFSEIllisible(QStringLiteral("La réponse du service ne donne pas de N° de FSE."));
    h.codePrat = codePrat;
    h.numPatient = numPatient.texte();
    // Nodes read with textOf get no presence check here, unlike the claim number and the claim's
    // own amounts, which go through texteNoeudRequis.
    h.nomPatient = reponse.textOf(QStringLiteral("//NomPatro"));
    h.prenomPatient = reponse.textOf(QStringLiteral("//Prenom"));
    h.numSS = reponse.textOf(QStringLiteral("//NumImmat"));
    h.dateEnvoi = dateEnvoi;
    h.lettreValid = lettre;
    const Currency facture =
        montantRequis(texteNoeudRequis(reponse, QStringLiteral("//MontantFacture")), QStringLiteral("MontantFacture"));
    const Currency amo =
        montantRequis(texteNoeudRequis(reponse, QStringLiteral("//MontantAMO")), QStringLiteral("MontantAMO"));
    // The arithmetic below keeps using the Currency values; the double and the formatted text are
    // only the stored forms.
    h.montantFacture = facture.toDouble();
    h.montantRemboursable = FormateMontantFSECree(amo);
    h.tiersPayant = reponse.textOf(QStringLiteral("//TiersPayant"));
    h.cmu = CalculeCmu(reponse.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")));
    h.modeReglement = CalculeModeReglement(reponse.textOf(QStringLiteral("//ModeReglement")));
    h.etat = CalculeEtatCreation(reponse.textOf(QStringLiteral("//ModeSecur")));
    // The complementary insurer's part counts only where the insurers pay the practitioner.
    Currency rembourse = amo;
    // MontantTheAMC is required only under these three codes, so a reply with another code is
    // accepted without it. montantRemboursable is already set at this point and keeps the
    // MontantAMO share alone.
    if (h.tiersPayant == QLatin1String("2") || h.tiersPayant == QLatin1String("3") ||
        h.tiersPayant == QLatin1String("4"))
        rembourse +=
            montantRequis(texteNoeudRequis(reponse, QStringLiteral("//MontantTheAMC")), QStringLiteral("MontantTheAMC"));
    // With code "2", 5000 in MontantFacture, 3500 in MontantAMO and 1000 in MontantTheAMC, the
    // refund is 45.00 and 5.00 remains. When no rule applies, montantRestant stays empty and is
    // written as Null.
    if (auto r = CalculeMontantRestant(h.tiersPayant, facture, rembourse)) h.montantRestant = FormateMontantFSECree(*r);

    int rang = 0;
    for (const XmlNode& p : reponse.selectNodes(QStringLiteral("//StPrestation"))) {
        ++rang;
        // The children are read by position, not by name. The highest index used below is 18,
        // hence the minimum of 19; a change in their order could shift values without any error.
        const QList<XmlNode> c = p.children();
        if (c.size() < 19)
            throw ReponseFSEIllisible(
                QStringLiteral("La prestation n° %1 de la réponse du service est incomplète.").arg(rang));
        // This label goes into the error messages of all the numbers of the line, so they tell
        // which prestation failed, counted from 1, but not which child.
        const QString quoi = QStringLiteral("la prestation n° %1").arg(rang);
        DetailFSECree d;
        // Only the day is kept: "202503120000" becomes "20250312".
        d.dateExecution = c[1].text().left(8);
        d.code = c[3].text();
        const Currency montant = montantRequis(c[5].text(), quoi);
        // The coefficient is read as a whole number of hundredths of any size: 400.00 is kept as is.
        d.coefficient = double(entierRequis(c[7].text(), quoi)) / 100.0;
        // The refund of a line is the sum of children 13 and 18. With 2300 in child 5, 1610 and
        // 460 in these two, and code "2", the refund is 20.70 and 2.30 remains.
        const Currency remb = montantRequis(c[13].text(), quoi) + montantRequis(c[18].text(), quoi);
        d.montant = montant.toDouble();
        d.montantRemboursable = FormateMontantFSECree(remb);
        if (auto r = CalculeMontantRestant(h.tiersPayant, montant, remb)) d.montantRestant = FormateMontantFSECree(*r);
        e.details.push_back(std::move(d));
    }
    return e;
}

void EnregistreFSE(UnitOfWork& u, const EnregistrementFSE& fse, common::NumeroPatient numPatient,
                   const std::vector<long long>& actes) {
    Database& db = u.base(common::Bases::FSE());
    const HistoFSECreee& h = fse.histo;
    // Values are bound by position: a column added here needs its question mark and its value at
    // the same place in the list.
    db.execute(QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, NomPatient, PrenomPatient, NumSS, "
                              "DateEnvoi, LettreValid, MontantFacture, MontantRemboursable, MontantRestant, "
                              "TiersPayant, cmu, ModeReglement, Etat) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?)"),
               {h.numFSE, h.codePrat, h.numPatient, h.nomPatient, h.prenomPatient, h.numSS, h.dateEnvoi, h.lettreValid,
                h.montantFacture, h.montantRemboursable, texteOuNull(h.montantRestant), h.tiersPayant, h.cmu,
                h.modeReglement, h.etat});
    std::vector<platform::db::Params> details;
    details.reserve(fse.details.size());
    for (const DetailFSECree& d : fse.details)
        details.push_back({h.numFSE, h.codePrat, d.dateExecution, d.code, d.coefficient, d.montant,
                           d.montantRemboursable, texteOuNull(d.montantRestant)});
    // A reply without any prestation is valid and simply writes no detail row.
    if (!details.empty())
        db.executeMany(QStringLiteral("insert into detail (NumFSE, CodePrat, DateExecution, Code, Coefficient, "
                                      "Montant, MontantRemboursable, MontantRestant) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                       details);
    std::set<long long> vus;
    std::vector<platform::db::Params> liens;
    // insert(a).second is true only the first time a number is seen, so acts 7, 9, 7 give two
    // links, 7 then 9.
    for (long long a : actes)
        if (vus.insert(a).second) liens.push_back({h.numFSE, h.codePrat, numPatient.valeur(), a});
    if (!liens.empty())
        db.executeMany(
            QStringLiteral("insert into ActesFSE (NumFSE, CodePrat, NumPatient, NumActe) values (?, ?, ?, ?)"), liens);
}

void MajBaseFSE() {
    const schema::DatabaseDef* def = schema::findDatabase(QStringLiteral("FSE.mdb"));
    const schema::TableDef* detail = def ? def->table(QStringLiteral("detail")) : nullptr;
    const schema::TableDef* actes = def ? def->table(QStringLiteral("ActesFSE")) : nullptr;
    const schema::TableDef* histo = def ? def->table(QStringLiteral("histo")) : nullptr;
    const schema::TableDef* compteurs = def ? def->table(QStringLiteral("CompteursService")) : nullptr;
    // All four definitions must be found before the database is opened; if one is absent, the
    // function returns with the file untouched.
    if (!detail || !actes || !histo || !compteurs) return;
    Database db(common::Bases::FSE());
    // The column is taken from the schema definition rather than spelled out here, so its type is
    // set in one place.
    if (const platform::db::FieldDef* f = detail->field(QStringLiteral("CodePrat")))
        db.addFieldIfMissing(QStringLiteral("detail"), *f);
    db.createTableIfMissing(*actes);
    db.createTableIfMissing(*compteurs);
    // The history window's index (practitioner, sending date), missing from older files.
    for (const platform::db::IndexDef& i : histo->indexes)
        if (!i.primary) db.createIndex(QStringLiteral("histo"), i);
}

}  // namespace claims
