// The history grid: sums, texts, colours, filling, tooth filter, tooth captions, age, orthodontics.
#include "mainwindow/HistoDisplay.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/regles/SoldePatient.h"
#include "mainwindow/ControlesHisto.h"

#include "common/textes/BoiteDent.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/passerelles/LectureCartes.h"
#include "common/enregistrements/ModuleSQL.h"
#include "common/enregistrements/clsDataAccess.h"
#include "common/enregistrements/clsTabPat.h"
#include "ortho/FichesOrtho.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"
#include "settings/CouleursHistorique.h"

#include <algorithm>

#include <memory>

namespace mainwindow {

namespace Bases = common::Bases;
using common::clsDataAccess;
using common::clsFeuille;
using common::clsTabPat;
using common::EtatChemins;
using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::FormateTotal;
using common::LigneHisto;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::ui::ColorNumber;
using platform::ui::FlexGrid;

namespace {

// Gives nothing for a null, empty, blank or unreadable value, so that "no colour set" stays
// distinct from 0, which is a real colour (black). CouleurLigneHisto passes that absence on and
// the row then keeps the grid's own background.
std::optional<ColorNumber> couleurDe(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isText() && v.text()->trimmed().isEmpty()) return std::nullopt;
    const auto n = v.tryLong();
    if (!n) return std::nullopt;
    return ColorNumber(*n);
}

// Looks the column name up in the settings table by exact text; a name that is not there gives 0,
// so the names passed here must match the table's spelling.
ColorNumber CouleurHistoParDefaut(const char* champ) {
    for (const settings::CouleurHistorique& c : settings::CouleursHistorique)
        if (qstrcmp(c.champ, champ) == 0) return c.parDefaut;
    return 0;
}

// The eleven columns, split by "|", with "^", "<" and ">" for centred, left and right alignment.
// Their order is shared with the cells of TexteLigneHisto, both width tables, the tooth column (4)
// and the balance column (10): moving one means moving them together.
const QString FormatGrille = QStringLiteral(
    "^Date |<Libellé |^Code |^Coeff |^N° Dent |^N° Prat |>Montant(€) |N°Ligne |TypeLigne |^L |^Solde (€)");
// Columns 7 and 8 (line number and type) have no width: the row still carries their text, but the
// user does not see them.
const int LargeursGrandes[11] = {1250, 5000, 900, 900, 900, 900, 1100, 0, 0, 300, 1100};
const int LargeursPetites[11] = {1000, 3300, 600, 600, 800, 800, 1000, 0, 0, 300, 900};

}  // namespace

// Builds the table of colours keyed by practitioner number. CouleurLigneHisto searches it for each
// line, so the database is read once per display and not once per line.
TableCouleursHisto LitCouleursHisto() {
    TableCouleursHisto table;
    Database db(Bases::Paramcouleurs());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Couleur"));
    for (; !rs.eof(); rs.moveNext()) {
        const auto num = rs[QStringLiteral("NumPrat")].tryLong();
        // A row without a readable practitioner number is skipped, and when a number occurs twice
        // the first row read wins.
        if (!num || table.contains(*num)) continue;
        CouleursHisto c;
        c.RAS = couleurDe(rs[QStringLiteral("RAS")]);
        c.RAP = couleurDe(rs[QStringLiteral("RAP")]);
        c.RASV = couleurDe(rs[QStringLiteral("RASV")]);
        c.RAPV = couleurDe(rs[QStringLiteral("RAPV")]);
        // Added to old rows after them: Null (or unreadable) reads as its default, as the colours window shows it.
        c.RAAF = couleurDe(rs[QStringLiteral("RAAF")]).value_or(CouleurHistoParDefaut("RAAF"));
        c.RC = couleurDe(rs[QStringLiteral("RC")]);
        c.DemandeEntente = couleurDe(rs[QStringLiteral("DemandeEntente")]).value_or(CouleurHistoParDefaut("DemandeEntente"));
        c.RP = couleurDe(rs[QStringLiteral("RP")]);
        c.RR = couleurDe(rs[QStringLiteral("RR")]);
        table.insert(*num, c);
    }
    return table;
}

