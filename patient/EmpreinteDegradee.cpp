/*
 * Loads the label lists offered for a degraded-mode card and builds a stored patient's card image
 * from the labels chosen there. Identity comes from the TabPat row and each label is turned back
 * into its code, both going into an XML template loaded in memory. EnregistreImageCarte then
 * receives the finished bytes under the patient's number. The patient is checked before the
 * template is opened, so a refusal or a deleted patient ends the work with no image handed on.
 */
#include "patient/EmpreinteDegradee.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/textes/Dates.h"
#include "common/programme/Globals.h"
#include "patient/CarteVitale.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>

namespace patient {

namespace Bases = common::Bases;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// Entry i pairs a code table with the image node that receives its code. The same i selects
// cibles[i] when the labels are read and libelles[i] when the image is built, so an entry added or
// moved in kListes needs the same change in both arrays, and both loops stop at 5.
struct Liste {
    const char* table;
    const char* noeud;
};
// In the order the lists are filled and their codes written.
const Liste kListes[] = {{"CodeRegime", "//CodeRegime"},
                         {"CodeGestion", "//CodeGest"},
                         {"Rang", "//StBenefZone/Rang"},
                         {"Qualite", "//StBenefZone/Qualite"},
                         {"ALD", "//StBenefZone/StCouverture/CodeALD"}};

// Null and blank both come out as an empty string, so the isEmpty tests on the patient's fields
// cover the two cases.
QString texte(const Variant& v) { return v.isNull() ? QString() : v.toText().trimmed(); }

}  // namespace

ListesEmpreinte LitListesEmpreinte() {
    ListesEmpreinte l;
    QStringList* cibles[] = {&l.regimes, &l.gestions, &l.rangs, &l.qualites, &l.alds};
    Database db(Bases::CarteVitaleDegradee());
    for (int i = 0; i < 5; ++i)
        db.forEachRow(QStringLiteral("select Libelle from ") + QString::fromUtf8(kListes[i].table) +
                          QStringLiteral(" order by Code asc"),
                      {}, [&](const platform::db::Row& r) { *cibles[i] << texte(r.value(0)); });
    return l;
}

bool EnregistreEmpreinteDegradee(std::optional<common::NumeroPatient> patient, const SaisieEmpreinte& s,
                                 QString* erreur) {
    // Fills *erreur only when the caller passed a pointer, and yields false so that a refusal is a
    // single return.
    auto refus = [&](const QString& m) {
        if (erreur) *erreur = m;
        return false;
    };
    if (!patient || patient->valeur() <= 0)
        return refus(QStringLiteral("Aucun patient enregistré n'est affiché : l'empreinte n'a pas été créée."));
    const long long cptid = patient->valeur();  // the key the statements bind
    QString nom, prenom, dateNais, numeroSS;
    // Tells a patient without a row, which throws, from a row with empty fields, which is refused
    // with the list of what to complete.
    bool trouve = false;
    {
        Database patients(Bases::Patient());
        Recordset rs = patients.openRecordset(
            QStringLiteral("select Nom, Prenom, DateNais, NumeroSS from TabPat where cptid = ?"), {Variant(cptid)});
        if (rs.hasCurrentRow()) {
            trouve = true;
            nom = texte(rs.field(0));
            prenom = texte(rs.field(1));
            dateNais = texte(rs.field(2));
            numeroSS = texte(rs.field(3));
        }
    }
    if (!trouve) throw common::Erreurs::PatientSupprime(patient);
    QStringList manque;
    if (numeroSS.isEmpty()) manque << QStringLiteral("le numéro de sécurité sociale");
    if (nom.isEmpty()) manque << QStringLiteral("le nom");
    // A date box left at its blank mask counts as no date, just like an empty field.
    if (dateNais.isEmpty() || dateNais == QStringLiteral("__/__/____"))
        manque << QStringLiteral("la date de naissance");
    if (!manque.isEmpty())
        return refus(QStringLiteral("L'empreinte n'a pas été créée : il manque ") + manque.join(QStringLiteral(", ")) +
                     QStringLiteral(" du patient. Complétez sa fiche et validez-la d'abord."));
    // A filled field can still be no calendar day: 31/02/1980 has the right shape but is refused
    // here, before DateVersInversee has to convert it.
    if (!QDate::fromString(dateNais, QStringLiteral("dd/MM/yyyy")).isValid())
        return refus(QStringLiteral(
                         "L'empreinte n'a pas été créée : la date de naissance du patient (« %1 ») n'est pas une date.")
                         .arg(dateNais));

    platform::xml::XmlDocument image;
    if (!image.load(EtatChemins.CheminXml + QStringLiteral("\\CarteVitaleDegradee.xml")))
        return refus(
            QStringLiteral(
                "Le modèle CarteVitaleDegradee.xml du dossier %1 n'a pas pu être lu : l'empreinte n'a pas été créée.")
                .arg(EtatChemins.CheminXml));
    image.setTextOf(QStringLiteral("//NumImmat"), numeroSS);
    image.setTextOf(QStringLiteral("//TypeImmat"), s.assure ? QStringLiteral("A") : QStringLiteral("B"));
    {
        const QString libelles[] = {s.regime, s.gestion, s.rang, s.qualite, s.ald};
        Database db(Bases::CarteVitaleDegradee());
        for (int i = 0; i < 5; ++i) {
            Recordset rs = db.openRecordset(QStringLiteral("select Code from ") + QString::fromUtf8(kListes[i].table) +
                                                QStringLiteral(" where Libelle = ?"),
                                            {Variant(libelles[i])});
            // A label without a row in its table leaves the node with the text the template gave
            // it. Where several rows share a label, the first one read supplies the code.
            if (rs.hasCurrentRow()) image.setTextOf(QString::fromUtf8(kListes[i].noeud), texte(rs.field(0)));
        }
    }
    image.setTextOf(QStringLiteral("//StBenefZone/StCouverture/CodeSituation"), s.codeSituation);
    image.setTextOf(QStringLiteral("//CaisseGest"), s.caisseGest);
    image.setTextOf(QStringLiteral("//CentreGest"), s.centreGest);
    image.setTextOf(QStringLiteral("//StBenefZone/NomPatro"), nom);
    image.setTextOf(QStringLiteral("//StBenefZone/Prenom"), prenom);
    image.setTextOf(QStringLiteral("//StBenefZone/DateNaissance"),
                    common::DateVersInversee(dateNais) + QStringLiteral("0000"));
    // The bytes are produced in the encoding the template declares, so the XML declaration and the
    // content agree. The result and any message of EnregistreImageCarte go to the caller
    // unchanged.
    return EnregistreImageCarte(QString::number(cptid), image.toBytes(image.declaredEncoding()), erreur);
}

}  // namespace patient
