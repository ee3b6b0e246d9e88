// The claims operations of the stand-in: creation, sending in batches, states, batches, desk and
// deletion (StandInClaimsService.h tells each request, its reply and its refusals).
#include "platform/claims/StandInOperations.h"

#include "platform/claims/ClaimsContext.h"

#include "platform/fs/Paths.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::claims::standin {

using platform::xml::Encoding;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// New store files declare UTF-8, whereas replies leave in Latin-1 through answer().
const QString kStoreDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// One file per practitioner. The number becomes part of the file name, so it must have passed
// validIdNat first, as each operation here ensures.
QString claimsFile(const QString& folder, const QString& idNat) {
    return folder + QStringLiteral("\\FSE\\") + idNat + QStringLiteral(".xml");
}
QString batchesFile(const QString& folder, const QString& idNat) {
    return folder + QStringLiteral("\\Lots\\") + idNat + QStringLiteral(".xml");
}
// A single file for all practitioners, with one Praticien node for each.
QString countersFile(const QString& folder) { return folder + QStringLiteral("\\Compteurs.xml"); }

// A file of the service, or a new document with that root when there is none yet. False when the
// file is there but cannot be read: the operation refuses rather than overwrite it.
bool loadStore(const QString& path, const QString& root, XmlDocument& doc) {
    // A file that parses but has another root also counts as unreadable. A missing file is no
    // error: the new document exists in memory until an operation saves it.
    if (platform::fs::fileExists(path)) return doc.load(path) && doc.documentElement().name() == root;
    return doc.loadXml(kStoreDeclaration + QLatin1Char('<') + root + QStringLiteral("/>"));
}

// The result is 0 for refusals too: what went wrong is told by the reply's Code, while a non-zero
// result is kept for an unknown reader or function.
Outcome answer(const XmlDocument& reply) { return {0, reply.toBytes(Encoding::Latin1), {}}; }

// Accepts a sign and surrounding spaces; "12,5" and an empty text fail. On failure *value is left
// as it was, so callers set it beforehand.
bool isWhole(const QString& s, long long* value = nullptr) {
    bool ok = false;
    const long long v = s.trimmed().toLongLong(&ok);
    if (ok && value) *value = v;
    return ok;
}

// A text that is not a whole number counts as 0, which is how empty counters and amounts are read.
long long whole(const QString& s) {
    long long v = 0;
    isWhole(s, &v);
    return v;
}

// Only the first 8 characters are judged: "202401310000" passes on its "20240131". "20240230" has
// eight digits but fails at the calendar check.
bool isDate8(const QString& s) {
    const QString d = s.left(8);
    if (d.size() != 8) return false;
    for (const QChar c : d)
        if (!c.isDigit()) return false;
    return QDate::fromString(d, QStringLiteral("yyyyMMdd")).isValid();
}

// Claim and batch numbers compare as numbers when both are, else as texts.
bool sameNumber(const QString& a, const QString& b) {
    // "007" and "7" are the same number, while "A7" and "7" are compared as texts and differ.
    long long x = 0, y = 0;
    if (isWhole(a, &x) && isWhole(b, &y)) return x == y;
    return a.trimmed() == b.trimmed();
}

QString childText(const XmlNode& scope, const char* name) { return scope.child(QString::fromLatin1(name)).text(); }

// Changes the first node of that name at any depth below scope. When there is none, the new node
// becomes a direct child of scope, wherever the name usually stands.
void setNode(XmlNode scope, const QString& name, const QString& value) {
    XmlNode n = scope.selectSingleNode(QStringLiteral(".//") + name);
    if (n.isNull())
        scope.appendElement(name, value);
    else
        n.setText(value);
}

Outcome refuse(const Request& r, const QString& code, const QString& label, bool perClaim = false) {
    // The modifications are applied to refusals as well, so a scenario can replace the code or the
    // label of a refusal.
    XmlDocument reply = newReply(code, label);
    applyModifications(reply, r.modifications, perClaim);
    return answer(reply);
}

// A reader is a folder under Lecteurs. A blank name is refused first, since it names no folder of
// its own.
bool readerKnown(const QString& folder, const QString& reader) {
    QString path;
    return !reader.trimmed().isEmpty() &&
           platform::fs::childPath(folder + QStringLiteral("\\Lecteurs"), reader.trimmed(), &path) &&
           platform::fs::folderExists(path);
}

// The reader holds an insurance card of that number.
bool readerHoldsCard(const QString& folder, const QString& reader, const QString& numImmat) {
    // A missing or unreadable card file and another card's number all give false, which
    // createClaim turns into degraded mode instead of a refusal.
    QString path;
    if (!platform::fs::childPath(folder + QStringLiteral("\\Lecteurs"), reader.trimmed(), &path)) return false;
    const QString file = path + QStringLiteral("\\CarteVitale.xml");
    XmlDocument card;
    return platform::fs::fileExists(file) && card.load(file) &&
           card.textOf(QStringLiteral("//NumImmat")) == numImmat.trimmed();
}

// The practitioner's counters (made at 0 on first use).
XmlNode counters(XmlDocument& doc, const QString& idNat) {
    // The number stands between quotes in the XPath, which holds because validIdNat admits only
    // letters and digits. A node added below reaches the disk only if the caller saves doc.
    XmlNode p = doc.selectSingleNode(QStringLiteral("/Compteurs/Praticien[@IdNat='%1']").arg(idNat));
    if (!p.isNull()) return p;
    p = doc.documentElement().appendElement(QStringLiteral("Praticien"));
    p.setAttribute(QStringLiteral("IdNat"), idNat);
    p.appendElement(QStringLiteral("FSE"), QStringLiteral("0"));
    p.appendElement(QStringLiteral("Lot"), QStringLiteral("0"));
    return p;
}