namespace {

// A whole number as Variant::tryLong reads the text: plain digits (the usual practitioner numbers and
// families) are read directly, anything else the long way.
std::optional<std::int64_t> nombreEntier(const QString& texte) {
    const QStringView t = QStringView(texte).trimmed();
    // Nine digits at most cannot overflow the sum below. Longer texts, signs and decimals leave by
    // the Variant conversion at the end, which decides whether they count as a number.
    if (!t.isEmpty() && t.size() <= 9) {
        std::int64_t n = 0;
        bool chiffres = true;
        for (const QChar c : t) {
            if (c < u'0' || c > u'9') {
                chiffres = false;
                break;
            }
            // Shifts what was read one decimal place and adds the new digit: "14" gives 1, then 1
            // * 10 + 4 = 14.
            n = n * 10 + (c.unicode() - u'0');
        }
        if (chiffres) return n;
    }
    return Variant(texte.trimmed()).tryLong();
}

}  // namespace

// Families 6 to 12 and 14 count as prostheses; 13 does not, nor does a text that is no number.
// This serves the colours: the prosthesis total in CalculeAffichageHisto goes by the code "SPR"
// instead.
bool EstFamilleProthese(const QString& codeFamille) {
    const auto f = nombreEntier(codeFamille);
    if (!f) return false;
    return (*f >= 6 && *f <= 12) || *f == 14;
}

// Chooses the colour from the practitioner's set by line type. An unreadable practitioner number,
// a practitioner without a colour row or an unknown type gives none, and RemplitGrilleHisto then
// leaves the row's background alone.
std::optional<ColorNumber> CouleurLigneHisto(const LigneHisto& ligne, const TableCouleursHisto& couleurs) {
    const auto prat = nombreEntier(ligne.NumPraticien);
    if (!prat) return std::nullopt;
    const auto it = couleurs.constFind(*prat);
    if (it == couleurs.constEnd()) return std::nullopt;
    const CouleursHisto& c = *it;
    const QString type = ligne.typeligne.trimmed();
    if (type == QLatin1String("1")) {
        const bool prothese = EstFamilleProthese(ligne.Codefamille);
        // Valide is tested before AFaire, so a line with both flags takes the validated colour.
        // The planned colour is the same for prostheses and other acts.
        if (ligne.Valide) return prothese ? c.RAPV : c.RASV;
        if (ligne.AFaire) return c.RAAF;
        return prothese ? c.RAP : c.RAS;
    }
    // Comments and agreement requests share type 2; the word "Entente" in the label, with its
    // capital, is what tells them apart. Changing the wording of that label changes the colour.
    if (type == QLatin1String("2"))
        return ligne.Libelle.contains(QStringLiteral("Entente"), Qt::CaseSensitive) ? c.DemandeEntente : c.RC;
    if (type == QLatin1String("3")) return c.RP;
    if (type == QLatin1String("4")) return c.RR;
    return std::nullopt;
}

// Makes one tab-separated row for the grid's addItem, which puts each piece in its own column.
// Types 1, 3 and 4 get a prefix in the label; the stored label is not changed, as the prefix goes
// on a copy.
QString TexteLigneHisto(const LigneHisto& l) {
    QString libelle = l.Libelle;
    const QString type = l.typeligne.trimmed();
    if (type == QLatin1String("1"))
        libelle.prepend(QStringLiteral("Acte : "));
    else if (type == QLatin1String("3"))
        libelle.prepend(QStringLiteral("Prescription : "));
    else if (type == QLatin1String("4"))
        libelle.prepend(QStringLiteral("Règlement : "));
    const QChar tab = QLatin1Char('\t');
    const QString date = common::InverseeVersDate(l.DateActe);
    const QString lettre = l.retienlettress.trimmed();
    // Pointers spare a copy of each text; date, libelle and lettre are locals for that reason,
    // since they must live until the row is joined. The order is that of FormatGrille.
    const QString* const cellules[11] = {&date,          &libelle,        &l.CodeSecu,     &l.Coefficient,
                                         &l.NumerosDent, &l.NumPraticien, &l.MontantEuros, &l.NumLigneHisto,
                                         &l.typeligne,   &lettre,         &l.Solde};
    // Starts at 10 for the ten tabs between eleven cells, so the text is built in a single
    // allocation.
    qsizetype taille = 10;
    for (const QString* c : cellules) taille += c->size();
    QString t;
    t.reserve(taille);
    for (int i = 0; i < 11; ++i) {
        if (i) t += tab;
        t += *cellules[i];
    }
    return t;
}

