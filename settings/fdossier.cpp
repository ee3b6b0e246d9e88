/*
 * Loads and saves a patient's medical file, made of two free texts and four contraindications held
 * in three tables, and works out the indicator that points to it. The window hands its fields to
 * EnregistreDossierMedical, which writes the three rows in one transaction, then has the main
 * window refresh its indicators. The legend and colours are computed apart from the database, from
 * the texts, a flag and the variant. A patient number arrives as text and is converted first: the
 * reads go on with empty data when it is unusable, the save throws.
 */
#include "settings/fdossier.h"

#include "common/Bases.h"
#include "common/Globals.h"
#include "common/Texte.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

QString ordonnances() { return Bases::Ordonnances(); }

// Patients are in another database than the medical tables, so this check needs a connection of
// its own, closed on return.
bool patientExiste(long long n) {
    Database db(Bases::Patient());
    return db.scalar(QStringLiteral("select count(*) from TabPat where Cptid = ?"), {Variant(n)}).toLong() > 0;
}

// The patient number as the medical tables compare it; nothing when it is no number.
std::optional<long long> numeroPatient(const QString& numPatient) {
    const auto n = Variant(numPatient).tryLong();
    if (!n) return std::nullopt;
    return static_cast<long long>(*n);
}

QString texteChamp(const Recordset& rs, const QString& champ) {
    return common::trimSpaces(rs.field(champ).toText());
}

// The trimmed text of one field of the patient's first row in a table; empty when there is none.
QString lit(Database& db, const QString& table, const QString& champ, long long n) {
    // Table and field names are put into the statement itself because a marker can only stand for
    // a value, so callers must pass fixed names. clng makes the comparison numeric: a NumPatient
    // stored as the text 0012 matches 12.
    Recordset rs = db.openRecordset(QStringLiteral("select %1 from %2 where clng(NumPatient)=?").arg(champ, table),
                                    {Variant(n)});
    // The text has to be taken before the recordset is closed.
    const QString texte = rs.eof() ? QString() : texteChamp(rs, champ);
    rs.close();
    return texte;
}

// Entry k belongs to contreIndications[k] and to list k + 1 of the window; reading and saving both
// rely on this order.
const QString kChampsCI[4] = {QStringLiteral("ContreIndication"), QStringLiteral("ContreIndication2"),
                              QStringLiteral("ContreIndication3"), QStringLiteral("ContreIndication4")};

// The patient's first row of the table, opened for editing (added with NumPatient when missing).
Recordset ligneAModifier(Database& db, const QString& table, long long n) {
    // The recordset comes back with an edit or an addition still open: the caller sets its fields
    // and must call update, without which nothing is stored. NumPatient is set on a new row only.
    Recordset rs = db.openRecordset(QStringLiteral("select * from %1 where clng(NumPatient)=?").arg(table), {Variant(n)});
    if (rs.eof()) {
        rs.addNew();
        rs.setField(QStringLiteral("NumPatient"), n);
    } else {
        rs.edit();
    }
    return rs;
}

}  // namespace

IndicateursMedicaux CalculeIndicateursMedicaux(const QString& antecedent, const QString& divers, bool contreIndication,
                                               VarianteIndicateurs variante) {
    IndicateursMedicaux r;
    r.antecedent = antecedent;
    r.divers = divers;
    // The flag counts for the Complete variant alone; with another one the result holds false even
    // when the caller passes true.
    r.contreIndication = variante == VarianteIndicateurs::Complete && contreIndication;
    // The medical history goes before the other notes: when both are filled, the legend is the one
    // for the history. For FichePatient the other notes alone give no legend, yet they are still
    // returned in r.divers.
    const bool diversColore = variante != VarianteIndicateurs::FichePatient;
    if (!antecedent.isEmpty() || r.contreIndication)
        r.legende = QStringLiteral("Voir antécédents médicaux");
    else if (diversColore && !divers.isEmpty())
        r.legende = QStringLiteral("Voir antécédents divers");
    r.fond = r.legende.isEmpty() ? CouleurIndicateurVide : CouleurIndicateurActif;
    // The text colour is the same in both states. Without a legend it equals the background, so
    // nothing stands out.
    r.texte = CouleurIndicateurVide;
    return r;
}

