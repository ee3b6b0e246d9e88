/*
 * Reads, creates, changes and deletes patient records, and keeps the rules that turn a form's
 * entries into stored values and back. A reading returns the values shown together with a token of
 * the row; a later change hands that token back and is refused if the row has changed or gone.
 * Writes that touch several bases share one UnitOfWork, so a patient, his log line and his alarm
 * are committed together. The entry rules are shared by reading and saving, and must stay matched
 * so that a saved value reads back as the same choice. The rest supplies the lists and lookups of
 * the record's form.
 */
#include "patient/Patient.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "patient/Alarmes.h"
#include "patient/Liens.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

#include <QRegularExpression>

namespace patient {

namespace Bases = common::Bases;
using common::EtatLigneLue;
using common::LigneLue;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// Used for columns shown without surrounding blanks. Names, e-mail and mobile number are read
// through TexteValeur alone and keep theirs.
QString nettoie(const Variant& v) { return common::trimSpaces(common::TexteValeur(v)); }
QString aujourdhuiTexte(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString aujourdhuiInverse(const QDate& d) { return common::DateVersInversee(aujourdhuiTexte(d)); }

// The pattern checks the shape and QDate checks the calendar: "31/02/2020" has the right shape but
// is refused, and "1/2/2020" fails on its shape. The text is not trimmed here, so callers trim
// first.
bool dateValide(const QString& t) {
    static const QRegularExpression forme(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)$"));
    const auto m = forme.match(t);
    return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// Adds the special-patient alarm, dated the same day, inside the caller's unit of work, which must
// have been opened with the Alarmes base. It does not commit: the alarm holds or falls with the
// caller's other writes.
void ajouteAlarmeSpeciale(platform::db::UnitOfWork& u, long long cptid, const QString& pratEnCours,
                          const QDate& aujourdhui) {
    Database& alarmes = u.base(Bases::Alarmes());
    // A patient who already has an alarm due gets no second one, so saving the same record again
    // does not pile them up.
    if (AlarmesPatientDues(alarmes, cptid, aujourdhui)) return;
    alarmes.execute(QStringLiteral("insert into Alarme (DateCréation, DateAlarme, DateAlarmeInver, Description, "
                                   "CodePraticien, NumPatient, UniquementPourPatient) values (?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(aujourdhuiTexte(aujourdhui)), Variant(aujourdhuiTexte(aujourdhui)),
                     Variant(aujourdhuiInverse(aujourdhui)), Variant("Patient Spécial"), Variant(pratEnCours),
                     Variant(cptid), Variant(true)});
}

// A rate box: 0 when blank, else the text (the column converts it).
Variant taux(const QString& t, bool nonVide) {
    // A creation passes nonVide false and stores the trimmed text; a change passes true and stores
    // it as typed. From " 65 " the first writes "65" and the second " 65 ". Blank gives 0 in both.
    if (common::trimSpaces(t).isEmpty()) return Variant(0);
    return Variant(nonVide ? RetourNonVide(t) : common::trimSpaces(t));
}

}  // namespace

// ---- Entry rules ----

int CodePriseEnCharge(int option) {
    // Options are the form's choices, codes are what PenChargeTp holds; they differ only for
    // option 3, stored as 0. -1 means no choice: a creation then writes null and a change leaves
    // the column alone.
    switch (option) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 0;
        case 4: return 4;
        default: return -1;
    }
}

// The way back from CodePriseEnCharge: 0 returns to option 3, as do a missing value and a code not
// known here. A new option must be added in both functions, or it would read back as 3.
int OptionPriseEnCharge(const Variant& code) {
    if (code.isNull() || code.isEmpty()) return 3;
    switch (code.toLong()) {
        case 1: return 1;
        case 2: return 2;
        case 4: return 4;
        default: return 3;
    }
}

// The comparison is exact after trimming: " CAM " is accepted, "cam" is not. LitFichePatient puts
// NomJF in capitals for its readers. For such a line both saves drop the first name typed.
bool EstLigneAssureur(const QString& nomJF) {
    const QString t = common::trimSpaces(nomJF);
    return t == QStringLiteral("MUTUELLE") || t == QStringLiteral("CAM");
}

// Blank text becomes a single space so that the update does not write an empty string; any other
// text comes back unchanged, its outer blanks included.
QString RetourNonVide(const QString& valeur) {
    return common::trimSpaces(valeur).isEmpty() ? QStringLiteral(" ") : valeur;
}

// No date is a valid answer here, whether the box is empty or still holds its bare mask. Anything
// else must be a full calendar date.
bool DateNaisAcceptable(const QString& texte) {
    const QString t = common::trimSpaces(texte);
    if (t.isEmpty() || t == QStringLiteral("__/__/____")) return true;
    return dateValide(t);
}

// Only the first 14 characters are counted, the length of ten digits in pairs with separators:
// "01.02.03.04.05" has ten and is formatted. With any other count the text is kept as typed,
// trimmed.
QString FormateTelephoneSaisi(const QString& texte) {
    const QString t = common::trimSpaces(texte);
    int chiffres = 0;
    for (QChar c : texte.left(14))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ++chiffres;
    return chiffres == 10 ? common::FormateTelephone(texte) : t;
}

// ---- Reading ----

namespace {
// The columns the update writes: those a save checks against what the window read.
const QStringList& colonnesModification() {
    // One list serves the token's reading and its check at the save, and the two must match. A
    // column added to the update belongs here as well, or a change made elsewhere to it would be
    // overwritten unnoticed. DateDerLg and MontantHis are not in it, so a change to those does not
    // refuse a save.
    static const QStringList c = {
        QStringLiteral("Nom"),        QStringLiteral("Prenom"),       QStringLiteral("Titre"),
        QStringLiteral("Adresse1"),   QStringLiteral("Adresse2"),     QStringLiteral("CodePostal"),
        QStringLiteral("Ville"),      QStringLiteral("telephone"),    QStringLiteral("Portable"),
        QStringLiteral("PROFESSION"), QStringLiteral("Telephone1"),   QStringLiteral("DateNais"),
        QStringLiteral("NomJF"),      QStringLiteral("CAM"),          QStringLiteral("NumeroSS"),
        QStringLiteral("Medecin"),    QStringLiteral("AdrPar"),       QStringLiteral("mutuelle"),
        QStringLiteral("IdMutuelle"), QStringLiteral("Email"),        QStringLiteral("TauxCam"),
        QStringLiteral("TauxMut"),    QStringLiteral("Option"),       QStringLiteral("Filler1"),
        QStringLiteral("Filler2"),    QStringLiteral("cmu"),          QStringLiteral("RDVNonHonoré"),
        QStringLiteral("NumPraticien"), QStringLiteral("PenChargeTp"), QStringLiteral("DateFIn")};
    return c;
}
}  // namespace

// Gathers the record from the patient base, the two link readings, the reminders and the alarms. A
// number with no row in TabPat gives nullopt; a missing link, reminder or alarm only leaves its
// own part unset.
std::optional<FichePatient> LitFichePatient(common::NumeroPatient numero, const QDate& aujourdhui) {
    const long long cptid = numero.valeur();  // the key the statements bind
    FichePatient f;
    f.cptid = cptid;
    {
        Database db(Bases::Patient());
        // The token of the save first, then the values shown: a change made between the two reads is
        // refused at the save, never written over.
        f.lue = common::LitLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"), Variant(cptid),
                                    colonnesModification())
                    .value_or(LigneLue{});
        Recordset rs = db.openRecordset(QStringLiteral("select * from TabPat where Cptid = ?"), {Variant(cptid)});
        // Ends here for an unknown patient, before the other bases are opened; the empty token set
        // above goes with it.
        if (!rs.hasCurrentRow()) return std::nullopt;
        // The column names are UTF-8 literals, and one of them has an accent, hence the explicit
        // conversion.
        auto c = [&](const char* champ) { return rs.field(QString::fromUtf8(champ)); };
        SaisiePatient& s = f.saisie;
        s.nom = common::TexteValeur(c("Nom"));
        s.prenom = common::TexteValeur(c("Prenom"));
        s.titre = nettoie(c("Titre"));
        s.adresse1 = nettoie(c("Adresse1"));
        s.adresse2 = nettoie(c("Adresse2"));
        s.codePostal = nettoie(c("CodePostal"));
        s.ville = nettoie(c("Ville"));
        s.email = common::TexteValeur(c("Email"));
        s.portable = common::TexteValeur(c("Portable"));
        s.telephone = nettoie(c("telephone"));
        s.profession = nettoie(c("PROFESSION"));
        s.telephone1 = nettoie(c("Telephone1"));
        const QString dn = nettoie(c("DateNais"));
        // A stored date that is not a full valid one shows as the bare mask, which
        // DateNaisAcceptable accepts at the save.
        s.dateNais = dateValide(dn) ? dn : QStringLiteral("__/__/____");
        // Capitals let EstLigneAssureur recognise a line stored in small letters: "cam" is read as
        // "CAM".
        s.nomJF = nettoie(c("NomJF")).toUpper();
        s.cam = nettoie(c("CAM"));
        s.numeroSS = nettoie(c("NumeroSS"));
        s.medecin = nettoie(c("Medecin")).toUpper();
        s.adrPar = nettoie(c("AdrPar")).toUpper();
        const QString der = common::TexteValeur(c("DateDerLg"));
        // A sortable day needs its eight characters, "20240310" for instance; anything shorter
        // shows as one space instead of being converted.
        f.dateDerLg = der.size() >= 8 ? common::InverseeVersDateChaine(der) : QStringLiteral(" ");
        const Variant montant = c("MontantHis");
        // An amount that is missing or not numeric leaves montantHis at its default.
        if (!montant.isNull() && !montant.isEmpty() && montant.tryDouble()) f.montantHis = montant.toText();
        s.mutuelle = nettoie(c("mutuelle"));
        s.idMutuelle = nettoie(c("IdMutuelle"));
        s.tauxCam = nettoie(c("TauxCam"));
        s.tauxMut = nettoie(c("TauxMut"));
        s.penChargeTp = OptionPriseEnCharge(c("PenChargeTp"));
        // Filler1 carries this tick box as "1" or "0", the form in which both saves write it.
        s.complementaire = c("Filler1").toLong() == 1;
        const Variant f2 = c("Filler2");
        s.numPersonnel = f2.isNull() ? QStringLiteral("0") : common::TexteValeur(f2);
        // Only a capital "O" ticks the box; null, "N" or anything else leaves it clear.
        s.cmu = common::TexteValeur(c("cmu")) == QStringLiteral("O");
        s.rdvNonHonore = common::TexteValeur(c("RDVNonHonoré")) == QStringLiteral("O");
        s.dateFin = common::TexteValeur(c("DateFIn"));
        s.numPraticien = common::TexteValeur(c("NumPraticien"));
        f.adresse = {s.adresse1, s.adresse2, s.codePostal, s.ville, s.numeroSS, s.telephone};
    }
    // The links shown are those of their rows as read: the names are the tokens' own.
    f.lienFamilialLu = LitLienFamilial(numero);
    // The token is absent when there is no link, and the names then stay empty. Positions 1 and 2
    // of its values are the last and the first name, so they depend on the column order
    // LitLienFamilial reads.
    if (f.lienFamilialLu.lue) {
        f.nLienFam = nettoie(f.lienFamilialLu.lue->valeurs().at(1));
        f.pLienFam = nettoie(f.lienFamilialLu.lue->valeurs().at(2));
    }
    f.lienAssureLu = LitLienAssure(numero);
    if (f.lienAssureLu.lue) {
        f.assureSocN = nettoie(f.lienAssureLu.lue->valeurs().at(1));
        f.assureSocP = nettoie(f.lienAssureLu.lue->valeurs().at(2));
    }
    {
        Database db(Bases::RelancesKorsa());
        Recordset rs =
            db.openRecordset(QStringLiteral("select NumRelance from Relances where NumPatient = ?"), {Variant(cptid)});
        // Takes the first row the query gives; no order is asked for.
        if (rs.hasCurrentRow()) f.numRelance = common::TexteValeur(rs.field(0));
    }
    {
        Database db(Bases::Alarmes());
        // The same test as in ajouteAlarmeSpeciale, so a record shown as special is one for which
        // a save adds no further alarm.
        f.patientSpecial = AlarmesPatientDues(db, cptid, aujourdhui);
    }
    return f;
}