// Goes through the whole history once. The totals and the balance count every line, including
// those too old to be shown; nbLignes limits the rows alone, and a negative value shows the
// complete history.
CalculHisto CalculeAffichageHisto(const std::vector<LigneHisto>& lignes, int nbLignes,
                                  const TableCouleursHisto& couleurs) {
    CalculHisto r;
    const long long total = static_cast<long long>(lignes.size());
    const long long premiere = nbLignes < 0 ? 1 : total - nbLignes + 1;  // first line shown, from 1
    long long i = 0;
    for (const LigneHisto& l : lignes) {
        ++i;
        const QString type = l.typeligne.trimmed();
        const auto montant = common::LitMontant(l.MontantEuros);
        if (type == QLatin1String("1")) {
            // The balance, the acts' total and the category totals take the same part: a planned act
            // counts in none of them.
            const Currency part = common::PartActeDansSolde(montant, l.AFaire);
            // Acts lower the balance and receipts raise it: acts of 100 and a receipt of 60 give
            // -40, so a negative balance is what the patient still owes.
            r.solde -= part;
            r.totalActes += part;
            const QString code = l.CodeSecu.toUpper();
            if (code == QLatin1String("SPR"))
                r.protheses += part;
            else if (code == QLatin1String("TO"))
                r.odf += part;
            else
                r.soins += part;
        } else if (type == QLatin1String("4") && montant) {
            // A receipt whose amount cannot be read is left out of the totals but still gets its
            // row below.
            r.totalReglements += *montant;
            r.solde += *montant;
        }
        // lignesOmises is what later makes the "Histo Complet" menu appear: it is set as soon as
        // one line falls before the first one shown.
        if (i >= premiere)
            r.lignes.push_back({TexteLigneHisto(l), CouleurLigneHisto(l, couleurs)});
        else
            r.lignesOmises = true;
    }
    return r;
}

// Either dimension is enough for the small layout: 800 wide or 600 high, so a 1024x600 screen gets
// it too.
DispositionHisto DispositionPourEcran(const QSize& pixels) {
    DispositionHisto d = DispositionHisto::Grande;
    if (pixels.width() == 800 || pixels.height() == 600) d = DispositionHisto::Petite;
    return d;
}

// Brings the grid to a known state: the header in row 0 and one blank row 1. RemplitGrilleHisto
// counts on exactly that, so the two must be called in this order.
void PrepareGrilleHisto(FlexGrid& grille, DispositionHisto disposition, bool soldeMasque) {
    grille.clear();
    if (grille.cols() != 11) grille.setCols(11);
    if (grille.fixedCols() != 0) grille.setFixedCols(0);
    while (grille.rows() > 2) grille.model()->removeItem(grille.rows() - 1);
    if (grille.rows() < 2) grille.setRows(2);
    grille.setFormatString(FormatGrille);
    const bool grande = disposition == DispositionHisto::Grande;
    // The font has to be set before textWidth is asked below, or the date would be measured in the
    // old one.
    grille.setFontSize(grande ? 10 : 9);
    int largeurs[11];
    std::copy_n(grande ? LargeursGrandes : LargeursPetites, 11, largeurs);
    // A date shows whole whatever the font: the label's column gives up what the date's lacks.
    const int date = grille.textWidth(QStringLiteral("00/00/0000"));
    if (date > largeurs[0]) {
        // The sum of the two columns does not change: if the date needs 1400 where 1250 is
        // planned, the label goes from 5000 to 4850.
        largeurs[1] -= date - largeurs[0];
        largeurs[0] = date;
    }
    // Column 10 is hidden by a zero width when the balance is masked; its text is still in the
    // row.
    for (int c = 0; c < 11; ++c) grille.setColWidth(c, c == 10 && soldeMasque ? 0 : largeurs[c]);
}