void raiseCounter(XmlNode practitioner, const char* name, long long value) {
    XmlNode c = practitioner.child(QString::fromLatin1(name));
    // A counter only goes up: at 120, a claim numbered 118 leaves it at 120, so a low number
    // forced by a scenario does not bring back numbers already used. A text that is not a number
    // counts as 0 and changes nothing.
    if (value > whole(c.text())) c.setText(QString::number(value));
}

// The next number of a counter ("FSE" or "Lot") after `last`, the folder's own: drawn from the
// practice's numbering when the program gives one (every workstation then draws from the same), else
// one more; nothing when the practice's numbering cannot draw it.
std::optional<long long> nextNumber(const QString& idNat, const char* kind, long long last) {
    const auto& numbering = claimsContext().numbering;
    // With 41 as the folder's last number and no practice numbering, the answer is 42. With one,
    // 42 is only the floor it is asked to respect, and the number drawn may be higher.
    if (!numbering) return last + 1;
    return numbering(idNat, QString::fromLatin1(kind), last + 1);
}

// Both callers return this before their first save, so the service's files are as they were.
Outcome numberingFailed(const Request& r) {
    return refuse(r, QStringLiteral("92"),
                  QStringLiteral("Le service de télétransmission n'a pas pu tirer de numéro : rien n'a été fait."));
}

// What the insurers owe the practitioner of a claim, in cents, by its direct-payment code.
long long dueToPractitioner(const XmlNode& claim) {
    // For a claim with 7000 from the AMO and 3000 from the AMC: code 2 gives 7000, code 3 gives
    // 10000, code 4 gives 3000, and another code, such as 1, gives 0.
    const QString tp = childText(claim, "TiersPayant");
    const long long amo = whole(childText(claim, "MontantAMO")), amc = whole(childText(claim, "MontantTheAMC"));
    if (tp == QLatin1String("2")) return amo;
    if (tp == QLatin1String("3")) return amo + amc;
    if (tp == QLatin1String("4")) return amc;
    return 0;
}

bool byNumber(const XmlNode& a, const XmlNode& b) {
    // A number that cannot be read sorts as 0, ahead of the others. Used with stable_sort, equal
    // numbers keep the order of the file.
    return whole(childText(a, "NumFse")) < whole(childText(b, "NumFse"));
}

bool invalidIdNat(const Request& r, const QString& idNat, Outcome* out, bool perClaim = false) {
    // True means refused: *out then holds the answer, and the caller returns it at once. Otherwise
    // *out is not touched.
    if (validIdNat(idNat)) return false;
    *out =
        refuse(r, QStringLiteral("20"),
               QStringLiteral("Identifiant national du praticien absent ou incorrect : « %1 ».").arg(idNat), perClaim);
    return true;
}

Outcome unreadableStore(const Request& r, const QString& path) {
    return refuse(r, QStringLiteral("90"),
                  QStringLiteral("Le service de télétransmission ne peut pas lire son fichier « %1 ».").arg(path));
}

// Read after applyModifications, so a code forced by the scenario decides whether the operation is
// carried out.
QString codeOf(const XmlDocument& reply) { return reply.textOf(QStringLiteral("/Reponse/Code")); }