// ---- Namesakes and creation ----

QString CalculeHomonymie(const QString& nom, const QString& prenom, const QString& dateNais, const QString& numeroSS) {
    // Looks for rows with the same last and first name. The wording returned is the tail of a
    // sentence the caller completes, and it is empty when no row bears both names.
    Database db(Bases::Patient());
    Recordset rs =
        db.openRecordset(QStringLiteral("select Nom,Prenom,DateNais,NumeroSS from TabPat where Nom = ? and Prenom = ?"),
                         {Variant(common::trimSpaces(nom)), Variant(common::trimSpaces(prenom))});
    QString correspondance;
    for (; rs.hasCurrentRow(); rs.moveNext()) {
        correspondance = QStringLiteral("nom et le même prénom");
        // An absent value equals nothing.
        if (!rs.field(2).isNull() && dateNais == common::TexteValeur(rs.field(2))) {
            correspondance = QStringLiteral("nom,le même prénom et la même date de naissance");
            if (!rs.field(3).isNull() && numeroSS == common::TexteValeur(rs.field(3))) {
                correspondance =
                    QStringLiteral("nom,le même prénom,la même date de naissance et le même numero de sécu");
                // Nothing closer can be found, so the search stops and this wording is the one
                // returned.
                break;
            }
        }
    }
    return correspondance;
}

