/*
 * Checks a prescription line, compares the drug's contra-indications with the patient's, and reads
 * and writes the stored line. A save writes two places as one patient unit: the Prescriptions row
 * and its line in the workstation's AffichageHisto table, linked by the prescription number. The
 * checks are not repeated by the write functions, so a caller runs them first. A change also needs
 * the line as it was read earlier, because it is compared with the stored row before anything is
 * written. Changes are announced after the commit, so that listeners find the new data.
 */
#include "prescriptions/LignesPrescription.h"

#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

#include <QRegularExpression>
#include <QDate>

namespace prescriptions {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using common::DateVersInversee;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Row;

namespace {

// The checks, the comparisons and the writes share this trimming, so a drug name made only of
// spaces counts as empty.
QString netLigne(const QString& t) { return common::trimSpaces(t); }

// Used by the change of a line only; a new line is inserted directly into Prescriptions.
const Database::TwinEdit EditionPrescription{QStringLiteral("Requetetransferrequeteprescription1"),
                                             QStringLiteral("Prescriptions1"), QStringLiteral("NumPrescription"),
                                             QStringLiteral("RequeteMAJPrescr")};

// The columns of a Prescriptions row, in the order the window writes them.
std::vector<std::pair<QString, Variant>> colonnes(const SaisiePrescription& s, long long numPatient,
                                                  const QString& heure) {
    // Both the insert and the change take their columns from here, so a column added to this list
    // reaches both. The practitioner falls back to 0 when the code is not a number from 1 to 20, a
    // case CalculeErreurLigne refuses beforehand.
    return {{QStringLiteral("DatePrescription"), DateVersInversee(s.date)},
            {QStringLiteral("Libellé"), netLigne(s.nom)},
            {QStringLiteral("NumPatient"), numPatient},
            {QStringLiteral("Quantité"), netLigne(s.quantite)},
            {QStringLiteral("NumPraticien"), CalculeNumeroPraticien(s.praticien).value_or(0)},
            {QStringLiteral("conditionnement"), netLigne(s.conditionnement)},
            {QStringLiteral("contenance"), netLigne(s.contenance)},
            {QStringLiteral("POSOLOGIE"), netLigne(s.posologie)},
            {QStringLiteral("indication"), netLigne(s.indication)},
            {QStringLiteral("contreindic"), netLigne(s.contreIndication)},
            {QStringLiteral("Heure"), heure}};
}

// Both sides of the comparison made before a change should come from this conversion, so that a
// null or unreadable number gives 0 in the two of them and does not pass for a difference.
LignePrescription ligneDe(const Recordset& rs) {
    LignePrescription l;
    // Column names such as "Libellé" hold accents, hence the UTF-8 conversion of the literal.
    auto t = [&](const char* nom) { return common::TexteValeur(rs.field(QString::fromUtf8(nom))); };
    auto n = [&](const char* nom) { return rs.field(QString::fromUtf8(nom)).tryLong().value_or(0); };
    l.numero = n("NumPrescription");
    l.date = t("DatePrescription");
    l.libelle = t("Libellé");
    l.patient = n("NumPatient");
    l.praticien = n("NumPraticien");
    l.quantite = t("Quantité");
    l.conditionnement = t("conditionnement");
    l.contenance = t("contenance");
    l.posologie = t("POSOLOGIE");
    l.indication = t("indication");
    l.contreindic = t("contreindic");
    l.heure = t("Heure");
    return l;
}

}  // namespace

// The length test demands two-digit days and months and a four-digit year: "1/2/2024" has 8
// characters and is refused. The parse then refuses days that do not exist, such as "31/02/2024".
bool EstDatePrescriptionValide(const QString& date) {
    return date.size() == 10 && QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).isValid();
}

// Gives no value for an empty, non-numeric or out-of-range code: " 7 " gives 7, while "0", "21"
// and "A" give nothing.
std::optional<long long> CalculeNumeroPraticien(const QString& code) {
    const QString c = netLigne(code);
    bool ok = false;
    const long long n = c.toLongLong(&ok);
    if (!ok || n < 1 || n > 20) return std::nullopt;
    return n;
}