// ---------------------------------------------------------------------------------------------------
Outcome createClaim(const Request& r) {
    // Checks the request, draws a number, computes the reply, lets the scenario alter it and only
    // then stores the claim as that reply describes it. Each return before the saves leaves the
    // service's files unchanged.
    const XmlDocument& q = *r.document;
    const QString reader = q.textOf(QStringLiteral("//IdLecteur"));
    // An unknown reader is told by the result alone, without a reply document; the later refusals
    // carry a code and a label.
    if (!readerKnown(r.folder, reader)) return {StandInClaimsService::kUnknownReader, {}, {}};

    const QString idNat = q.textOf(QStringLiteral("//StPS/IdentNat"));
    if (idNat.isEmpty())
        return refuse(
            r, QStringLiteral("10"),
            QStringLiteral("La carte du professionnel de santé n'a pas été lue : identifiant national absent."));
    if (!validIdNat(idNat))
        return refuse(r, QStringLiteral("10"),
                      QStringLiteral("Identifiant national du professionnel de santé incorrect : « %1 ».").arg(idNat));
    const QString idFac = q.textOf(QStringLiteral("//StPS/StSituation/NumIdentFact"));
    if (idFac.isEmpty())
        return refuse(r, QStringLiteral("11"),
                      QStringLiteral("L'identifiant de facturation du praticien est absent de la FSE."));
    // Only the first zone under StVitale is billed. The name comes from that zone, while the
    // registration number belongs to the card as a whole.
    const XmlNode zone = q.selectSingleNode(QStringLiteral("//StVitale/StBenefZone"));
    const QString numImmat = q.textOf(QStringLiteral("//StVitale/NumImmat"));
    if (zone.isNull() || childText(zone, "NomPatro").isEmpty() || numImmat.isEmpty())
        return refuse(
            r, QStringLiteral("12"),
            QStringLiteral("Bénéficiaire incomplet : le nom et le numéro d'immatriculation sont nécessaires."));
    const QList<XmlNode> prestations = q.selectNodes(QStringLiteral("//StFse/StPrestation"));
    if (prestations.isEmpty()) return refuse(r, QStringLiteral("13"), QStringLiteral("Aucune prestation à facturer."));

    // The beneficiary's own insurer comes first; StMutuelle serves only when the zone names none.
    // If both are empty, the complementary share is 0 on each line.
    QString identMutuelle = childText(zone, "IdentMutuelle");
    if (identMutuelle.isEmpty()) identMutuelle = q.textOf(QStringLiteral("//StMutuelle/IdentMutuelle"));
    // The invoice's own node is tried first, then one anywhere in the request. The last resort,
    // "1", is a code for which dueToPractitioner gives 0.
    QString tiersPayant = q.textOf(QStringLiteral("//StFacture/TiersPayant"));
    if (tiersPayant.isEmpty()) tiersPayant = q.textOf(QStringLiteral("//TiersPayant"));
    if (tiersPayant.isEmpty()) tiersPayant = QStringLiteral("1");
    // Secured mode takes two things: a TypeCarte node in the request, even an empty one, and a
    // card with the same number in the reader. The mode is stored with the claim, and stateOf
    // later lets only mode 3 reach "PAY".
    const bool secured = !q.selectSingleNode(QStringLiteral("//StVitale/TypeCarte")).isNull() &&
                         readerHoldsCard(r.folder, reader, numImmat);
    const bool complementary = !identMutuelle.isEmpty();

    XmlDocument counterDoc;
    if (!loadStore(countersFile(r.folder), QStringLiteral("Compteurs"), counterDoc))
        return unreadableStore(r, countersFile(r.folder));
    // The number is drawn before the prestations are checked. A refusal below, or a request that
    // is not carried out, leaves a number from the practice's numbering unused, so gaps can occur;
    // the folder's own counter is not saved in those cases.
    const std::optional<long long> drawn =
        nextNumber(idNat, "FSE", whole(counters(counterDoc, idNat).child(QStringLiteral("FSE")).text()));
    if (!drawn) return numberingFailed(r);
    const long long number = *drawn;

    XmlDocument reply =
        newReply(QStringLiteral("0"), QStringLiteral("FSE n° %1 créée en mode %2.")
                                          .arg(number)
                                          .arg(secured ? QStringLiteral("sécurisé") : QStringLiteral("dégradé")));
    XmlNode root = reply.documentElement();
    root.appendElement(QStringLiteral("NumFSE"), QString::number(number));
    root.appendElement(QStringLiteral("ModeSecur"), secured ? QStringLiteral("3") : QStringLiteral("2"));
    XmlNode benef = root.appendElement(QStringLiteral("StBenef"));
    benef.appendElement(QStringLiteral("NumImmat"), numImmat);
    benef.appendElement(QStringLiteral("NomPatro"), childText(zone, "NomPatro"));
    benef.appendElement(QStringLiteral("Prenom"), childText(zone, "Prenom"));
    benef.appendElement(QStringLiteral("DateNaissance"), childText(zone, "DateNaissance"));
    root.appendElement(QStringLiteral("StMutuelle")).appendElement(QStringLiteral("IdentMutuelle"), identMutuelle);
    XmlNode invoice = root.appendElement(QStringLiteral("StFacture"));
    invoice.appendElement(QStringLiteral("TiersPayant"), tiersPayant);
    invoice.appendElement(QStringLiteral("ModeReglement"), q.textOf(QStringLiteral("//ModeReglement")));
    // These total nodes must stand before StFse. The storing step reads "//MontantAMO" and takes
    // the first match, and each prestation line has a MontantAMO of its own: placed after the
    // lines, the total would lose to the first line's amount.
    XmlNode totalFacture = invoice.appendElement(QStringLiteral("MontantFacture"));
    XmlNode totalAmo = invoice.appendElement(QStringLiteral("MontantAMO"));
    XmlNode totalAmc = invoice.appendElement(QStringLiteral("MontantTheAMC"));
    XmlNode totalAssure = invoice.appendElement(QStringLiteral("MontantAssure"));
    XmlNode lines = invoice.appendElement(QStringLiteral("StFse"));

    long long facture = 0, amoTotal = 0, amcTotal = 0;
    int index = 0;
    for (const XmlNode& p : prestations) {
        ++index;
        const QString date = childText(p, "DateExecution"), code = childText(p, "Code");
        const QString montantText = childText(p, "Montant"), coefText = childText(p, "Coefficient");
        long long montant = 0, coefficient = 0;
        QString fault;
        // The first fault found is the one reported, with the line counted from 1. A negative
        // amount is refused; a negative coefficient passes.
        if (!isDate8(date))
            fault = QStringLiteral("date « %1 »").arg(date);
        else if (code.isEmpty())
            fault = QStringLiteral("code absent");
        else if (!isWhole(montantText, &montant) || montant < 0)
            fault = QStringLiteral("montant « %1 »").arg(montantText);
        else if (!isWhole(coefText, &coefficient))
            fault = QStringLiteral("coefficient « %1 »").arg(coefText);
        if (!fault.isEmpty())
            return refuse(r, QStringLiteral("14"),
                          QStringLiteral("Prestation %1 illisible : %2.").arg(index).arg(fault));
        const QString qualif = childText(p, "QualifDepense");
        const bool refunded = qualif != QLatin1String("N");
        // Amounts are whole cents. For 2892, 70 % is 2024.4, rounded to 2024, and the
        // complementary share is the rest, 868. Taking the rest, and not a rounded 30 %, makes the
        // two shares add up to the amount exactly. A line marked "N" gets 0 for both.
        const long long amo = refunded ? std::llround(double(montant) * 70.0 / 100.0) : 0;
        const long long amc = refunded && complementary ? montant - amo : 0;
        facture += montant;
        amoTotal += amo;
        amcTotal += amc;
        XmlNode line = lines.appendElement(QStringLiteral("StPrestation"));
        // Montant is taken as the full price of the line: Quantite and Coefficient are copied, not
        // multiplied in. A line without refund has a base of 0 and its whole amount as
        // MontantDepassement.
        const std::pair<const char*, QString> children[] = {
            {"SoumisEP", childText(p, "SoumisEP")},
            {"DateExecution", date},
            {"LieuExecution", childText(p, "LieuExecution")},
            {"Code", code},
            {"Quantite", childText(p, "Quantite")},
            {"Montant", QString::number(montant)},
            {"IdentAppareil", childText(p, "IdentAppareil")},
            {"Coefficient", QString::number(coefficient)},
            {"QualifDepense", qualif},
            {"DentTraitee", childText(p, "DentTraitee")},
            {"CodeJustifTM", childText(p, "CodeJustifTM")},
            {"PrixUnitaire", QString::number(montant)},
            {"BaseRemboursement", QString::number(refunded ? montant : 0)},
            {"MontantAMO", QString::number(amo)},
            {"TauxAMO", refunded ? QStringLiteral("70") : QStringLiteral("0")},
            {"CodeExoneration", QStringLiteral("0")},
            {"MontantDepassement", QString::number(refunded ? 0 : montant)},
            {"TauxAMC", amc ? QStringLiteral("30") : QStringLiteral("0")},
            {"MontantAMC", QString::number(amc)},
            {"MontantAssure", QString::number(montant - amo - amc)},
        };
        for (const auto& [name, value] : children) line.appendElement(QString::fromLatin1(name), value);
    }
    totalFacture.setText(QString::number(facture));
    totalAmo.setText(QString::number(amoTotal));
    totalAmc.setText(QString::number(amcTotal));
    // What no insurer pays. With a refunded line of 2892 and an "N" line of 5000, for a patient
    // with an insurer: 7892 - 2024 - 868 = 5000.
    totalAssure.setText(QString::number(facture - amoTotal - amcTotal));

    applyModifications(reply, r.modifications, false);
    // A request not to be carried out, or a reply whose code the scenario changed, is answered
    // here and stores nothing.
    if (!r.carryOut || codeOf(reply) != QLatin1String("0")) return answer(reply);

    // The claim as the (possibly forced) reply gives it.
    XmlDocument store;
    const QString file = claimsFile(r.folder, idNat);
    if (!loadStore(file, QStringLiteral("Factures"), store)) return unreadableStore(r, file);
    const QString numFse = reply.textOf(QStringLiteral("//NumFSE"));
    XmlNode claim = store.documentElement().appendElement(QStringLiteral("Fse"));
    // Taken from the reply and not from the variables above, so values forced by the scenario are
    // what later operations see. IdFac and the reader are not in the reply and come from the
    // request. The empty NumLot marks the claim as unsent; the node must exist, because sendClaims
    // fills it in place.
    const std::pair<const char*, QString> fields[] = {
        {"NumFse", numFse},
        {"IdFac", idFac},
        {"Lecteur", reader},
        {"DateCreation", r.clock.toString(QStringLiteral("yyyyMMdd"))},
        {"HeureCreation", r.clock.toString(QStringLiteral("hhmmss"))},
        {"ModeSecur", reply.textOf(QStringLiteral("//ModeSecur"))},
        {"NumImmat", reply.textOf(QStringLiteral("//StBenef/NumImmat"))},
        {"NomPatro", reply.textOf(QStringLiteral("//StBenef/NomPatro"))},
        {"Prenom", reply.textOf(QStringLiteral("//StBenef/Prenom"))},
        {"DateNaissance", reply.textOf(QStringLiteral("//StBenef/DateNaissance"))},
        {"IdentMutuelle", reply.textOf(QStringLiteral("//StMutuelle/IdentMutuelle"))},
        {"TiersPayant", reply.textOf(QStringLiteral("//TiersPayant"))},
        {"ModeReglement", reply.textOf(QStringLiteral("//ModeReglement"))},
        {"MontantFacture", reply.textOf(QStringLiteral("//MontantFacture"))},
        {"MontantAMO", reply.textOf(QStringLiteral("//MontantAMO"))},
        {"MontantTheAMC", reply.textOf(QStringLiteral("//MontantTheAMC"))},
        {"NumLot", QString()},
        {"DateLot", QString()},
    };
    for (const auto& [name, value] : fields) claim.appendElement(QString::fromLatin1(name), value);
    claim.appendElement(QStringLiteral("NbPrestations"),
                        QString::number(reply.selectNodes(QStringLiteral("//StPrestation")).size()));
    // Uses the number in the reply: if the scenario forced a higher one, the folder's counter
    // follows it.
    raiseCounter(counters(counterDoc, idNat), "FSE", whole(numFse));
    // The counter is saved first, and the claim only if that worked: a failure in between skips a
    // number, where the reverse order could give the same number twice.
    if (!counterDoc.save(countersFile(r.folder)) || !store.save(file))
        return refuse(r, QStringLiteral("91"),
                      QStringLiteral("Le service de télétransmission n'a pas pu enregistrer la FSE."));
    return answer(reply);
}