// Writes the patient, his line in the created-patients log and, if asked, his alarm in one unit of
// work, then returns the new number. Blank entries become null, 0, a space or an empty text
// depending on the column, so a new column needs its own choice.
long long EnregistreCreationPatient(const SaisiePatient& s, bool patientSpecial, const QString& pratEnCours,
                                    const QDate& aujourdhui) {
    const auto t = [](const QString& v) { return Variant(common::trimSpaces(v)); };
    const QString prenom = EstLigneAssureur(s.nomJF) ? QString() : s.prenom;
    const QString portable =
        common::trimSpaces(s.portable).isEmpty() ? QStringLiteral(" ") : common::trimSpaces(s.portable);
    const QString numPraticien = s.numPraticien.isEmpty() ? QStringLiteral(" ") : s.numPraticien;
    // The creation day also goes in as DateDerLg, so a new patient does not appear as never seen.
    const QString derLg = aujourdhuiInverse(aujourdhui);
    const int pec = CodePriseEnCharge(s.penChargeTp);

    platform::db::UnitOfWork u({Bases::Patient(), Bases::ListingPatientsCrees(), Bases::Alarmes()});
    Database& patient = u.base(Bases::Patient());
    // Columns and values are matched by position alone: a column added to the text needs its
    // question mark and its value at the same rank. The brackets make Option read as a column
    // name.
    patient.execute(
        QStringLiteral(
            "insert into TabPat (Nom, Prenom, Titre, Adresse1, Adresse2, CodePostal, Ville, telephone, Telephone1, "
            "Portable, PROFESSION, DateNais, DateDerLg, NomJF, CAM, NumeroSS, Medecin, AdrPar, mutuelle, IdMutuelle, "
            "TauxCam, TauxMut, PenChargeTp, [Option], Filler1, Filler2, cmu, RDVNonHonoré, NumPraticien, Email, "
            "DateFIn) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {t(s.nom),
         t(prenom),
         Variant(common::trimSpaces(s.titre).left(4)),
         t(s.adresse1),
         t(s.adresse2),
         t(s.codePostal),
         t(s.ville),
         t(s.telephone),
         t(s.telephone1),
         Variant(portable),
         t(s.profession),
         Variant(s.dateNais),
         Variant(derLg),
         t(s.nomJF),
         t(s.cam),
         t(s.numeroSS),
         Variant(common::trimSpaces(s.medecin).toUpper()),
         t(s.adrPar),
         t(s.mutuelle),
         common::trimSpaces(s.idMutuelle).isEmpty() ? Variant::null() : t(s.idMutuelle),
         taux(s.tauxCam, false),
         taux(s.tauxMut, false),
         pec < 0 ? Variant::null() : Variant(pec),
         Variant(0),
         Variant(s.complementaire ? QStringLiteral("1") : QStringLiteral("0")),
         Variant(s.numPersonnel),
         Variant(s.cmu ? "O" : "N"),
         Variant(s.rdvNonHonore ? "O" : "N"),
         Variant(numPraticien),
         common::trimSpaces(s.email).isEmpty() ? Variant::null() : t(s.email),
         common::trimSpaces(s.dateFin).isEmpty() ? Variant::null() : t(s.dateFin)});
    // The number of the row just added, whatever other workstations add meanwhile.
    const long long cptid = patient.lastInsertRowId();

    // The row is read back so that the log copies what the table holds after storing, including
    // MontantHis, which the insert does not set.
    Recordset rs = patient.openRecordset(QStringLiteral("select * from TabPat where Cptid = ?"), {Variant(cptid)});
    const QString numeroSS = common::TexteValeur(rs.field(QStringLiteral("NumeroSS")));
    u.base(Bases::ListingPatientsCrees())
        .execute(
            QStringLiteral("insert into LesPatients (DateCréationFicheInv, DateCréationFiche, NumPatient, Nom, Prenom, "
                           "telephone, Portable, Adresse1, Adresse2, CodePostal, Ville, DateNais, DateDerLg, "
                           "MontantHis, NumeroSS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {Variant(derLg), Variant(aujourdhuiTexte(aujourdhui)), Variant(cptid), rs.field(QStringLiteral("Nom")),
             rs.field(QStringLiteral("Prenom")), rs.field(QStringLiteral("telephone")),
             rs.field(QStringLiteral("Portable")), rs.field(QStringLiteral("Adresse1")),
             rs.field(QStringLiteral("Adresse2")), rs.field(QStringLiteral("CodePostal")),
             rs.field(QStringLiteral("Ville")), rs.field(QStringLiteral("DateNais")),
             rs.field(QStringLiteral("DateDerLg")), rs.field(QStringLiteral("MontantHis")),
             Variant(numeroSS.isEmpty() ? QStringLiteral(" ") : numeroSS)});
    rs.close();
    // Done after the insert because the alarm needs the new number, and before the commit so that
    // it shares its fate.
    if (patientSpecial) ajouteAlarmeSpeciale(u, cptid, pratEnCours, aujourdhui);
    u.commit();
    return cptid;
}


