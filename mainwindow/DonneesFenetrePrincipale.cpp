/*
 * Turns rows of the settings databases into plain values for the main window. Each reader runs a
 * short query and copies what it needs before the recordset goes away, so results never depend on
 * an open database. A missing row becomes either an empty optional or a default, depending on the
 * reader. Practitioner codes read from the tables are brought to two-digit text, the form in which
 * the defaults are written as well.
 */
#include "mainwindow/DonneesFenetrePrincipale.h"

#include "common/donnees/Bases.h"
#include "common/programme/Session.h"
#include "common/textes/Texte.h"
#include "mainwindow/Passation.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace mainwindow {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// "00" format of a code read as a number; nullopt when the text is not a number.
std::optional<QString> codeSurDeuxChiffres(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    const auto n = v.tryDouble();
    if (!n) return std::nullopt;
    // A fractional code is rounded to the nearest whole number, then padded: 3 gives "03", 12
    // gives "12", and 123 keeps its three digits.
    const long long entier = std::llround(*n);
    return QStringLiteral("%1").arg(entier, 2, 10, QLatin1Char('0'));
}


// The position of a name here is the index of its value in the returned array, so reordering this
// list would silently shift the settings for the callers.
const char* const kMarges[17] = {
    "MargeHD",       "MargeBD",      "LignePD",        "MargeHL",         "MargeBL",          "LignePL",
    "MargeHSS",      "MargeBSS",     "LignePSS",       "MargeHPth",       "MargeBPth",        "LignePPth",
    "tailleExpanse", "taillenormal", "tailleCondense", "taillenormalFSS", "tailleCondenseFSS"};

QString libellePraticien(const Variant& titre, const Variant& nom, const Variant& prenom) {
    // The double spaces are added whatever the parts hold: with an empty title the label starts
    // with two spaces.
    return common::TexteValeur(titre) + QStringLiteral("  ") + common::TexteValeur(nom) + QStringLiteral("  ") + common::TexteValeur(prenom);
}

}  // namespace