// ---------------------------------------------------------------------------------------------------
Outcome sendClaims(const Request& r) {
    // Gathers the unsent claims, cuts them into numbered batches and describes this in the reply.
    // The files are then updated from that reply, after the scenario has had its say.
    const XmlDocument& q = *r.document;
    const QString reader = q.textOf(QStringLiteral("//IdLecteur"));
    if (!readerKnown(r.folder, reader)) return {StandInClaimsService::kUnknownReader, {}, {}};
    const QString idNat = q.textOf(QStringLiteral("//IdNat")), idFac = q.textOf(QStringLiteral("//IdFac"));
    Outcome out;
    if (invalidIdNat(r, idNat, &out)) return out;
    XmlDocument store;
    const QString file = claimsFile(r.folder, idNat);
    if (!loadStore(file, QStringLiteral("Factures"), store)) return unreadableStore(r, file);
    std::vector<XmlNode> waiting;
    // An empty NumLot means not yet sent. An empty IdFac in the request takes the practitioner's
    // claims under every billing number.
    for (const XmlNode& c : store.selectNodes(QStringLiteral("/Factures/Fse")))
        if (childText(c, "NumLot").isEmpty() && (idFac.isEmpty() || childText(c, "IdFac") == idFac))
            waiting.push_back(c);
    if (waiting.empty())
        return refuse(r, QStringLiteral("0316003000000"), QStringLiteral("Aucune FSE à télétransmettre."));
    // Sorted before the cutting, so that batches fill up in the order of claim numbers and not in
    // file order.
    std::stable_sort(waiting.begin(), waiting.end(), byNumber);

    XmlDocument counterDoc;
    if (!loadStore(countersFile(r.folder), QStringLiteral("Compteurs"), counterDoc))
        return unreadableStore(r, countersFile(r.folder));
    long long lot = whole(counters(counterDoc, idNat).child(QStringLiteral("Lot")).text());
    const QString dateLot = r.clock.toString(QStringLiteral("yyyyMMdd"));
    // Division rounded up: exactly kClaimsPerBatch claims make 1 batch, one more makes 2.
    const int batches =
        int((waiting.size() + StandInClaimsService::kClaimsPerBatch - 1) / StandInClaimsService::kClaimsPerBatch);
    XmlDocument reply =
        newReply(QStringLiteral("0"),
                 QStringLiteral("%1 FSE télétransmise(s) en %2 lot(s).").arg(qsizetype(waiting.size())).arg(batches));
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // The first claim of each group draws the number that the rest of the group shares. The
        // last number drawn is passed on as the starting point: from 7, without practice
        // numbering, two batches get 8 and 9, although the counter in the document still says 7.
        if (i % StandInClaimsService::kClaimsPerBatch == 0) {
            const std::optional<long long> drawn = nextNumber(idNat, "Lot", lot);
            if (!drawn) return numberingFailed(r);
            lot = *drawn;
        }
        XmlNode e = reply.documentElement().appendElement(QStringLiteral("StLotEnvoi"));
        e.appendElement(QStringLiteral("NumFse"), childText(waiting[i], "NumFse"));
        e.appendElement(QStringLiteral("NumLot"), QString::number(lot));
        e.appendElement(QStringLiteral("DateLot"), dateLot);
    }
    // Here a modification that names a claim changes that claim's StLotEnvoi alone; one that names
    // none works on the whole reply.
    applyModifications(reply, r.modifications, true);
    if (!r.carryOut || codeOf(reply) != QLatin1String("0")) return answer(reply);

    XmlDocument batchDoc;
    const QString batchFile = batchesFile(r.folder, idNat);
    if (!loadStore(batchFile, QStringLiteral("Lots"), batchDoc)) return unreadableStore(r, batchFile);
    XmlNode practitioner = counters(counterDoc, idNat);
    for (const XmlNode& e : reply.selectNodes(QStringLiteral("//StLotEnvoi"))) {
        const QString numFse = childText(e, "NumFse"), numLot = childText(e, "NumLot"), date = childText(e, "DateLot");
        // Only a claim still without a batch is taken, and only one per entry. If two claims share
        // a number, the first entry marks the first claim and the second entry then finds the
        // other.
        for (XmlNode c : store.selectNodes(QStringLiteral("/Factures/Fse")))
            if (sameNumber(childText(c, "NumFse"), numFse) && childText(c, "NumLot").isEmpty()) {
                c.child(QStringLiteral("NumLot")).setText(numLot);
                c.child(QStringLiteral("DateLot")).setText(date);
                break;
            }
        XmlNode batch;
        // Looked up for each entry, because the scenario may have changed batch numbers: a claim
        // joins a batch already in the file when the texts of the numbers are equal.
        for (const XmlNode& b : batchDoc.selectNodes(QStringLiteral("/Lots/Lot")))
            if (childText(b, "NumLot") == numLot) batch = b;
        // The date is that of the first claim put in the batch. IdFac is the request's, so it is
        // empty when the request named none.
        if (batch.isNull()) {
            batch = batchDoc.documentElement().appendElement(QStringLiteral("Lot"));
            batch.appendElement(QStringLiteral("NumLot"), numLot);
            batch.appendElement(QStringLiteral("DateLot"), date);
            batch.appendElement(QStringLiteral("IdFac"), idFac);
        }
        batch.appendElement(QStringLiteral("NumFse"), numFse);
        raiseCounter(practitioner, "Lot", whole(numLot));
    }
    // Counters first again: if a later save fails, the batch numbers are skipped and not handed
    // out a second time.
    if (!counterDoc.save(countersFile(r.folder)) || !store.save(file) || !batchDoc.save(batchFile))
        return refuse(r, QStringLiteral("91"),
                      QStringLiteral("Le service de télétransmission n'a pas pu enregistrer l'envoi."));
    return answer(reply);
}