// Reads a fresh token over the same columns as LitFichePatient, which a caller can hand to
// EnregistreModificationPatient.
std::optional<LigneLue> LitLignePatientLue(long long cptid) {
    Database db(Bases::Patient());
    return common::LitLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"), Variant(cptid),
                               colonnesModification());
}

// Checks the row, adds the alarm if asked and updates the record, all in one unit of work. A
// result other than Ecrite comes from a return before the commit, with nothing written yet.
ResultatModificationPatient EnregistreModificationPatient(common::NumeroPatient numero, const SaisiePatient& s,
                                                          bool patientSpecial, const QString& pratEnCours,
                                                          const QDate& aujourdhui, const LigneLue* lue) {
    const long long cptid = numero.valeur();  // the key the statements bind
    const auto r = [](const QString& v) { return Variant(RetourNonVide(v)); };
    const QString prenom = EstLigneAssureur(s.nomJF) ? common::AjusteLongueur(QString(), 15) : s.prenom;
    // A title is held to four characters, as at creation: "Madame" is stored as "Mada".
    const QString titre = s.titre.size() > 4 ? s.titre.left(4) : s.titre;
    platform::db::UnitOfWork u({Bases::Patient(), Bases::Alarmes()});
    Database& patient = u.base(Bases::Patient());
    if (lue) {
        // The check runs in the same unit of work as the update, on the row as it stands at the
        // save. If another workstation has changed the town since the reading, the answer is
        // ChangeeAilleurs and its change is kept.
        switch (common::VerifieLigneLue(patient, QStringLiteral("TabPat"), QStringLiteral("Cptid"), Variant(cptid),
                                        colonnesModification(), *lue)) {
            case EtatLigneLue::LigneAbsente: return ResultatModificationPatient::Absente;
            case EtatLigneLue::LigneChangeeAilleurs: return ResultatModificationPatient::ChangeeAilleurs;
            case EtatLigneLue::LigneInchangee: break;
        }
    } else if (patient.scalar(QStringLiteral("select count(*) from TabPat where Cptid = ?"), {Variant(cptid)})
                   .toLong() == 0) {
        // Without a token only the row's existence is checked, and values changed meanwhile are
        // overwritten.
        return ResultatModificationPatient::Absente;
    }
    // Placed after the checks, so a refused save adds no alarm.
    if (patientSpecial) ajouteAlarmeSpeciale(u, cptid, pratEnCours, aujourdhui);
    const int pec = CodePriseEnCharge(s.penChargeTp);
    // The text stops before its condition because up to two more columns may follow. [Option] is
    // set to a plain 0 and has no value in the list below.
    QString sql = QStringLiteral(
        "update TabPat set Nom = ?, Prenom = ?, Titre = ?, Adresse1 = ?, Adresse2 = ?, CodePostal = ?, Ville = ?, "
        "telephone = ?, Portable = ?, PROFESSION = ?, Telephone1 = ?, DateNais = ?, NomJF = ?, CAM = ?, NumeroSS = ?, "
        "Medecin = ?, AdrPar = ?, mutuelle = ?, IdMutuelle = ?, Email = ?, TauxCam = ?, TauxMut = ?, [Option] = 0, "
        "Filler1 = ?, Filler2 = ?, cmu = ?, RDVNonHonoré = ?, NumPraticien = ?");
    // The values follow the question marks one for one. Most pass through r, so a field emptied on
    // the form is stored as a space and does replace the old value.
    platform::db::Params p{r(s.nom),
                           r(prenom),
                           r(titre),
                           r(s.adresse1),
                           r(s.adresse2),
                           r(s.codePostal),
                           r(s.ville),
                           r(s.telephone),
                           r(s.portable),
                           r(s.profession),
                           r(s.telephone1),
                           r(s.dateNais),
                           r(s.nomJF),
                           r(s.cam),
                           r(s.numeroSS),
                           Variant(RetourNonVide(s.medecin.toUpper())),
                           r(s.adrPar),
                           r(s.mutuelle),
                           r(s.idMutuelle),
                           r(s.email),
                           taux(s.tauxCam, true),
                           taux(s.tauxMut, true),
                           Variant(s.complementaire ? QStringLiteral("1") : QStringLiteral("0")),
                           Variant(s.numPersonnel),
                           Variant(s.cmu ? "O" : "N"),
                           Variant(s.rdvNonHonore ? "O" : "N"),
                           Variant(s.numPraticien.isEmpty() ? QStringLiteral(" ") : s.numPraticien)};
    // With no option chosen the stored code is kept; a creation writes null in that case.
    if (pec >= 0) {
        sql += QStringLiteral(", PenChargeTp = ?");
        p.push_back(Variant(pec));
    }
    // An empty end date leaves the stored DateFIn as it is.
    if (!s.dateFin.isEmpty()) {
        sql += QStringLiteral(", DateFIn = ?");
        p.push_back(Variant(s.dateFin));
    }
    // The key is added last, after the optional columns, as its question mark is the last of the
    // statement.
    sql += QStringLiteral(" where Cptid = ?");
    p.push_back(Variant(cptid));
    patient.execute(sql, p);
    u.commit();
    return ResultatModificationPatient::Ecrite;
}