// A blank quantity is accepted. Otherwise it takes digits with an optional decimal comma and must
// be above zero: "1,5" passes, "1.5", "2," and "0,0" do not.
bool EstQuantitePrescriptionValide(const QString& quantite) {
    static const QRegularExpression forme(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
    const QString q = quantite.trimmed();
    if (q.isEmpty()) return true;
    if (!forme.match(q).hasMatch()) return false;
    return QString(q).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() > 0;
}

// Only the first error is returned, in the order drug, practitioner, quantity, date; a line with
// several errors shows the next one once the first is corrected.
ErreurLignePrescription CalculeErreurLigne(const SaisiePrescription& s) {
    if (netLigne(s.nom).isEmpty()) return ErreurLignePrescription::Medicament;
    if (!CalculeNumeroPraticien(s.praticien)) return ErreurLignePrescription::Praticien;
    if (!EstQuantitePrescriptionValide(s.quantite)) return ErreurLignePrescription::Quantite;
    if (!EstDatePrescriptionValide(s.date)) return ErreurLignePrescription::Date;
    return ErreurLignePrescription::Aucune;
}

// Returns the first of the drug's contra-indications that the patient also has, trimmed and in the
// drug's spelling: "Asthme " against "ASTHME" gives "Asthme".
std::optional<QString> CalculeContreIndicationCommune(const ContreIndications& medicament,
                                                      const ContreIndications& patient) {
    for (const QString& m : medicament) {
        const QString dm = netLigne(m);
        // Unused slots are empty on both sides; without this test two empty slots would match and
        // raise a warning for nothing.
        if (dm.isEmpty()) continue;
        for (const QString& p : patient)
            if (QString::compare(dm, netLigne(p), Qt::CaseInsensitive) == 0) return dm;
    }
    return std::nullopt;
}

bool CalculeContreIndicationSignalee(const ContreIndications& medicament, const ContreIndications& patient) {
    return CalculeContreIndicationCommune(medicament, patient).has_value();
}

QString MessageMedicamentDeconseille(const QString& contreIndication, const QString& medicament) {
    QString m = QStringLiteral("Attention vous allez prescrire un médicament déconseiilé\n"
                               "Voulez vous quand même prescrire ce médicament?\n\n"
                               "Contre-indication du patient : ") +
                contreIndication;
    // The drug's name is added in brackets only when there is one.
    if (!netLigne(medicament).isEmpty()) m += QStringLiteral(" (") + netLigne(medicament) + QLatin1Char(')');
    return m;
}

bool ConfirmeMedicamentDeconseille(const QString& contreIndication, const QString& medicament, const QString& titre) {
    using namespace platform::ui;
    // The second button, No, is the default, so pressing Enter by reflex does not accept the drug.
    // Any answer other than Yes counts as a refusal.
    return services().msgBox(MessageMedicamentDeconseille(contreIndication, medicament),
                             vbYesNo | vbExclamation | vbDefaultButton2, titre) == vbYes;
}

// No value means the patient has no row at all, which differs from a row whose four texts are
// empty.
std::optional<ContreIndications> LitContreIndicationsPatient(long long numPatient) {
    Database db(Bases::Ordonnances());
    Recordset rs = db.openRecordset(
        QStringLiteral("select ContreIndication, ContreIndication2, ContreIndication3, ContreIndication4 "
                       "from ContreIndication where NumPatient = ?"),
        {Variant(numPatient)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    ContreIndications c;
    // Fields are read by position, so the order of the select list decides which slot each text
    // fills.
    for (int i = 0; i < 4; ++i) c[size_t(i)] = common::TexteValeur(rs.field(i));
    return c;
}

// The result also serves as the reference for a later change: EnregistreLignePrescriptionModifiee
// compares it with the stored row.
std::optional<LignePrescription> LitLignePrescription(long long numero) {
    Database db(Bases::Prescriptions());
    Recordset rs = db.selectWithParameter(numero, QStringLiteral("select * from RequeteModifPresc"));
    if (!rs.hasCurrentRow()) return std::nullopt;
    return ligneDe(rs);
}

long long EnregistreNouvelleLignePrescription(const SaisiePrescription& s, common::NumeroPatient numPatient,
                                              const QString& heure) {
    common::UnitePatient u({Bases::Prescriptions(), BasesPoste::ActesEffectues()}, numPatient);
    u.exigePresent();
    QStringList noms, marques;
    platform::db::Params valeurs;
    for (const auto& [nom, v] : colonnes(s, numPatient.valeur(), heure)) {
        // Names are bracketed and values passed as parameters, so accents in the names and quotes
        // in the entered texts do not disturb the SQL. The three lists grow together and must stay
        // in step.
        noms << QLatin1Char('[') + nom + QLatin1Char(']');
        marques << QStringLiteral("?");
        valeurs.push_back(v);
    }
    Database& presc = u.base(Bases::Prescriptions());
    presc.execute(QStringLiteral("insert into Prescriptions (%1) values (%2)")
                      .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                  valeurs);
    // Read before any other insert on this database, since a later one would replace the number.
    // It becomes NumLigneHisto and the returned value.
    const long long n = presc.lastInsertRowId();
    u.base(BasesPoste::ActesEffectues())
        .execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, CodeSecu, Coefficient, "
                                "MontantFrancs, MontantEuros, NumPatient, NumPraticien, NumerosDent, CodeSoin, "
                                "typeligne, Heure) values (?, ?, ?, '', ?, '', '', ?, ?, '', '', '3', ?)"),
                 {QString::number(n), DateVersInversee(s.date), netLigne(s.nom), netLigne(s.quantite),
                  numPatient.texte(), QString::number(CalculeNumeroPraticien(s.praticien).value_or(0)), heure});
    // Until this point neither the prescription nor its history line is kept; an exception before
    // it leaves both tables as they were.
    u.commit();
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return n;
}

// Returns false, with nothing written, when the row is gone or no longer matches `lue`; the caller
// then has to drop its outdated copy. On success the whole row takes the window's values,
// including the new time.
bool EnregistreLignePrescriptionModifiee(const LignePrescription& lue, const SaisiePrescription& s,
                                         common::NumeroPatient numPatient, const QString& heure) {
    common::UnitePatient u({Bases::Prescriptions(), BasesPoste::ActesEffectues()}, numPatient);
    u.exigePresent();
    Database& presc = u.base(Bases::Prescriptions());
    // Removed or changed on another workstation since the window read it: nothing is written, and the
    // history shows what the files now hold (once the unit is left).
    const auto refuse = [&] {
        common::AnnonceChangement(numPatient, common::Changement::Historique);
        return false;
    };
    // Within the unit the row cannot change under us: it is read again and compared with what the
    // window opened on.
    {
        // The inner block ends this recordset before the edit of the same row begins.
        Recordset rs = presc.openRecordset(QStringLiteral("select * from Prescriptions where NumPrescription = ?"),
                                           {Variant(lue.numero)});
        if (!rs.hasCurrentRow() ||
            common::VerifieValeursLues(presc, ligneDe(rs), lue) != common::EtatLigneLue::LigneInchangee)
            return refuse();
    }
    // Gives false when the row is not found for editing, which is treated like a line removed
    // elsewhere: the function returns before the commit.
    const bool trouve = presc.editThroughTwin(lue.numero, EditionPrescription, [&](Recordset& rs) {
        for (const auto& [nom, v] : colonnes(s, numPatient.valeur(), heure)) rs.setField(nom, v);
    });
    if (!trouve) return refuse();
    // The history work table of this workstation, rebuilt from the stored lines.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    // NumLigneHisto is matched together with typeligne '3', the type given to prescription lines
    // at insertion, so a history line of another type bearing the same number is left alone.
    u.base(BasesPoste::ActesEffectues())
        .execute(
            QStringLiteral("update AffichageHisto set DateActe = ?, Libellé = ?, CodeSecu = '', Coefficient = ?, "
                           "MontantFrancs = '', MontantEuros = '', NumPatient = ?, NumPraticien = ?, "
                           "NumerosDent = '', typeligne = '3', Heure = ? "
                           "where NumLigneHisto = ? and typeligne = '3'"),
            {DateVersInversee(s.date), netLigne(s.nom), netLigne(s.quantite), numPatient.texte(),
             QString::number(CalculeNumeroPraticien(s.praticien).value_or(0)), heure, QString::number(lue.numero)});
    u.commit();
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return true;
}

}  // namespace prescriptions