// Appends the rows after the blank one left by PrepareGrilleHisto and returns how many there are,
// which PositionneGrilleHisto uses to scroll.
int RemplitGrilleHisto(FlexGrid& grille, const CalculHisto& calcul) {
    auto* model = grille.model();
    // Row 0 is the header and row 1 the blank, so the first appended line is row 2 while it is
    // being coloured.
    int ligneGrille = 2;
    for (const LigneGrilleHisto& l : calcul.lignes) {
        model->addItem(l.texte);
        if (l.couleur)
            for (int c = 0; c < 11; ++c) model->setBack(ligneGrille, c, *l.couleur);
        ++ligneGrille;
    }
    // The blank row goes last, because a grid must keep one row besides its header. Lines then
    // occupy rows 1 to k; with an empty history the blank row stays.
    if (grille.rows() > 2) grille.removeItem(1);
    return int(calcul.lignes.size());
}

// Chooses the first visible row. k is both the number of lines and the index of the last one,
// since the header is row 0.
void PositionneGrilleHisto(FlexGrid& grille, int k, int nbLignes, bool fichierServicePack, bool complet) {
    if (k < 1) return;  // nothing was appended
    // A history of about the configured length starts at its first line: with nbLignes 13, that is
    // 12 or 13 lines. Other lengths go to the last line below, unless the service pack file is
    // present, in which case the grid is not scrolled.
    if (k == nbLignes || k == nbLignes - 1) {
        if (!(fichierServicePack && complet)) grille.setTopRow(1);
        return;
    }
    if (!fichierServicePack) grille.setTopRow(k);
}

void FiltreGrilleParDent(FlexGrid& grille, const QString& dent) {
    const int derniere = grille.rows() - 1;
    // Goes from the bottom up, so that removing a row does not shift the ones still to be
    // examined. Row 0, the header, is not reached.
    for (int i = derniere; i >= 1; --i) {
        grille.setRow(i);
        grille.setCol(4);
        // Column 4 may hold several teeth, so the number is searched inside the text: "16" keeps a
        // line reading "16 17".
        if (grille.text().contains(dent, Qt::CaseSensitive)) continue;
        // The last row besides the header cannot be removed, so a blank one is added first. When
        // no line matches, the grid ends with that blank row.
        if (grille.rows() == 2) grille.addItem(QString());
        grille.removeItem(i);
    }
}

// Gives 32 captions, eight per quadrant, in button order: 18 down to 11, 21 to 28, 48 down to 41,
// 31 to 38. CaptionsDentsLait keeps the same positions, so either list fits the same buttons.
QStringList CaptionsDentsPermanentes() {
    QStringList c;
    const auto ajoute = [&c](int depuis, int pas) {
        for (int k = 0, n = depuis; k < 8; ++k, n += pas) c << QStringLiteral(" %1").arg(n);
    };
    ajoute(18, -1);
    ajoute(21, 1);
    ajoute(48, -1);
    ajoute(31, 1);
    return c;
}

