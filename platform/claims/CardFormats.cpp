/*
 * Produces the XML that the claims exchange ships and reads a card image back into rows. Request
 * templates are assembled as plain text, chosen by file name in requestTemplate. Card documents go
 * through cardDocument, which lays down the root's own fields, and addBeneficiary, which appends
 * one zone per beneficiary. The empty model and the degraded-mode skeleton take that same path
 * with a default card, so a change to the card layout reaches them too, and cardBeneficiaries has
 * to follow it.
 */
#include "platform/claims/CardFormats.h"

#include <initializer_list>
#include <utility>

namespace platform::claims {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The templates built on this are pure ASCII, so their bytes agree with the declared encoding. An
// accented letter added to one would have to be written as ISO-8859-1.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// A flat request: its <Fonction>, then one empty node per name.
QByteArray requestFor(const char* function, std::initializer_list<const char*> nodes) {
    // requestFor("LireCartePS", {"IdLecteur"}) gives a Requete with that Fonction and one empty
    // IdLecteur. The empty nodes matter: executeTemplate stops with kNodeMissing when a node it
    // must set is absent. Names are inserted without escaping, so they must be valid XML names.
    QByteArray text = QByteArray(kDeclaration) + "<Requete>\n  <Fonction>" + function + "</Fonction>\n";
    for (const char* node : nodes) text += QByteArray("  <") + node + "></" + node + ">\n";
    return text + "</Requete>\n";
}

// The creation request: the practitioner's identity (filled from his card image, his billing situation
// appended to StPS), the beneficiary (appended to StVitale), the mutual insurer, then the invoice with
// its direct-payment code and payment mode (passed on as they stand unless the caller sets them) and
// the prestations (appended to StFse).
QByteArray creationRequest() {
    return QByteArray(kDeclaration) +
           "<Requete>\n"
           "  <Fonction>CreerFSE</Fonction>\n"
           "  <IdLecteur></IdLecteur>\n"
           "  <StPS>\n"
           "    <TypeCarte></TypeCarte>\n"
           "    <TypeIdentNat></TypeIdentNat>\n"
           "    <IdentNat></IdentNat>\n"
           "    <CodeCivil></CodeCivil>\n"
           "    <Nom></Nom>\n"
           "    <Prenom></Prenom>\n"
           "  </StPS>\n"
           "  <StVitale></StVitale>\n"
           "  <StMutuelle>\n"
           "    <IdentMutuelle></IdentMutuelle>\n"
           "  </StMutuelle>\n"
           "  <StFacture>\n"
           "    <TiersPayant>1</TiersPayant>\n"
           "    <ModeReglement>CHQ</ModeReglement>\n"
           "    <CodeAccordEP></CodeAccordEP>\n"
           "    <DatePresc></DatePresc>\n"
           "    <DateDemandeEP></DateDemandeEP>\n"
           "    <StFse></StFse>\n"
           "  </StFacture>\n"
           "</Requete>\n";
}

void addBeneficiary(XmlNode card, const CardBeneficiary& b) {
    XmlNode z = card.appendElement(QStringLiteral("StBenefZone"));
    z.appendElement(QStringLiteral("NomPatro"), b.nomPatro);
    z.appendElement(QStringLiteral("Prenom"), b.prenom);
    // The card's date has twelve characters: "19800512" becomes "198005120000". An empty date
    // stays empty, since "0000" alone would look like a value; cardBeneficiaries cuts back to the
    // first 8.
    z.appendElement(QStringLiteral("DateNaissance"),
                    b.dateNaissance.isEmpty() ? QString() : b.dateNaissance + QStringLiteral("0000"));
    z.appendElement(QStringLiteral("Rang"), b.rang);
    z.appendElement(QStringLiteral("Qualite"), b.qualite);
    z.appendElement(QStringLiteral("IdentMutuelle"), b.identMutuelle);
    XmlNode cov = z.appendElement(QStringLiteral("StCouverture"));
    cov.appendElement(QStringLiteral("CodeALD"), b.codeAld);
    cov.appendElement(QStringLiteral("CodeSituation"), b.codeSituation);
    // The whole node is left out when there is no end date: its absence is how the card says there
    // are no complementary rights.
    if (!b.dateFinAmc.isEmpty())
        z.appendElement(QStringLiteral("StDroitAMC")).appendElement(QStringLiteral("DateFin"), b.dateFinAmc);
}

// A card's root element holding its own fields, in order.
XmlDocument cardDocument(const char* root, std::initializer_list<std::pair<const char*, QString>> fields) {
    // The fields become children in the order of the list, so the callers' lists fix the card's
    // layout. The root name goes into the text unescaped.
    XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><%1/>").arg(QLatin1String(root)));
    XmlNode card = doc.documentElement();
    for (const auto& [name, value] : fields) card.appendElement(QString::fromLatin1(name), value);
    return doc;
}

}  // namespace

// Each name here needs its branch in requestTemplate; one without a branch would yield empty
// bytes.
QStringList requestTemplateNames() {
    return {QStringLiteral("lire_cv.xml"),       QStringLiteral("lire_cps.xml"),      QStringLiteral("creer_FSE.xml"),
            QStringLiteral("envoyer_FSE.xml"),   QStringLiteral("consulter_FSE.xml"), QStringLiteral("bureau.xml"),
            QStringLiteral("supprimer_FSE.xml"), QStringLiteral("consulter_lots.xml")};
}