// A practitioner without a row in ModifPatient gets false.
bool LitConfirmationModification(const QString& pratEnCours) {
    Database db(Bases::PreferencesKORSA());
    Recordset rs = db.openRecordset(
        QStringLiteral("select ModificationPatient from ModifPatient where codepraticien=?"), {Variant(pratEnCours)});
    return rs.hasCurrentRow() && rs.field(0).toBool();
}

// ---- Deletion ----

HistoriquePatient LitHistoriquePatient(long long cptid) {
    // Tells whether the patient has acts and whether he has payments, each as a yes or no. clng
    // makes the comparison numeric, whatever way NumPatient is written in those tables.
    HistoriquePatient h;
    {
        Database db(Bases::Actes());
        h.actes = db.scalar(QStringLiteral("select count(*) from Actes where clng(NumPatient)=?"), {Variant(cptid)})
                      .toLong() > 0;
    }
    {
        Database db(Bases::Reglements());
        h.reglements =
            db.scalar(QStringLiteral("select count(*) from Règlements where clng(NumPatient)=?"), {Variant(cptid)})
                .toLong() > 0;
    }
    return h;
}

// Deletes the patient and his rows in seven bases as one unit of work. It does not look at his
// history itself: a caller who wants to ask first calls LitHistoriquePatient.
void EnregistreSuppressionPatient(common::NumeroPatient patient) {
    const Variant n(patient.valeur());
    platform::db::UnitOfWork u({Bases::Patient(), Bases::Lienfam(), Bases::LienAssurSocial(), Bases::Actes(),
                                Bases::Reglements(), Bases::Commentaires(), Bases::Prescriptions()});
    // A patient and his lines deleted by Cptid, a counter key (AUTOINCREMENT) never handed out again.
    const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
        platform::db::NoComparisonNeeded::CounterKey,
        {QStringLiteral("TabPat"), QStringLiteral("TabLienFam"), QStringLiteral("LiensAssSocial"),
         QStringLiteral("Actes"), QStringLiteral("Règlements"), QStringLiteral("Commentaires"),
         QStringLiteral("Prescriptions")});
    u.base(Bases::Patient()).execute(QStringLiteral("delete from TabPat where Cptid = ?"), {n});
    // A patient can stand on either side of a link, so both columns are tested; otherwise other
    // patients would stay linked to a number that is gone. The insured links below follow the same
    // rule.
    u.base(Bases::Lienfam()).execute(QStringLiteral("delete from TabLienFam where NumLien = ? or NumPat = ?"), {n, n});
    u.base(Bases::LienAssurSocial())
        .execute(QStringLiteral("delete from LiensAssSocial where NumAssurSocial = ? or NumPatient = ?"), {n, n});
    u.base(Bases::Actes()).execute(QStringLiteral("delete from Actes where clng(NumPatient)=?"), {n});
    u.base(Bases::Reglements()).execute(QStringLiteral("delete from Règlements where clng(NumPatient)=?"), {n});
    u.base(Bases::Commentaires()).execute(QStringLiteral("delete from Commentaires where clng(NumPatient)=?"), {n});
    u.base(Bases::Prescriptions()).execute(QStringLiteral("delete from Prescriptions where clng(NumPatient)=?"), {n});
    u.commit();
    // Announced after the commit, so that no window is told of a deletion that failed.
    common::AnnonceChangement(patient, common::Changement::PatientSupprime);
}