IndicateursMedicaux LitIndicateursMedicaux(const QString& numPatient, VarianteIndicateurs variante) {
    const auto n = numeroPatient(numPatient);
    // An unusable number goes through the same computation with empty data, which gives the empty
    // indicator without opening the database.
    if (!n) return CalculeIndicateursMedicaux(QString(), QString(), false, variante);
    Database db(ordonnances());
    const QString antecedent = lit(db, QStringLiteral("Antecedants"), QStringLiteral("Antecedant"), *n);
    const QString divers = lit(db, QStringLiteral("Divers"), QStringLiteral("Divers"), *n);
    bool contreIndication = false;
    if (variante == VarianteIndicateurs::Complete) {
        // A row whose four fields each hold one space counts as no contraindication: that is what
        // EnregistreDossierMedical stores for choices left empty.
        Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication where clng(NumPatient)=?"),
                                        {Variant(*n)});
        if (!rs.eof())
            for (const QString& champ : kChampsCI)
                if (rs.field(champ).toText() != QStringLiteral(" ")) contreIndication = true;
        rs.close();
    }
    db.close();
    return CalculeIndicateursMedicaux(antecedent, divers, contreIndication, variante);
}

DossierMedical LitDossierMedical(const QString& numPatient) {
    DossierMedical d;
    {
        // The list of choices is read before the patient is checked, so it is filled even when the
        // number is unusable or unknown. The block closes this database before the others are
        // opened.
        Database med(Bases::Medicaments());
        Recordset rs = med.openRecordset(QStringLiteral("select distinct(ContreIndication) from ContreIndication"));
        for (; !rs.eof(); rs.moveNext()) {
            const Variant v = rs.field(0);
            // distinct works on the stored values; the contains test also keeps out two values
            // that give the same text.
            if (!v.isNull() && !d.listePratique.contains(v.toText())) d.listePratique << v.toText();
        }
        rs.close();
        med.close();
    }
    const auto n = numeroPatient(numPatient);
    // The result then carries the choices only, and patientExiste stays as DossierMedical sets it.
    if (!n || !patientExiste(*n)) return d;
    d.patientExiste = true;
    Database db(ordonnances());
    d.antecedent = lit(db, QStringLiteral("Antecedants"), QStringLiteral("Antecedant"), *n);
    d.divers = lit(db, QStringLiteral("Divers"), QStringLiteral("Divers"), *n);
    Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication where clng(NumPatient)=?"),
                                    {Variant(*n)});
    if (!rs.eof()) {
        // This tells that a row exists, not that something is chosen: a row of four single spaces
        // sets it too. The texts are passed on untrimmed.
        d.aContreIndications = true;
        for (int k = 0; k < 4; ++k) d.contreIndications[k] = rs.field(kChampsCI[k]).toText();
    }
    rs.close();
    db.close();
    return d;
}

void EnregistreDossierMedical(const QString& numPatient, const QString& antecedent, const QString& divers,
                              const std::array<QString, 4>& contreIndications) {
    const auto n = numeroPatient(numPatient);
    // A blank number, or one that matches no patient, gives error 3021; a text such as abc, which
    // is no number, passes this test and gives error 13 below. Past both tests n holds the number
    // of an existing patient.
    if (numPatient.trimmed().isEmpty() || (n && !patientExiste(*n)))
        throw DbError(3021, QStringLiteral("Aucun patient n'est sélectionné."), QStringLiteral("EnregistreDossierMedical"));
    if (!n)
        throw DbError(13, QStringLiteral("Type incompatible"), QStringLiteral("EnregistreDossierMedical"));
    Database db(ordonnances());
    // The three rows belong together: a failure on the last one must not leave the first two
    // changed.
    db.inWriteTransaction([&] {
        Recordset a = ligneAModifier(db, QStringLiteral("Antecedants"), *n);
        a.setField(QStringLiteral("Antecedant"), common::trimSpaces(antecedent));
        a.update();
        Recordset d = ligneAModifier(db, QStringLiteral("Divers"), *n);
        d.setField(QStringLiteral("Divers"), common::trimSpaces(divers));
        d.update();
        Recordset c = ligneAModifier(db, QStringLiteral("ContreIndication"), *n);
        // An empty choice is stored as one space because LitIndicateursMedicaux takes any other
        // text, even an empty one, for a contraindication.
        for (int k = 0; k < 4; ++k)
            c.setField(kChampsCI[k], contreIndications[k].isEmpty() ? QStringLiteral(" ") : contreIndications[k]);
        c.update();
    });
    db.close();
}