QStringList CaptionsDentsLait() {
    QStringList c;
    // A quadrant has five deciduous teeth for eight buttons, so three stay blank on the outer
    // side: before 55 to 51, after 61 to 65. Each tooth thus falls on its permanent successor's
    // button, " 55" at index 3 like " 15".
    const auto quadrant = [&c](int depuis, int pas, bool videsAvant) {
        if (videsAvant) c << QString() << QString() << QString();
        for (int k = 0, n = depuis; k < 5; ++k, n += pas) c << QStringLiteral(" %1").arg(n);
        if (!videsAvant) c << QString() << QString() << QString();
    };
    quadrant(55, -1, true);
    quadrant(61, 1, false);
    quadrant(85, -1, true);
    quadrant(71, 1, false);
    return c;
}

// Stores the age in the session's patient, or clears it when the birth date gives none. The mark
// anniversaireSouhaite keeps later refreshes of the same patient from showing the birthday message
// again.
void RetientAgePatient(common::PatientCourant& p, const QString& dateNais) {
    const AgePatient age = CalculeAgePatient(dateNais, platform::ui::services().now().date());
    p.age = age.dateValide ? std::optional<int>(age.age) : std::nullopt;
    if (age.dateValide && age.anniversaire && !p.anniversaireSouhaite) {
        platform::ui::services().msgBox(QStringLiteral("Joyeux ANNIVERSAIRE à ") + p.nom() + QLatin1Char(' ') + p.prenom(),
                                        platform::ui::vbOKOnly, QStringLiteral("Message"));
        p.anniversaireSouhaite = true;
    }
}

