/*
 * Two chained text changes drive the lookup: a line ended in the entry box is copied to the hidden
 * search box, whose own change reads TabPat and fills the grid. ConnecteRecherchePatient makes
 * these connections and must run once for each set of controls, since a second call would run
 * every lookup twice. Reading is kept apart from display, so a search touches the grid only when
 * its rows are in memory or its error is known. PatientClique goes the other way, from a grid row
 * back to a patient.
 */
#include "appointments/RecherchePatient.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Session.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MousePointer.h"

#include <QRegularExpression>

namespace appointments {

using platform::Variant;
using platform::db::Database;
using namespace platform::ui;

namespace carnet {

namespace {

// In a FlexGrid format string "|" separates the columns, "<" aligns left and "^" centres. The
// order must match the cells joined in RecherchePatient and the column numbers read by
// PatientClique.
const QString kFormat = QStringLiteral("<Nom Patient |<Prénom Patient |^N° |^Date N");
constexpr int kLargeurs[4] = {1450, 1450, 700, 1100};

void metEnForme(FlexGrid* g) {
    g->setFormatString(kFormat);
    for (int c = 0; c < 4; ++c) g->setColWidth(c, kLargeurs[c]);
}

// The header row alone, its first two headers empty ("N°" and "Date N" stay as they were).
void enTeteSeule(FlexGrid* g) {
    g->setRows(1);
    g->setTextMatrix(0, 0, QString());
    g->setTextMatrix(0, 1, QString());
}

}  // namespace

QString MotifNom(const QString& texteRecherche) {
    // The entry box doubled the apostrophes; the value goes in bound, as typed.
    QString motif = texteRecherche;
    motif.replace(QStringLiteral("''"), QStringLiteral("'"));
    // "[" opens a character class in a LIKE pattern, so it is wrapped in a class of its own: "A[b"
    // becomes "A[[]b*".
    motif.replace(QLatin1Char('['), QStringLiteral("[[]"));
    return motif + QLatin1Char('*');
}

std::vector<PatientTrouve> LitPatientsRecherche(const QString& texteRecherche,
                                                std::optional<common::NumeroPatient> numero) {
    std::vector<PatientTrouve> v;
    // Without this return an empty text would become the pattern "*", which matches any name.
    if (texteRecherche.isEmpty()) return v;
    Database db(common::Bases::Patient());
    // Cells are read by position, so both queries must keep the same column order; column 2 serves
    // twice, as text and as the parsed number.
    const auto ajoute = [&](const platform::db::Row& r) {
        v.push_back({r.text(0), r.text(1), r.text(2), r.text(3), common::LitNumeroPatient(r, 2)});
    };
    if (numero)
        db.forEachRow(QStringLiteral("select Nom, Prenom, Cptid, DateNais from TabPat where cptid = ?"),
                      {Variant(numero->valeur())}, ajoute);
    else
        db.forEachRow(QStringLiteral("select Nom, Prenom, Cptid, DateNais from TabPat where nom like ? "
                                     "order by nom asc, prenom asc"),
                      {MotifNom(texteRecherche)}, ajoute);
    db.close();
    return v;
}

void RecherchePatient(FlexGrid* g, const TextBox& saisie) {
    const QString texteRecherche = saisie.text();
    HourglassGuard sablier;
    if (texteRecherche.isEmpty()) {
        enTeteSeule(g);
        return;
    }
    std::vector<PatientTrouve> trouves;
    try {
        trouves = LitPatientsRecherche(texteRecherche, common::LitNumeroPatient(saisie));
    } catch (const platform::db::DbError& e) {
        // The guard still holds the hourglass until the function ends, so the pointer is reset by
        // hand before the message is shown.
        setScreenMousePointer(vbDefault);
        common::AfficheErreurBase(e);
        enTeteSeule(g);
        metEnForme(g);
        return;
    }
    // Redrawing stops only after the read has succeeded; the error path above returns earlier and
    // so cannot leave the grid frozen.
    g->setRedraw(false);
    g->setRows(2);
    g->clear();
    if (trouves.empty()) {
        enTeteSeule(g);
    } else {
        for (const PatientTrouve& p : trouves)
            g->addItem(p.Nom + QLatin1Char('\t') + p.Prenom + QLatin1Char('\t') + p.Cptid + QLatin1Char('\t') +
                       p.DateNais);
        g->removeItem(1);  // the blank row left before the patients
    }
    metEnForme(g);
    g->setRedraw(true);
    g->setFocus();
}

bool SaisieRecherchePatient(TextBox* TxtPatient1, TextBox* TxtPatient) {
    const QString t = TxtPatient1->text();
    if (!t.endsWith(QLatin1Char('\n'))) return false;
    QString ligne = t.left(t.size() - 1);
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    // Emptying the box fires its change again; that nested call finds no line feed and returns
    // false at once.
    TxtPatient1->setText(QString());
    const QString recherche = common::DoubleApostrophes(ligne);
    // The same search again (a patient created meanwhile) runs the lookup again too.
    if (TxtPatient->text() == recherche) TxtPatient->setText(QString());
    TxtPatient->setText(recherche);
    return true;
}

void ConnecteRecherchePatient(TextBox* TxtPatient1, TextBox* TxtPatient, FlexGrid* Grille1) {
    TxtPatient1->setMultiLine(true);
    TxtPatient->setVisible(false);
    Grille1->setFixedCols(0);
    Grille1->setCols(4);
    Grille1->setRows(2);
    metEnForme(Grille1);
    Grille1->setSelectionMode(flexSelectionByRow);
    // The box is also the context object, so the connection ends with it. The other captured
    // controls must live at least as long.
    QObject::connect(TxtPatient1, &TextBox::change, TxtPatient1,
                     [TxtPatient1, TxtPatient] { SaisieRecherchePatient(TxtPatient1, TxtPatient); });
    QObject::connect(TxtPatient, &TextBox::change, TxtPatient,
                     [TxtPatient, Grille1] { RecherchePatient(Grille1, *TxtPatient); });
}

std::optional<PatientTrouve> PatientClique(const FlexGrid* g) {
    const int r = g->row();
    if (r < 1 || r >= g->rows()) return std::nullopt;
    PatientTrouve p{g->textMatrix(r, 0).trimmed(), g->textMatrix(r, 1).trimmed(), g->textMatrix(r, 2).trimmed(),
                    g->textMatrix(r, 3).trimmed(), common::LitNumeroPatient(*g, r, 2)};
    if (!p.numero) return std::nullopt;
    return p;
}

bool PatientNonHonore(qint64 numPatient) {
    Database db(common::Bases::Patient());
    const Variant v = db.scalar(QStringLiteral("select RDVNonHonoré from TabPat where clng(Cptid) = ?"),
                                {Variant(static_cast<long long>(numPatient))});
    db.close();
    // Only a capital "O", blanks aside, counts: " O " gives true, "o" or a null value gives false.
    return !v.isNull() && v.toText().trimmed() == QStringLiteral("O");
}

}  // namespace carnet

}  // namespace appointments