// ---------------------------------------------------------------------------------------------------
// The sent claims of a period, by batch then number; false (with the refusal in *out) when refused.
bool sentClaimsOfPeriod(const Request& r, XmlDocument& store, std::vector<XmlNode>& found, Outcome* out) {
    // The nodes in found belong to store, which is why the caller supplies both and keeps them
    // together. Refusals are made per claim, so a modification aimed at one claim does not alter
    // them.
    const XmlDocument& q = *r.document;
    const QString idNat = q.textOf(QStringLiteral("//IdNat"));
    if (invalidIdNat(r, idNat, out, true)) return false;
    const QString from = q.textOf(QStringLiteral("//DateDebut")), to = q.textOf(QStringLiteral("//DateFin"));
    if (!isDate8(from) || !isDate8(to)) {
        *out = refuse(r, QStringLiteral("21"),
                      QStringLiteral("Période de consultation incorrecte : du « %1 » au « %2 ».").arg(from, to), true);
        return false;
    }
    const QString file = claimsFile(r.folder, idNat);
    if (!loadStore(file, QStringLiteral("Factures"), store)) {
        *out = unreadableStore(r, file);
        return false;
    }
    for (const XmlNode& c : store.selectNodes(QStringLiteral("/Factures/Fse"))) {
        // Dates written yyyymmdd sort as texts in calendar order, so no conversion is needed. Both
        // ends count: a batch of 20240131 is within a period ending on 20240131.
        const QString date = childText(c, "DateLot").left(8);
        if (!childText(c, "NumLot").isEmpty() && date >= from.left(8) && date <= to.left(8)) found.push_back(c);
    }
    // Batch numbers compare as numbers, so 9 comes before 10. Claims of one batch and date end up
    // side by side, and consultBatches depends on that.
    std::stable_sort(found.begin(), found.end(), [](const XmlNode& a, const XmlNode& b) {
        const QString da = childText(a, "DateLot"), db = childText(b, "DateLot");
        if (da != db) return da < db;
        const long long la = whole(childText(a, "NumLot")), lb = whole(childText(b, "NumLot"));
        if (la != lb) return la < lb;
        return byNumber(a, b);
    });
    return true;
}