// ---- The window ----

fdossier::fdossier() : Form(QStringLiteral("fdossier"), QStringLiteral("Dossier"), 9000, 6300) {
    build({{lblAntecedents, "lblAntecedents", QStringLiteral("Antécédents médicaux"), 240, 240, 4000, 255},
           {Zantm, "Zantm", QString(), 240, 540, 8520, 1800},
           {lblDivers, "lblDivers", QStringLiteral("Divers"), 240, 2460, 4000, 255},
           {Zdivers, "Zdivers", QString(), 240, 2760, 8520, 1200},
           {lblContreIndic, "lblContreIndic", QStringLiteral("Contre-indications"), 240, 4080, 4000, 255},
           {listecontreindic, "listecontreindic", QString(), 240, 4380, 4140, 315},
           {listecontreindic2, "listecontreindic2", QString(), 4620, 4380, 4140, 315},
           {listecontreindic3, "listecontreindic3", QString(), 240, 4800, 4140, 315},
           {listecontreindic4, "listecontreindic4", QString(), 4620, 4800, 4140, 315},
           {Image1, "Image1", QStringLiteral("&Imprimer"), 240, 5520, 1575, 495},
           {Image2, "Image2", QStringLiteral("&Enregistrer"), 5280, 5520, 1575, 495},
           {Image3, "Image3", QStringLiteral("&Fermer"), 7185, 5520, 1575, 495},
           {NumPatient, "NumPatient", QString(), 0, 0, 600, 285}});
    Zantm->setMultiLine(true);
    Zdivers->setMultiLine(true);
    for (int k = 1; k <= 4; ++k) {
        liste(k)->setStyle(2);
        liste(k)->setSorted(true);
    }
    // This hidden box carries the patient's number: it must be filled before a save, since
    // Image2_Click reads it from here.
    NumPatient->setVisible(false);
    Image3->setCancel(true);
    connect(Image1, &Control::click, this, &fdossier::Image1_Click);
    connect(Image2, &Control::click, this, &fdossier::Image2_Click);
    connect(Image3, &Control::click, this, &fdossier::Image3_Click);
}

// Lists count from 1 while the arrays count from 0, hence the k - 1 in Image2_Click. A k outside 1
// to 3 gives the fourth list.
ComboBox* fdossier::liste(int k) const {
    switch (k) {
    case 1: return listecontreindic;
    case 2: return listecontreindic2;
    case 3: return listecontreindic3;
    default: return listecontreindic4;
    }
}

void fdossier::onLoad() {
    setPicture(CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\dossier.jpg"));
}

void fdossier::Image1_Click() {
    services().msgBox(QStringLiteral("L'impression du dossier médical n'est pas disponible."), vbInformation,
                      QStringLiteral("Message MOLVEX"));
}

void fdossier::Image2_Click() {
    std::array<QString, 4> ci;
    for (int k = 1; k <= 4; ++k) ci[k - 1] = liste(k)->text();
    try {
        EnregistreDossierMedical(NumPatient->text(), Zantm->text(), Zdivers->text(), ci);
    } catch (const DbError& e) {
        // Nothing was written: the window stays open with what the user typed.
        services().msgBox(QStringLiteral("Le dossier médical n'a pas pu être enregistré :\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    // The save does not depend on the main window: without one, the refresh is simply left out.
    if (FenetrePrincipale) {
        try {
            FenetrePrincipale->MajIndicateursMedicaux(VarianteIndicateurs::Complete);
        } catch (const DbError&) {
            // The file is saved; the indicators catch up at the next refresh.
        }
    }
    // Reached once the save has succeeded, whether or not the refresh did.
    unload();
}

// Closes without asking; what was typed since the last save is dropped.
void fdossier::Image3_Click() { unload(); }