// ---- Lists ----

void AjoutePatientVisualise(common::NumeroPatient numero, const QDate& aujourdhui) {
    const long long cptid = numero.valeur();  // the key the statements bind
    Database patient(Bases::Patient());
    Recordset rs = patient.openRecordset(QStringLiteral("select * from TabPat where Cptid = ?"), {Variant(cptid)});
    // Nothing is logged for a number that has no record.
    if (!rs.hasCurrentRow()) return;
    Database visu(Bases::ListingPatientsVisu());
    // The test and the insert share one write transaction, so two workstations opening the same
    // record do not both add it. A patient already listed keeps his first line, with its date and
    // its place.
    visu.inWriteTransaction([&] {
        if (visu.scalar(QStringLiteral("select count(*) from LesPatients where NumPatient = ?"), {Variant(cptid)})
                .toLong() > 0)
            return;
        // The viewed log receives the addresses cut to 30 characters; the other values go in as
        // TabPat holds them.
        visu.execute(
            QStringLiteral("insert into LesPatients (DateCréationFiche, DateCréationFicheInv, NumPatient, Nom, Prenom, "
                           "telephone, Adresse1, Adresse2, CodePostal, Ville, DateNais, DateDerLg, MontantHis) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {Variant(aujourdhuiTexte(aujourdhui)), Variant(aujourdhuiInverse(aujourdhui)), Variant(cptid),
             rs.field(QStringLiteral("Nom")), rs.field(QStringLiteral("Prenom")), rs.field(QStringLiteral("telephone")),
             Variant(common::TexteValeur(rs.field(QStringLiteral("Adresse1"))).left(30)),
             Variant(common::TexteValeur(rs.field(QStringLiteral("Adresse2"))).left(30)), rs.field(QStringLiteral("CodePostal")),
             rs.field(QStringLiteral("Ville")), rs.field(QStringLiteral("DateNais")),
             rs.field(QStringLiteral("DateDerLg")), rs.field(QStringLiteral("MontantHis"))});
    });
}