Outcome consultClaims(const Request& r) {
    XmlDocument store;
    std::vector<XmlNode> found;
    Outcome out;
    if (!sentClaimsOfPeriod(r, store, found, &out)) return out;
    const QDate day = r.clock.date();
    // This count is provisional: claims left out below are not listed, and the label is rewritten
    // after the loop.
    XmlDocument reply =
        newReply(QStringLiteral("0"), QStringLiteral("%1 FSE sur la période.").arg(qsizetype(found.size())));
    int listed = 0;
    for (const XmlNode& c : found) {
        const ClaimState state = stateOf(c, day);
        // Nothing has come back for it yet, unless the scenario speaks of it.
        const bool aimedAt = std::any_of(r.modifications.begin(), r.modifications.end(), [&](const Modification& m) {
            return !m.fse.isEmpty() && sameNumber(m.fse, childText(c, "NumFse"));
        });
        // A claim the scenario names is listed even without a state: applyModifications needs its
        // Fse node to have something to change.
        if (state.etat.isEmpty() && !aimedAt) continue;
        ++listed;
        // The amount due is shown as refundable in any state, but as refunded only once the state
        // is "PAY": with 10000 due, "APA" shows 0 refunded and 10000 refundable.
        const long long due = dueToPractitioner(c);
        XmlNode f = reply.documentElement().appendElement(QStringLiteral("Fse"));
        f.appendElement(QStringLiteral("NumFacture"), childText(c, "NumFse"));
        f.appendElement(QStringLiteral("EtatFSE"), state.etat);
        f.appendElement(QStringLiteral("NumLot"), childText(c, "NumLot"));
        f.appendElement(QStringLiteral("DateLot"), childText(c, "DateLot"));
        f.appendElement(QStringLiteral("CodeRejet"), state.codeRejet);
        f.appendElement(QStringLiteral("LibelleRejet"), state.libelleRejet);
        f.appendElement(QStringLiteral("MontantRembourse"),
                        QString::number(state.etat == QLatin1String("PAY") ? due : 0));
        f.appendElement(QStringLiteral("MontantRemboursable"), QString::number(due));
    }
    // Set before the modifications, so that a label forced by the scenario prevails.
    reply.setTextOf(QStringLiteral("/Reponse/Libelle"), QStringLiteral("%1 FSE sur la période.").arg(listed));
    applyModifications(reply, r.modifications, true);
    return answer(reply);
}