AgePatient CalculeAgePatient(const QString& dateNais, const QDate& aujourdhui) {
    AgePatient r;
    QDate naissance = QDate::fromString(dateNais.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The second format accepts days and months without a leading zero, such as 5/3/1980.
    if (!naissance.isValid()) naissance = QDate::fromString(dateNais.trimmed(), QStringLiteral("d/M/yyyy"));
    // A birth date after today (a slip of the year) gives no age and no birthday: nobody is -6.
    if (!naissance.isValid() || naissance > aujourdhui) return r;
    r.dateValide = true;
    // Someone born on 29 February has the birthday on the 28th every year, leap years included;
    // otherwise the date built below would be invalid in ordinary years.
    const int jour = naissance.month() == 2 && naissance.day() == 29 ? 28 : naissance.day();
    const QDate anniversaire(aujourdhui.year(), naissance.month(), jour);
    // Counts calendar months without looking at the day. Born 20/06/1980, seen on 15/06/2024: 528
    // months, so 44 years, and the test at the end takes one off because the 20th is still to
    // come, giving 43.
    const int mois = (12 * aujourdhui.year() + aujourdhui.month()) - (12 * naissance.year() + naissance.month());
    r.age = mois / 12;
    r.anniversaire = aujourdhui == anniversaire;
    // The correction concerns the birth month alone: in an earlier month the division by 12 has
    // already rounded the age down.
    if (aujourdhui.month() == anniversaire.month() && anniversaire > aujourdhui) r.age -= 1;
    return r;
}

// Reads what the four category labels show in an orthodontic or mixed practice. A value left unset
// means "keep the caption on screen", while an empty one clears it; AfficheEtatOrtho relies on
// that difference.
EtatOrtho LitEtatOrtho(long long numPatient) {
    EtatOrtho e;
    const QString num = QString::number(numPatient);
    {
        auto donnees = std::make_shared<clsDataAccess>();
        donnees->OpenConnectionAccess(Bases::Patient(), QString(), QString(), QString(), QString());
        clsTabPat patient;
        patient.DataObject(donnees);
        if (patient.SQLSelect(std::int32_t(numPatient))) {
            e.Tsoins = patient.Filler2();
            e.TsoinsToolTip = true;
        } else {
            // Empty and not unset, so that the previous patient's text does not remain when this
            // one has no row.
            e.Tsoins = QString();
        }
    }
    const auto premieres =
        common::SelectFeuilles(QStringLiteral("NumPatient = ") + num + QStringLiteral(" and NumDemande = 1"));
    if (!premieres.empty()) {
        clsFeuille premiere = premieres.front();
        e.Tautres = common::InverseeVersDate(premiere.DateDebutTraitement());
    }
    // The subquery keeps the sheet with the patient's highest NumDemande, the latest request. The
    // F1 prefix depends on the alias SelectFeuilles gives the outer table.
    const auto dernieres =
        common::SelectFeuilles(QStringLiteral("F1.NumPatient = ") + num +
                               QStringLiteral(" and NumDemande IN (select max(NumDemande) from Feuille as F2 "
                                              "where F2.NumPatient = ") +
                               num + QStringLiteral(")"));
    if (dernieres.empty()) {
        e.Todf = QString();
    } else {
        clsFeuille f = dernieres.front();
        const QString phase = f.TraitOrtho();
        // A closed sheet takes precedence over its treatment phase, and the menu then offers the
        // opposite action.
        if (f.EstModifiable() == QLatin1String("C")) {
            e.Todf = QStringLiteral("Clôturé");
            e.MClotur = QStringLiteral("Déclô&turer");
        } else {
            if (phase == QLatin1String("DEBUT"))
                e.Todf = QStringLiteral("Début");
            else if (phase == QLatin1String("SURVEILLANCE"))
                e.Todf = QStringLiteral("Surveillance");
            else if (phase == QLatin1String("SUITE"))
                e.Todf = QStringLiteral("Semestre ") + f.SuiteNumSemestre();
            else if (phase == QLatin1String("CONTENTION"))
                e.Todf = QStringLiteral("Contention ") + f.ContentionNumAnnee();
            else if (phase == QLatin1String("AUTRES"))
                e.Todf = f.Autres();
            // A phase not listed above leaves both values unset, so the label and the menu keep
            // their present text.
            if (e.Todf) e.MClotur = QStringLiteral("Clô&turer");
        }
    }
    e.Tprotheses = ortho::LitDureeTraitement(numPatient);
    return e;
}

// ---- The displays of the main window ----

namespace {

// The controls of the main window in hand (a stand-in's, for a test or a benchmark).
ControlesHisto& fenetre() {
    // The cast gives null both when no window is loaded and when the window lacks these controls;
    // either case raises the same error, so callers get a usable reference.
    auto* f = dynamic_cast<ControlesHisto*>(common::FenetrePrincipale);
    if (!f) throw common::Erreurs::VariableObjetNonDefinie();
    return *f;
}

// The grid is hidden and not redrawn while it fills; it is shown again only when the display ends
// well, so that a display that fails leaves it hidden until the next one.
class GrilleMasquee {
public:
    explicit GrilleMasquee(FlexGrid& g) : g_(g) {
        g_.setVisible(false);
        g_.setRedraw(false);
    }
    // Runs on an exception too: redrawing is allowed again, but visibility is left to montre.
    ~GrilleMasquee() { g_.setRedraw(true); }
    void montre() {
        g_.setRedraw(true);
        g_.setVisible(true);
    }

private:
    FlexGrid& g_;
};

// True hides the balance column, despite the table's name; a practitioner without a row there sees
// it.
bool soldeMasquePour(const QString& codePrat) {
    Database db(Bases::PreferencesKORSA());
    Recordset rs = db.openRecordset(QStringLiteral("select ValeurBoolean from AfficheSolde where CodePraticien = ?"),
                                    {Variant(codePrat)});
    return !rs.eof() && rs.field(0).toBool();
}

void afficheLigneDeLibelle(platform::ui::Label* l, const QString& texte) {
    if (l) l->setCaption(texte);
}

// Common path of the short and complete displays: read the lines, prepare and fill the grid, then
// publish the totals to the window and the session, refresh the header and finally show the grid.
// Database errors go to the caller.
void affiche(bool complet) {
    ControlesHisto& f = fenetre();
    if (!f.HistoGrid)
        throw platform::db::DbError(91, QStringLiteral("La grille de l'historique n'existe pas."),
                                    QStringLiteral("Molvex"));
    FlexGrid& grille = *f.HistoGrid;
    const std::optional<common::NumeroPatient> numero = common::session().patient.numero();
    const long long numPatient = common::NumeroOu(numero, 0);
    const QString codePrat = common::session().codePraticien;

    GrilleMasquee masque(grille);
    // The insurance-card light: green once the current patient's card image is filed.
    if (f.akLED1) {
        const common::EtatCarte etat = common::EtatCarteVitale(numPatient ? QString::number(numPatient) : QString());
        f.akLED1->Color(etat.couleur);
        f.akLED1->setToolTipText(etat.infoBulle);
    }
    // The running balances are written in the same reading of the table, for either display: a table
    // just rebuilt holds none yet, and the complete history shows them as a fresh opening does.
    const std::vector<LigneHisto> lignes = common::CalculeSoldesEtLitHisto();
    if (!complet) {
        if (f.menuHistoComplet) f.menuHistoComplet->setVisible(false);
        EtatFenetre.HistoComplet = false;
    } else {
        EtatFenetre.HistoComplet = true;
    }
    const bool soldeMasque = soldeMasquePour(codePrat);
    PrepareGrilleHisto(grille, DispositionPourEcran(platform::ui::services().screenSize()), soldeMasque);
    // Cleared before the calculation, so that a failure in between does not leave the previous
    // patient's totals.
    EtatFenetre.TotauxCategories.fill(Currency());

    // This is the count already in hand; the practitioner's row is read again further down, after
    // the grid is filled.
    const int nbLignes = EtatPraticien.NbLignesHistoPrat;
    const CalculHisto calcul = CalculeAffichageHisto(lignes, complet ? -1 : nbLignes, LitCouleursHisto());
    const int k = RemplitGrilleHisto(grille, calcul);
    // The menu was hidden above and comes back when lines were left out, so it is not offered for
    // a history already shown whole.
    if (!complet && calcul.lignesOmises && f.menuHistoComplet) {
        f.menuHistoComplet->setCaption(QStringLiteral("&Histo Complet"));
        f.menuHistoComplet->setVisible(true);
    }
    EtatFenetre.TotauxCategories = {calcul.soins, calcul.protheses, calcul.odf, calcul.autres};


    // The figures of the session come from this reading, and only from it. With no patient there are
    // none: the boxes stay empty.
    const bool aucunPatient = !common::session().patient.present();
    auto total = [aucunPatient](platform::Currency montant) { return aucunPatient ? QString() : FormateTotal(montant); };
    if (aucunPatient)
        common::sessionModifiable().chiffres = common::ChiffresPatient{};
    else
        common::sessionModifiable().chiffres = {calcul.totalActes, calcul.totalReglements, calcul.solde, true};
    if (f.txtTotReglements) f.txtTotReglements->setText(total(calcul.totalReglements));
    if (f.txtSolde) f.txtSolde->setText(total(calcul.solde));
    if (f.txtTotActes) f.txtTotActes->setText(total(calcul.totalActes));

    // Practice types 2 and 3 use these four labels for the orthodontic state, so the category
    // totals must not be written over them.
    if (EtatTypeCabinet.TypeCabinetEnCours != QLatin1String("3") &&
        EtatTypeCabinet.TypeCabinetEnCours != QLatin1String("2")) {
        afficheLigneDeLibelle(f.Tprotheses, total(calcul.protheses));
        afficheLigneDeLibelle(f.Todf, total(calcul.odf));
        afficheLigneDeLibelle(f.Tsoins, total(calcul.soins));
        afficheLigneDeLibelle(f.Tautres, total(calcul.autres));
    } else if (!aucunPatient) {
        AfficheEtatOrtho();
    }

    // The header from the patient's row as stored now (his names may have changed on the record).
    if (numero) {
        if (auto lu = common::LitPatientLu(*numero)) {
            common::PatientCourant& p = common::sessionModifiable().patient;
            // The fresh row goes in first, since both the age and the mirrored header boxes are
            // taken from it. If the row is not found, the session keeps what it had.
            p.lu = std::move(lu);
            RetientAgePatient(p, p.lu->dateNais());
            MiroirPatientSession(f);
        }
    }

    if (!complet) {
        Database param(Bases::Param());
        Recordset prat = param.openRecordset(QStringLiteral("select NbLignesHisto from Praticien where codeprat = ?"),
                                             {Variant(codePrat)});
        if (prat.eof()) {
            afficheLigneDeLibelle(f.lblPraticienEnCours, QStringLiteral("Praticien Inconnu !!!"));
        } else {
            const auto n = prat.field(0).tryLong();
            // 13 lines when the practitioner has no readable setting.
            EtatPraticien.NbLignesHistoPrat = n ? int(*n) : 13;
        }
    }

    const bool servicePack =
        platform::fs::fileExists(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ServicePack2.txt"));
    masque.montre();
    PositionneGrilleHisto(grille, k, EtatPraticien.NbLignesHistoPrat, servicePack, complet);
}

}  // namespace

void AfficheHisto() { affiche(false); }
void AfficheHistoComplet() { affiche(true); }
// Follows the flag set by the last display, so a refresh keeps the short or complete view the user
// was in.
void AfficheHistoEnCours() { EtatFenetre.HistoComplet ? AfficheHistoComplet() : AfficheHisto(); }

void AfficheEtatOrtho() {
    ControlesHisto& f = fenetre();
    const EtatOrtho e = LitEtatOrtho(common::NumeroOu(common::session().patient.numero(), 0));
    if (e.Tsoins && f.Tsoins) {
        f.Tsoins->setCaption(*e.Tsoins);
        if (e.TsoinsToolTip) f.Tsoins->setToolTipText(*e.Tsoins);
    }
    afficheLigneDeLibelle(f.Tautres, e.Tautres);
    if (e.Todf) afficheLigneDeLibelle(f.Todf, *e.Todf);
    if (e.MClotur && f.MClotur) f.MClotur->setCaption(*e.MClotur);
    afficheLigneDeLibelle(f.Tprotheses, e.Tprotheses);
}

void FiltreHistoParDent() {
    ControlesHisto& f = fenetre();
    if (!f.txtNumDent) return;
    const QString dent = f.txtNumDent->text();
    if (dent.isEmpty()) return;
    // Tested before the length, so a wrong character is reported as soon as it is typed.
    if (common::ContientChiffreEtranger(dent)) {
        // No history line is filtered on a tooth written so: told, and the box is emptied for the next one.
        f.txtNumDent->setText(QString());
        platform::ui::services().msgBox(common::MessageChiffresDent(),
                                        platform::ui::vbOKOnly | platform::ui::vbCritical,
                                        QStringLiteral("Erreur de saisie"));
        return;
    }
    platform::ui::HourglassGuard sablier;
    // Waits for a full two-digit tooth number; after one digit nothing happens yet.
    if (dent.size() != 2) return;
    // The filter removes rows from the grid, so it must start from the complete history: older
    // lines would otherwise be missed, as would those removed by a previous filter.
    AfficheHistoComplet();
    if (f.HistoGrid) FiltreGrilleParDent(*f.HistoGrid, dent);
    // Emptied for the next number. If this change brings the code back here, the empty test at the
    // top ends it at once.
    f.txtNumDent->setText(QString());
}

// Returns false when the user declines and true once the recalculation has ended; an error from it
// goes to the caller.
bool CalculSoldePatients() {
    using namespace platform::ui;
    const int reponse =
        services().msgBox(QStringLiteral("Attention cette procédure peut durée plus d'une heure !") +
                              QLatin1Char('\n') + QStringLiteral("Etes-vous sur de vouloir continuer ?"),
                          vbYesNo, QStringLiteral("Attention"));
    if (reponse == vbNo) return false;
    HourglassGuard sablier;
    common::RecalculeSoldesPatients();
    return true;
}

}  // namespace mainwindow