namespace {
// Runs a select of one column and returns its values in the query's order. Nulls are dropped in
// any case; blank values are dropped unless blancsAussi is set.
QStringList distincts(Database& db, const QString& sql, bool blancsAussi = false) {
    QStringList l;
    db.forEachRow(sql, {}, [&](const platform::db::Row& r) {
        if (r.isNull(0)) return;
        const QString v = r.text(0);
        if (!blancsAussi && common::trimSpaces(v).isEmpty()) return;
        l << v;
    });
    return l;
}
}  // namespace

ListesFiche LitListesFiche() {
    ListesFiche l;
    {
        Database db(Bases::Patient());
        l.titres = distincts(db, QStringLiteral("select distinct(Titre) from TabPat"));
        l.villes = distincts(db, QStringLiteral("select distinct(Ville) from TabPat"));
        l.codesPostaux = distincts(db, QStringLiteral("select distinct(CodePostal) from TabPat"));
        // Tests whether TabPat has any row at all, not whether a fund is filled in. The empty
        // entry placed before the funds carries that answer: LitListesListing deduces from it that
        // there are patients, then removes it.
        const bool lignes = !db.scalar(QStringLiteral("select top 1 Cptid from TabPat")).isNull();
        if (lignes) l.cams = QStringList{QString()} + distincts(db, QStringLiteral("select distinct(Cam) from TabPat"));
    }
    return l;
}