Outcome consultBatches(const Request& r) {
    XmlDocument store;
    std::vector<XmlNode> found;
    Outcome out;
    if (!sentClaimsOfPeriod(r, store, found, &out)) return out;
    const QDate day = r.clock.date();
    XmlDocument reply = newReply(QStringLiteral("0"), QString());
    XmlNode batch;
    int count = 0;
    for (const XmlNode& c : found) {
        // A new Lot starts whenever the number differs from the previous claim's. Sorted claims of
        // batches 8, 8, 9 give two Lots, with NbFse 2 and 1; unsorted, a batch could appear twice.
        if (batch.isNull() || childText(batch, "NumLot") != childText(c, "NumLot")) {
            batch = reply.documentElement().appendElement(QStringLiteral("Lot"));
            batch.appendElement(QStringLiteral("NumLot"), childText(c, "NumLot"));
            batch.appendElement(QStringLiteral("DateLot"), childText(c, "DateLot"));
            batch.appendElement(QStringLiteral("NbFse"), QStringLiteral("0"));
            ++count;
        }
        XmlNode f = batch.appendElement(QStringLiteral("Fse"));
        f.appendElement(QStringLiteral("NumFacture"), childText(c, "NumFse"));
        const QString etat = stateOf(c, day).etat;
        // Each sent claim of the period is listed here, unlike in consultClaims: one without a
        // state is shown as "EXP".
        f.appendElement(QStringLiteral("EtatFSE"), etat.isEmpty() ? QStringLiteral("EXP") : etat);
        XmlNode n = batch.child(QStringLiteral("NbFse"));
        n.setText(QString::number(whole(n.text()) + 1));
    }
    reply.setTextOf(QStringLiteral("/Reponse/Libelle"), QStringLiteral("%1 lot(s) sur la période.").arg(count));
    applyModifications(reply, r.modifications, true);
    return answer(reply);
}

// ---------------------------------------------------------------------------------------------------
Outcome desk(const Request& r) {
    const XmlDocument& q = *r.document;
    const QString idNat = q.textOf(QStringLiteral("//IdNat")), idFac = q.textOf(QStringLiteral("//IdFac"));
    Outcome out;
    if (invalidIdNat(r, idNat, &out)) return out;
    if (idFac.isEmpty())
        return refuse(r, QStringLiteral("22"),
                      QStringLiteral("Identifiant de facturation absent : le bureau ne peut pas s'ouvrir."));
    // The claims are read for the whole practitioner, then narrowed to the billing number of the
    // request, sent and unsent alike.
    std::vector<StandInClaim> shown;
    for (const StandInClaim& c : loadClaims(r.folder, idNat, r.clock.date()))
        if (c.idFac == idFac) shown.push_back(c);
    XmlDocument reply = shown.empty() ? newReply(QStringLiteral("0921001632780"),
                                                 QStringLiteral("Aucune FSE dans le bureau du praticien."))
                                      : newReply(QStringLiteral("0"), QStringLiteral("Bureau du praticien fermé."));
    applyModifications(reply, r.modifications, false);
    out = answer(reply);
    const QString code = codeOf(reply);
    // An empty desk has a code of its own but opens all the same. With another code forced by the
    // scenario, no window is prepared.
    if (r.carryOut && (code == QLatin1String("0") || code == QLatin1String("0921001632780")))
        out.after = [idNat, idFac, shown] { showDesk(idNat, idFac, shown); };
    return out;
}

// ---------------------------------------------------------------------------------------------------
Outcome deleteClaim(const Request& r) {
    const XmlDocument& q = *r.document;
    const QString idNat = q.textOf(QStringLiteral("//IdNat")), idFac = q.textOf(QStringLiteral("//IdFac"));
    const QString numFse = q.textOf(QStringLiteral("//NumFse"));
    Outcome out;
    if (invalidIdNat(r, idNat, &out)) return out;
    XmlDocument store;
    const QString file = claimsFile(r.folder, idNat);
    if (!loadStore(file, QStringLiteral("Factures"), store)) return unreadableStore(r, file);
    XmlNode claim;
    // An empty number must be excluded explicitly: sameNumber would find it equal to a claim whose
    // number is empty. IdFac narrows the search only when the request gives one.
    for (const XmlNode& c : store.selectNodes(QStringLiteral("/Factures/Fse")))
        if (!numFse.isEmpty() && sameNumber(childText(c, "NumFse"), numFse) &&
            (idFac.isEmpty() || childText(c, "IdFac") == idFac)) {
            claim = c;
            break;
        }
    if (claim.isNull())
        return refuse(r, QStringLiteral("30"), QStringLiteral("FSE n° %1 inconnue du service.").arg(numFse));
    // A batch number means the claim has been sent, and from then on it stays in the file.
    if (!childText(claim, "NumLot").isEmpty())
        return refuse(
            r, QStringLiteral("31"),
            QStringLiteral("La FSE n° %1 a déjà été télétransmise : elle ne peut plus être supprimée.").arg(numFse));
    XmlDocument reply = newReply(QStringLiteral("0"), QStringLiteral("FSE n° %1 supprimée.").arg(numFse));
    applyModifications(reply, r.modifications, false);
    if (!r.carryOut || codeOf(reply) != QLatin1String("0")) return answer(reply);
    // Done only after the scenario's changes, so a forced error code leaves the claim in place.
    // The counters are not touched: a deleted claim's number is not given out again by the
    // folder's own counting.
    claim.remove();
    if (!store.save(file))
        return refuse(r, QStringLiteral("91"),
                      QStringLiteral("Le service de télétransmission n'a pas pu supprimer la FSE."));
    return answer(reply);
}

}  // namespace

// Code and Libelle come first, directly under Reponse, where codeOf and the label updates look for
// them by full path.
XmlDocument newReply(const QString& code, const QString& label) {
    XmlDocument reply;
    reply.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse/>"));
    reply.documentElement().appendElement(QStringLiteral("Code"), code);
    reply.documentElement().appendElement(QStringLiteral("Libelle"), label);
    return reply;
}