// Compares the whole file name without regard to case: "LIRE_CV.XML" matches, a name preceded by a
// folder does not. An unknown name gives an empty array, not an error.
QByteArray requestTemplate(const QString& fileName) {
    const auto is = [&](const char* name) { return fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("lire_cv.xml")) return requestFor("LireCarteVitale", {"IdLecteur"});
    if (is("lire_cps.xml")) return requestFor("LireCartePS", {"IdLecteur"});
    if (is("creer_FSE.xml")) return creationRequest();
    if (is("envoyer_FSE.xml")) return requestFor("EnvoyerFSE", {"IdLecteur", "IdNat", "IdFac"});
    if (is("consulter_FSE.xml")) return requestFor("ConsulterFSE", {"IdNat", "DateDebut", "DateFin", "MdpHisto"});
    if (is("bureau.xml")) return requestFor("Bureau", {"IdNat", "IdFac"});
    if (is("supprimer_FSE.xml")) return requestFor("SupprimerFSE", {"IdNat", "IdFac", "NumFse"});
    if (is("consulter_lots.xml")) return requestFor("ConsulterLots", {"IdNat", "DateDebut", "DateFin", "MdpHisto"});
    return {};
}

QByteArray cardModel() {
    VitaleCard card;
    // Without this entry the model would have no StBenefZone to fill. The zone is not wholly
    // blank: the defaults of CardBeneficiary, such as Rang 1 and CodeSituation 0100, are written.
    card.beneficiaries.push_back({});
    return vitaleCardDocument(card).toBytes(platform::xml::Encoding::Latin1);
}

XmlDocument vitaleCardDocument(const VitaleCard& c) {
    XmlDocument doc = cardDocument("CarteVitale", {{"TypeCarte", c.typeCarte},
                                                   {"TypeImmat", c.typeImmat},
                                                   {"NumImmat", c.numImmat},
                                                   {"CodeRegime", c.codeRegime},
                                                   {"CaisseGest", c.caisseGest},
                                                   {"CentreGest", c.centreGest},
                                                   {"CodeGest", c.codeGest}});
    // The zones come after the card's own fields, in the order of the vector; an empty vector
    // gives a card without any zone.
    for (const auto& b : c.beneficiaries) addBeneficiary(doc.documentElement(), b);
    return doc;
}

XmlDocument practitionerCardDocument(const PractitionerCard& c) {
    XmlDocument doc = cardDocument("CartePS", {{"TypeCarte", c.typeCarte},
                                               {"TypeIdentNat", c.typeIdentNat},
                                               {"IdentNat", c.identNat},
                                               {"CodeCivil", c.codeCivil},
                                               {"Nom", c.nom},
                                               {"Prenom", c.prenom}});
    // One StSituation per billing situation, after the identity fields. createClaim takes the
    // first NumIdentFact it finds under StPS/StSituation.
    for (const auto& s : c.situations) {
        XmlNode z = doc.documentElement().appendElement(QStringLiteral("StSituation"));
        z.appendElement(QStringLiteral("NumIdentFact"), s.numIdentFact);
        z.appendElement(QStringLiteral("Specialite"), s.specialite);
        z.appendElement(QStringLiteral("RaisonSociale"), s.raisonSociale);
    }
    return doc;
}

QByteArray degradedCardSkeleton() {
    VitaleCard card;
    card.beneficiaries.push_back({});
    XmlDocument cardDoc = vitaleCardDocument(card);
    XmlDocument doc;
    doc.loadXml(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                       "<Reponse><Code>0</Code><Libelle>Carte Vitale saisie en mode dégradé</Libelle></Reponse>"));
    // The card belongs to another document, hence a copy. Under a Reponse with Code 0 the skeleton
    // has the shape of a successful reading, so code that reads a card image can take it as one.
    doc.documentElement().appendCopy(cardDoc.documentElement());
    return doc.toBytes(platform::xml::Encoding::Latin1);
}

std::vector<BeneficiaryRow> cardBeneficiaries(const XmlDocument& image) {
    std::vector<BeneficiaryRow> rows;
    // Searched from anywhere in the document, so the image may be a bare card or a reply that
    // wraps one. The number and the fund belong to the card, not to a zone, and are repeated on
    // each row.
    const QString numImmat = image.textOf(QStringLiteral("//NumImmat"));
    const QString caisse = image.textOf(QStringLiteral("//CaisseGest"));
    for (const XmlNode& z : image.selectNodes(QStringLiteral("//StBenefZone"))) {
        BeneficiaryRow r;
        r.nomPatro = z.child(QStringLiteral("NomPatro")).text();
        r.prenom = z.child(QStringLiteral("Prenom")).text();
        r.numImmat = numImmat;
        // Drops the trailing "0000": "198005120000" gives "19800512". A shorter text passes
        // unchanged.
        r.dateNaissance = z.child(QStringLiteral("DateNaissance")).text().left(8);
        r.caisseGest = caisse;
        r.identMutuelle = z.child(QStringLiteral("IdentMutuelle")).text();
        r.dateFinAmc = z.selectSingleNode(QStringLiteral("StDroitAMC/DateFin")).text().left(8);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace platform::claims