// Starts with an empty entry for no practitioner. Numeric codes are padded to two digits, 1
// becoming "01"; a code that is no number is offered as stored.
QStringList LitPraticiens() {
    QStringList l{QString()};
    Database db(common::BasesPoste::Param());
    db.forEachRow(QStringLiteral("select distinct(codeprat) from Praticien"), {}, [&](const platform::db::Row& r) {
        const auto n = r.value(0).tryLong();
        l << (n ? QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0')) : r.text(0));
    });
    return l;
}

// nullopt means that no patient has this post code, which differs from a code whose towns are
// null: premiere then comes from the first row and toutes may be empty.
std::optional<VillesDuCode> LitVillesDuCode(const QString& codePostal) {
    Database db(Bases::Patient());
    Recordset rs =
        db.openRecordset(QStringLiteral("select Ville from TabPat where CodePostal=?"), {Variant(codePostal)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    VillesDuCode v;
    // No order is asked for, so this is the town of whichever row the base gives first, while
    // toutes holds each distinct town that is not null.
    v.premiere = common::TexteValeur(rs.field(0));
    rs.close();
    db.forEachRow(QStringLiteral("select distinct(Ville) from TabPat where CodePostal=?"), {Variant(codePostal)},
                  [&](const platform::db::Row& r) {
                      if (!r.isNull(0)) v.toutes << r.text(0);
                  });
    return v;
}

// The counterpart of LitVillesDuCode. An unknown town gives an empty list, and a blank code that
// is not null stays in it.
QStringList LitCodesDeVille(const QString& ville) {
    Database db(Bases::Patient());
    QStringList l;
    db.forEachRow(QStringLiteral("select distinct(CodePostal) from TabPat where Ville=?"), {Variant(ville)},
                  [&](const platform::db::Row& r) {
                      if (!r.isNull(0)) l << r.text(0);
                  });
    return l;
}

// Read from the workstation's own Album base, not the shared ones, so the answer may differ
// between workstations. A patient without a row gives an empty path.
QString LitImageDefaut(long long cptid) {
    Database db(common::BasesPoste::Album());
    Recordset rs = db.openRecordset(QStringLiteral("select CheminImageDefaut from ImageDefaut where NumeroPatient = ?"),
                                    {Variant(cptid)});
    return rs.hasCurrentRow() ? common::TexteValeur(rs.field(0)) : QString();
}

}  // namespace patient