void applyModifications(XmlDocument& reply, const std::vector<Modification>& modifications, bool perClaim) {
    if (reply.isEmpty()) return;
    // Applied in order, so a later modification overwrites an earlier one on the same node. With
    // perClaim false the claim number is ignored and the changes go to the whole reply.
    for (const Modification& m : modifications) {
        XmlNode scope = reply.documentElement();
        if (perClaim && !m.fse.isEmpty()) {
            scope = XmlNode();
            // The two kinds of entry name their claim differently: an Fse holds it in NumFacture,
            // a StLotEnvoi in NumFse. The first match is the one changed.
            for (const XmlNode& f : reply.selectNodes(QStringLiteral("//Fse | //StLotEnvoi")))
                if (sameNumber(childText(f, f.name() == QLatin1String("Fse") ? "NumFacture" : "NumFse"), m.fse)) {
                    scope = f;
                    break;
                }
            // A claim absent from the reply is passed over. Falling back to the root would change
            // the first node of that name, which may be another claim's.
            if (scope.isNull()) continue;
        }
        for (const auto& [name, value] : m.nodes) setNode(scope, name, value);
    }
}

// One to 40 ASCII letters or digits. The number ends up in file names and in a quoted XPath, so a
// separator, a dot or a quote must not get through.
bool validIdNat(const QString& idNat) {
    if (idNat.isEmpty() || idNat.size() > 40) return false;
    for (const QChar c : idNat)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
    return true;
}

ClaimState stateOf(const XmlNode& claim, const QDate& day) {
    ClaimState s;
    const QString tp = childText(claim, "TiersPayant");
    const QDate sent = QDate::fromString(childText(claim, "DateLot").left(8), QStringLiteral("yyyyMMdd"));
    const bool paysPractitioner = tp == QLatin1String("2") || tp == QLatin1String("3") || tp == QLatin1String("4");
    // No state under a direct-payment code other than 2, 3 or 4, nor for a claim without a valid
    // batch date, as an unsent one.
    if (!paysPractitioner || !sent.isValid()) return s;
    // The state depends on age alone and is not stored. For a batch of 10 January: nothing on the
    // 10th, "VER" on the 11th, "ARL" on the 12th and 13th, and one of the three final states from
    // the 14th on. A day before the sending also gives nothing.
    const qint64 days = sent.daysTo(day);
    if (days < 1) return s;
    if (days == 1)
        s.etat = QStringLiteral("VER");
    else if (days <= 3)
        s.etat = QStringLiteral("ARL");
    else if (tp == QLatin1String("4") && childText(claim, "IdentMutuelle").isEmpty()) {
        // Code 4 asks the insurer alone to pay, which cannot happen without one. This test comes
        // before the one on the mode, so such a claim is rejected even when it was made in
        // degraded mode.
        s.etat = QStringLiteral("NPA");
        s.codeRejet = QStringLiteral("R01");
        s.libelleRejet = QStringLiteral("Aucun organisme complémentaire pour le tiers payant demandé.");
    } else if (childText(claim, "ModeSecur") != QLatin1String("3"))
        s.etat = QStringLiteral("APA");
    else
        s.etat = QStringLiteral("PAY");
    return s;
}

std::vector<StandInClaim> loadClaims(const QString& folder, const QString& idNat, const QDate& day) {
    // Has no way to report an error: an invalid number and a missing or unreadable file all give
    // an empty list.
    std::vector<StandInClaim> out;
    if (!validIdNat(idNat)) return out;
    XmlDocument store;
    const QString file = claimsFile(folder, idNat);
    if (!platform::fs::fileExists(file) || !store.load(file)) return out;
    QList<XmlNode> nodes = store.selectNodes(QStringLiteral("/Factures/Fse"));
    std::stable_sort(nodes.begin(), nodes.end(), byNumber);
    for (const XmlNode& c : nodes) {
        StandInClaim claim;
        claim.numFse = childText(c, "NumFse");
        claim.idFac = childText(c, "IdFac");
        claim.dateCreation = childText(c, "DateCreation");
        claim.nomPatro = childText(c, "NomPatro");
        claim.prenom = childText(c, "Prenom");
        claim.numImmat = childText(c, "NumImmat");
        claim.tiersPayant = childText(c, "TiersPayant");
        claim.modeSecur = childText(c, "ModeSecur");
        claim.montantFacture = whole(childText(c, "MontantFacture"));
        claim.numLot = childText(c, "NumLot");
        claim.dateLot = childText(c, "DateLot");
        // Worked out for the day asked, so the same file can give other states tomorrow.
        claim.etat = stateOf(c, day).etat;
        out.push_back(claim);
    }
    return out;
}

bool isClaimsFunction(const QString& function) {
    // Keep in step with serve(): a name accepted here without a branch there ends in
    // kUnknownFunction.
    static const QStringList names = {QStringLiteral("CreerFSE"),     QStringLiteral("EnvoyerFSE"),
                                      QStringLiteral("ConsulterFSE"), QStringLiteral("ConsulterLots"),
                                      QStringLiteral("Bureau"),       QStringLiteral("SupprimerFSE")};
    return names.contains(function);
}

Outcome serve(const Request& r) {
    // Names are matched exactly, case included. An unknown one gives a non-zero result and no
    // reply document.
    if (r.function == QLatin1String("CreerFSE")) return createClaim(r);
    if (r.function == QLatin1String("EnvoyerFSE")) return sendClaims(r);
    if (r.function == QLatin1String("ConsulterFSE")) return consultClaims(r);
    if (r.function == QLatin1String("ConsulterLots")) return consultBatches(r);
    if (r.function == QLatin1String("Bureau")) return desk(r);
    if (r.function == QLatin1String("SupprimerFSE")) return deleteClaim(r);
    return {StandInClaimsService::kUnknownFunction, {}, {}};
}

}  // namespace platform::claims::standin