std::optional<std::array<int, 17>> LitMargesImpression() {
    // This is the workstation's Param, reached through BasesPoste, whereas the practitioner
    // readers below use the shared one from Bases.
    Database db(common::BasesPoste::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Cabinet"));
    std::optional<std::array<int, 17>> marges;
    if (rs.hasCurrentRow()) {
        // The array is created only once a row is found, which lets the caller tell "no row" from
        // seventeen zeros.
        marges.emplace();
        for (int i = 0; i < 17; ++i)
            (*marges)[std::size_t(i)] = int(rs.field(QString::fromUtf8(kMarges[i])).tryLong().value_or(0));
    }
    rs.close();
    db.close();
    return marges;
}

namespace {
// The practice's first patient (Cptid 1), kept when nobody else is: his number as his row holds it,
// nothing when the practice has no such row.
std::optional<common::NumeroPatient> premierPatient() {
    Database patients(Bases::Patient());
    Recordset rs = patients.openRecordset(QStringLiteral("select Cptid from TabPat where Cptid = 1"));
    return rs.hasCurrentRow() ? common::LitNumeroPatient(rs, 0) : std::nullopt;
}
}  // namespace

RetenusCabinet LitRetenusCabinet() {
    Database param(Bases::Param());
    Recordset rs = param.openRecordset(QStringLiteral("select retienpratencours,retienpatient from Cabinet"));
    RetenusCabinet r{QStringLiteral("01"), std::nullopt};
    // Starts true so that a Cabinet without a row leads to the first patient, as a blank setting
    // does.
    bool blanc = true;
    if (rs.hasCurrentRow()) {
        r.codePraticien = codeSurDeuxChiffres(rs.field(0)).value_or(QStringLiteral("01"));
        blanc = common::TexteValeur(rs.field(1)).trimmed().isEmpty();
        if (!blanc) r.numPatient = common::LitNumeroPatient(rs, 1);
    }
    rs.close();
    // The choice rests on the blank flag, not on an empty numPatient. A setting such as "12,5" is
    // not blank but gives no number; testing numPatient here would open patient 1 in its place.
    if (blanc) r.numPatient = premierPatient();
    return r;
}

QString LitCodePraticienRetenu() {
    Database db(Bases::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select retienpratencours from Cabinet"));
    // Same rule for the code as in LitRetenusCabinet; the two must change together, or start and
    // activation could disagree on the practitioner.
    const QString code =
        rs.hasCurrentRow() ? codeSurDeuxChiffres(rs.field(0)).value_or(QStringLiteral("01")) : QStringLiteral("01");
    rs.close();
    db.close();
    return code;
}

std::optional<ReglagesPraticien> LitReglagesPraticien(const QString& code) {
    Database param(Bases::Param());
    // The fields below are read by position, so the order of the selected columns must match the
    // indexes 0 to 6.
    Recordset rs = param.openRecordset(
        QStringLiteral(
            "select Titre,Nom,Prenom,Salarie,Word,NbLignesHisto,choixCamera from Praticien where codeprat=?"),
        {Variant(code)});
    std::optional<ReglagesPraticien> r;
    if (rs.hasCurrentRow()) {
        r.emplace();
        r->libelle = libellePraticien(rs.field(0), rs.field(1), rs.field(2));
        r->salarie = rs.field(3).toBool();
        r->word = rs.field(4).toBool();
        const Variant nb = rs.field(5);
        // Only a null or blank setting takes 13; a stored 0 stays 0.
        r->nbLignesHisto = (nb.isNull() || common::TexteValeur(nb).trimmed().isEmpty()) ? 13 : int(nb.toLong());
        const Variant camera = rs.field(6);
        // The blank tests come first, so the conversion to a number is reached only when there is
        // some text to convert.
        r->camera = !camera.isNull() && !common::TexteValeur(camera).trimmed().isEmpty() && camera.toLong() != 0;
    }
    rs.close();
    param.close();
    return r;
}

std::optional<FichePraticien> LitPraticien(const QString& code) {
    Database db(Bases::Param());
    Recordset rs = db.openRecordset(
        QStringLiteral(
            "select codeprat,Titre,Nom,Prenom,Salarie,Word,PraticienDésactivé from Praticien where codeprat=?"),
        {Variant(code)});
    std::optional<FichePraticien> p;
    if (rs.hasCurrentRow()) {
        p.emplace();
        // The stored code is normalised, 3 becoming "03"; if it is no number, the code asked for
        // is returned.
        p->code = codeSurDeuxChiffres(rs.field(0)).value_or(code);
        p->libelle = libellePraticien(rs.field(1), rs.field(2), rs.field(3));
        p->salarie = rs.field(4).toBool();
        p->word = rs.field(5).toBool();
        p->desactive = rs.field(6).toBool();
    }
    rs.close();
    db.close();
    return p;
}

EtatCodePraticien LitEtatPraticien(const QString& code) {
    Database db(Bases::Param());
    Recordset rs =
        db.openRecordset(QStringLiteral("select PraticienDésactivé from Praticien where codeprat=?"), {Variant(code)});
    // The absence of a row is tested first, because the field can be read only on a current row.
    const EtatCodePraticien e = !rs.hasCurrentRow()    ? EtatCodePraticien::Absent
                                : rs.field(0).toBool() ? EtatCodePraticien::Desactive
                                                       : EtatCodePraticien::Actif;
    rs.close();
    db.close();
    return e;
}

bool LitAnnoncePraticien(const QString& codePraticien) {
    Database db(Bases::FiPreference());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Preference where numero =11"));
    // Columns are counted from 0 in the table's own order, so a ValeurCode of 3 reads index 4.
    // Inserting a column in Preference would shift the practitioners.
    const int colonne = int(ValeurCode(codePraticien.left(2))) + 1;
    const bool annonce = rs.field(colonne).toBool();
    rs.close();
    db.close();
    return annonce;
}

std::optional<QString> LitDerniereSauvegarde() {
    Database db(Bases::LastSave());
    Recordset rs = db.openRecordset(QStringLiteral("select * from DerniereSauvegarde"));
    std::optional<QString> date;
    // A row with an empty date still gives a value, an empty text, unlike a missing row.
    if (rs.hasCurrentRow()) date = common::TexteValeur(rs.field(QStringLiteral("DateDerniereSauv")));
    rs.close();
    db.close();
    return date;
}

}  // namespace mainwindow
