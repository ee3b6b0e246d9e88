/*
 * Reads, creates and saves a practitioner's settings, which are spread over several databases and
 * two one-line files. Loading gathers them into one ParametresPraticien together with a snapshot
 * of the shared rows; saving checks that snapshot inside its unit of work, writes the rows,
 * commits, and only then writes the files. Creation likewise fills its tables in one unit, so
 * leaving before the commit keeps nothing. Codes are matched as text in some tables and as numbers
 * in others, which is why the small conversion helpers are used throughout. The card reading at
 * the end stands apart and only returns what it found.
 */
#include "settings/Praticien.h"

#include "common/donnees/Bases.h"
#include "common/passerelles/CodeWebFSE.h"
#include "common/passerelles/CopieCatalogue.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/Globals.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace settings {

using common::EtatLigneLue;

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::UnitOfWork;

namespace {

bool aValeur(const Variant& v) { return !v.isNull() && !v.isEmpty(); }
// A code that is not a number counts as 0: "07" gives 7, "AB" gives 0.
long long numero(const QString& code) { return Variant(code.trimmed()).tryLong().value_or(0); }
// Pads to at least two digits and never cuts: 7 gives "07", 12 stays "12".
QString deuxChiffres(long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The first two characters of the code, leading blanks ignored, as the practitioner files are named.
QString extension(const QString& code) {
    QString c = code;
    while (c.startsWith(QLatin1Char(' '))) c.remove(0, 1);
    // " 012" gives "01", and a one-character code stays one character, without padding.
    return c.left(2);
}

// A practitioner file: one line as a sequential write gives it, replaced whole or not at all.
bool ecritLigne(const QString& cheminWindows, const QByteArray& ligne) {
    // QSaveFile writes to a temporary file that replaces the target at commit, so a failure leaves
    // the previous file intact. A write error is remembered and makes commit return false, so the
    // result of write needs no test of its own, and a folder that could not be created shows up as
    // a failed open.
    const QString chemin = platform::fs::nativePath(cheminWindows);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(ligne + "\r\n");
    return f.commit();
}

}  // namespace

// The code is appended whole here, while FichierModImp keeps its first two characters; for "01"
// both names end in ".01".
QString FichierRepRvg(const QString& code) { return EtatChemins.CheminFichiers + QStringLiteral("\\RepRvg.") + code; }
QString FichierModImp(const QString& code) {
    return EtatChemins.CheminFichiers + QStringLiteral("\\ModImp.") + extension(code);
}

const std::array<QString, 21>& LogicielsImagerie() {
    // The position in this table is the number stored in choiximage and choixCamera. Inserting or
    // reordering a name would change the meaning of the rows already saved. The array is built
    // once and lives until the program ends, so the returned reference stays valid.
    static const std::array<QString, 21> noms = {
        QString(),
        QStringLiteral("ANGELO"),
        QStringLiteral("ANGELO RVGS"),
        QStringLiteral("WANGELO"),
        QStringLiteral("SARAY"),
        QStringLiteral("SARAY MEDIPRO."),
        QStringLiteral("SARAY 95"),
        QStringLiteral("RVG"),
        QStringLiteral("Digora 1.50"),
        QStringLiteral("Digora 1.51"),
        QStringLiteral("Dexis"),
        QStringLiteral("Sidexis"),
        QStringLiteral("Trophy"),
        QStringLiteral("CDR"),
        QStringLiteral("Flash-dent"),
        QStringLiteral("VixWin"),
        QStringLiteral("CDR for Windows"),
        QStringLiteral("ProImage (Senz-A-Ray)"),
        QStringLiteral("SOPRO - Imaging"),
        QStringLiteral("MédiaDent"),
        QStringLiteral("Digora 2.1"),
    };
    return noms;
}

// The next code follows the largest number and does not fill gaps: with "01" and "03" stored, "04"
// is offered. A code that is not numeric is still listed but counts as 0 in the search for the
// largest.
ChoixPraticiens LitChoixPraticiens() {
    ChoixPraticiens c;
    long long plusGrand = 0;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const platform::db::Row& r) {
        c.codes << r.text(0);
        plusGrand = std::max(plusGrand, numero(r.text(0)));
    });
    if (plusGrand < kDernierPraticien) c.suivant = deuxChiffres(plusGrand + 1);
    return c;
}

CreationPraticien CreePraticien(const QString& codeSaisi) {
    const QString code = codeSaisi.trimmed();
    // The returns and exceptions below leave before u.commit(), so none of the four databases
    // keeps a partial practitioner.
    UnitOfWork u({Bases::Param(), Bases::ParamImpression(), Bases::Fisoin(), Bases::ParamPlanBouche()});
    Database& param = u.base(Bases::Param());
    if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = ?"), {Variant(code)}).toLong() > 0)
        return CreationPraticien::CodeExistant;

    // colonnes and valeurs grow side by side, and the nth value belongs to the nth column. Whoever
    // adds a column must push its value at the same point. Columns not listed, such as
    // NbLignesHisto and LatenceFSE, are left to the database, and LitParametresPraticien supplies
    // 13 and 2 when they hold no value.
    QStringList colonnes{QStringLiteral("codeprat")};
    platform::db::Params valeurs{Variant(code)};
    for (const char* vide : {"Titre", "Nom", "Prenom", "Qualite", "telephone", "noradio", "nossordre", "Ptnp", "pqua",
                             "ptel", "pora", "ProduitAss", "PasPrat", "DossierCompta", "noradiopano", "PasPratStat"}) {
        colonnes << QString::fromUtf8(vide);
        valeurs.push_back(Variant(QString()));
    }
    // Three columns are added per turn, so three values follow in the same order: two empty texts,
    // then the style code "000".
    for (int i = 1; i <= 9; ++i) {
        colonnes << QStringLiteral("message%1").arg(i) << QStringLiteral("pme%1").arg(i)
                 << QStringLiteral("me%1").arg(i);
        valeurs.push_back(Variant(QString()));
        valeurs.push_back(Variant(QString()));
        valeurs.push_back(Variant(QStringLiteral("000")));
    }
    for (const char* style : {"tnp", "qua", "tel", "nor"}) {
        colonnes << QString::fromUtf8(style);
        valeurs.push_back(Variant(QStringLiteral("000")));
    }
    // One marker per column: 1 code, 16 empty texts, 27 from the numbered loop and 4 styles make
    // 48.
    QStringList marques;
    for (int i = 0; i < colonnes.size(); ++i) marques << QStringLiteral("?");
    try {
        param.execute(QStringLiteral("insert into Praticien (%1) values (%2)")
                          .arg(colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                      valeurs);
    } catch (const DbError& e) {
        // The count above cannot see a row inserted by another workstation between it and this
        // insert, so a duplicate key gives the same answer as a code found by the count. Other
        // database errors go on to the caller.
        if (e.number() == DbError::Duplicate) return CreationPraticien::CodeExistant;
        throw;
    }

    // Each of the 30 rows binds four values, its line number running from 1 to 30; the remaining
    // twelve columns are the constant '0' in the statement.
    std::vector<platform::db::Params> lignes;
    for (int ligne = 1; ligne <= 30; ++ligne)
        lignes.push_back({Variant(code), Variant(ligne), Variant(QString()), Variant(QStringLiteral("000"))});
    u.base(Bases::ParamImpression())
        .executeMany(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso, mode, HautNom, GaucheNom, "
                                    "ColNom, LgNom, HautDate, GaucheDate, ColDate, LgDate, HautCpt, GaucheCpt, "
                                    "ColCpt, LgCpt) values (?, ?, ?, ?, '0', '0', '0', '0', '0', '0', '0', '0', "
                                    "'0', '0', '0', '0')"),
                     lignes);
    // Both copies receive the databases of this unit, so if either throws, the Praticien and
    // Parametres rows are dropped as well.
    common::CopieFichierActes(u.base(Bases::Fisoin()), code);
    common::CopieReglesPlanBouche(u.base(Bases::ParamPlanBouche()), code);
    u.commit();
    return CreationPraticien::Creee;
}

std::vector<common::LigneSuivie> LitLignesPraticien(const QString& codeSaisi) {
    // The columns named here must match those that EnregistrePraticien writes to the three shared
    // rows. A column written there but left out here would overwrite another workstation's change
    // without notice.
    const QString code = common::trimSpaces(codeSaisi);
    QStringList praticien{QStringLiteral("Titre"), QStringLiteral("Nom"), QStringLiteral("Prenom"),
                          QStringLiteral("Qualite")};
    for (int i = 1; i <= 9; ++i) praticien << QStringLiteral("message%1").arg(i) << QStringLiteral("pme%1").arg(i);
    praticien << QStringLiteral("telephone") << QStringLiteral("nossordre") << QStringLiteral("noradio")
              << QStringLiteral("noradiopano") << QStringLiteral("ProduitAss") << QStringLiteral("Salarie")
              << QStringLiteral("Word") << QStringLiteral("PraticienDésactivé") << QStringLiteral("CheminSauvegarde")
              << QStringLiteral("NbLignesHisto") << QStringLiteral("LatenceFSE") << QStringLiteral("Ptnp")
              << QStringLiteral("pqua") << QStringLiteral("ptel") << QStringLiteral("pora");
    // The access code is not compared: the editor never shows it, and an empty box keeps the stored one.
    std::vector<common::LigneSuivie> l{
        {Bases::Param(), QStringLiteral("Praticien"), QStringLiteral("codeprat = ?"), {Variant(code)}, praticien, {}},
        {Bases::Teletrans(),
         QStringLiteral("Teletrans"),
         QStringLiteral("codeprat = ?"),
         {Variant(code)},
         {QStringLiteral("Nom"), QStringLiteral("prenom"), QStringLiteral("nossordre"), QStringLiteral("CodePorteur"),
          QStringLiteral("Lecteur"), QStringLiteral("NumFact")},
         {}},
        {Bases::LogicielCompta(),
         QStringLiteral("Logiciel"),
         QStringLiteral("clng(codeprat) = ?"),
         {Variant(numero(code))},
         {QStringLiteral("NomLogiciel")},
         {}},
    };
    // Up to this point the entries only say where to look; this call completes them with what is
    // stored.
    common::LitLignesSuivies(l);
    return l;
}

std::optional<ParametresPraticien> LitParametresPraticien(const QString& code) {
    // Each database is opened in a block of its own and released before the next. Only a missing
    // shared row stops the load: for the others, the defaults of ParametresPraticien or the
    // fallbacks below apply.
    ParametresPraticien f;
    // Read before the values shown: a change made between the two is told at the save, never lost.
    f.lues = LitLignesPraticien(code);
    {
        Database db(Bases::Param());
        Recordset rs = db.openRecordset(QStringLiteral("select * from Praticien where codeprat = ?"), {Variant(code)});
        if (!rs.hasCurrentRow()) return std::nullopt;
        auto t = [&](const char* nom) { return common::TexteValeur(rs.field(QString::fromUtf8(nom))); };
        // The code is rebuilt from its number for display, so "1" becomes "01".
        f.codeprat = deuxChiffres(numero(code));
        f.Titre = t("Titre");
        f.Nom = t("Nom");
        f.Prenom = t("Prenom");
        f.Qualite = t("Qualite");
        // The arrays have ten slots so that the index equals the column number; slot 0 is not
        // used.
        for (int i = 1; i <= 9; ++i) {
            f.message[i] = common::TexteValeur(rs.field(QStringLiteral("message%1").arg(i)));
            f.pme[i] = common::trimSpaces(common::TexteValeur(rs.field(QStringLiteral("pme%1").arg(i))));
        }
        f.telephone = t("telephone");
        f.nossordre = t("nossordre");
        f.noradio = t("noradio");
        f.noradiopano = t("noradiopano");
        f.ProduitAss = common::trimSpaces(t("ProduitAss"));
        f.Salarie = rs.field(QStringLiteral("Salarie")).toBool();
        f.Word = rs.field(QStringLiteral("Word")).toBool();
        f.PraticienDesactive = rs.field(QStringLiteral("PraticienDésactivé")).toBool();
        f.CheminSauvegarde = t("CheminSauvegarde");
        const Variant nb = rs.field(QStringLiteral("NbLignesHisto"));
        // A row created but never saved may hold no number here, and the editor then shows the
        // default instead of an empty box.
        f.NbLignesHisto = aValeur(nb) ? nb.toText() : QStringLiteral("13");
        const Variant latence = rs.field(QStringLiteral("LatenceFSE"));
        f.LatenceFSE = aValeur(latence) ? latence.toText() : QStringLiteral("2");
        f.Ptnp = t("Ptnp");
        f.pqua = t("pqua");
        f.ptel = t("ptel");
        f.pora = t("pora");
        f.tnp = t("tnp");
        f.qua = t("qua");
        f.me1 = t("me1");
        f.me3 = t("me3");
        f.me5 = t("me5");
        f.me7 = t("me7");
        f.me8 = t("me8");
        f.tel = t("tel");
        f.nor = t("nor");
    }
    {
        Database db(Bases::Teletrans());
        Recordset rs = db.openRecordset(
            QStringLiteral("select CodePorteur, Lecteur, NumFact, codeWebFSE from Teletrans where codeprat = ?"),
            {Variant(code)});
        if (rs.hasCurrentRow()) {
            // The "____" set in the structure survives only when there is no Teletrans row; an
            // existing row replaces it with its own text.
            f.CodePorteur = common::TexteValeur(rs.field(0));
            f.Lecteur = common::TexteValeur(rs.field(1));
            // With no stored number the field stays empty, which the save takes as leaving the
            // column alone.
            if (aValeur(rs.field(2))) f.NumFact = rs.field(2).toText();
            // Only the presence of a code is kept, so neither the stored text nor its clear form
            // reaches the editor.
            f.codeWebFSEStocke = aValeur(rs.field(3)) && !common::trimSpaces(rs.field(3).toText()).isEmpty();
        }
    }
    // The print mode file; a missing one leaves no mode chosen.
    QFile fichier(platform::fs::nativePath(FichierModImp(deuxChiffres(numero(code)))));
    if (fichier.open(QIODevice::ReadOnly)) {
        const long long mode = Variant(QString::fromLatin1(fichier.readLine()).trimmed()).tryLong().value_or(0);
        // An existing file always yields a mode from 1 to 3: "2" stays 2, "0" or unreadable text
        // becomes 1, and "7" becomes 3.
        f.modeImpression = mode < 1 ? 1 : static_cast<int>(std::min<long long>(mode, 3));
    }
    {
        Database db(Bases::LogicielCompta());
        // The comparison is by number because this table may write the code differently: "1" and
        // "01" both match 1.
        const Variant nom = db.scalar(QStringLiteral("select NomLogiciel from Logiciel where clng(codeprat) = ?"),
                                      {Variant(numero(code))});
        f.NomLogiciel = common::TexteValeur(nom);
    }
    {
        Database db(BasesPoste::Param());
        Recordset rs = db.openRecordset(
            QStringLiteral("select choiximage, DossierCompta, CheminRadio, choixCamera, CheminCamera from Praticien "
                           "where clng(codeprat) = ?"),
            {Variant(numero(code))});
        if (rs.hasCurrentRow()) {
            const long long image = rs.field(0).tryLong().value_or(0);
            // A number outside the table of names falls back to 0, the empty name, so the value
            // can serve as an index into LogicielsImagerie.
            f.choiximage = image >= 1 && image <= 20 ? static_cast<int>(image) : 0;
            f.DossierCompta = common::TexteValeur(rs.field(1));
            f.CheminRadio = common::TexteValeur(rs.field(2));
            // Without a stored value choixCamera keeps its -1, nothing selected, whereas a stored
            // number outside 1 to 20 becomes 0.
            if (aValeur(rs.field(3))) {
                const long long camera = rs.field(3).tryLong().value_or(0);
                f.choixCamera = camera >= 1 && camera <= 20 ? static_cast<int>(camera) : 0;
            }
            if (aValeur(rs.field(4))) f.CheminCamera = rs.field(4).toText();
        } else {
            // -1 marks that this workstation has no row for him yet, as distinct from 0, a row
            // whose choice is none.
            f.choiximage = -1;
        }
    }
    return f;
}

QString CalculeCompteProduit(const QString& saisi) {
    // "707" gives "7070000" and an empty text gives "0000000"; a text of 7 characters or more is
    // only trimmed.
    QString c = common::trimSpaces(saisi);
    while (c.size() < 7) c += QLatin1Char('0');
    return c;
}

int CalculeNbLignesHisto(const QString& saisi) {
    const auto n = Variant(common::trimSpaces(saisi)).tryLong();
    // The accepted range is that of a positive 16-bit integer: "0" and "32767" are kept, while
    // "-1", "40000" and "abc" all give 13.
    return n && *n >= 0 && *n <= 32767 ? static_cast<int>(*n) : 13;
}

ResultatEnregistrementPraticien EnregistrePraticien(const SaisiePraticien& s) {
    const ParametresPraticien& f = s.fiche;
    ResultatEnregistrementPraticien r;
    const QString code = common::trimSpaces(f.codeprat);
    const long long n = numero(code);
    auto tr = [](const QString& v) { return Variant(common::trimSpaces(v)); };
    // Worked out before the unit opens, so the result carries this number even when nothing is
    // written; callers should look at enregistre first.
    r.nbLignesHisto = CalculeNbLignesHisto(f.NbLignesHisto);
    const auto latence = Variant(common::trimSpaces(f.LatenceFSE)).tryLong();
    {
        // All rows are written through this one unit. A DbError from any step leaves the function
        // before the commit and before the files, so nothing is kept.
        UnitOfWork u({Bases::Param(), BasesPoste::Param(), Bases::Teletrans(), Bases::LogicielCompta()});
        // 1. The shared row.
        Database& param = u.base(Bases::Param());
        if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = ?"), {Variant(code)})
                .toLong() == 0)
            return r;  // removed meanwhile: nothing written
        if (!f.lues.empty()) {
            // Run inside the unit and before the first write. An absent row is reported like a
            // removed practitioner, with both flags false; a changed one sets changeeAilleurs so
            // the caller can tell them apart.
            switch (common::VerifieLignesSuivies(u, f.lues)) {
                case EtatLigneLue::LigneAbsente: return r;
                case EtatLigneLue::LigneChangeeAilleurs: r.changeeAilleurs = true; return r;
                case EtatLigneLue::LigneInchangee: break;
            }
        }
        QStringList colonnes;
        platform::db::Params valeurs;
        // Adds a column and its value together, which keeps the markers and parameters in step.
        // The code for the where clause is pushed after the last call, since its marker comes last
        // in the statement.
        auto met = [&](const QString& colonne, const Variant& v) {
            colonnes << colonne + QStringLiteral(" = ?");
            valeurs.push_back(v);
        };
        met(QStringLiteral("Titre"), tr(f.Titre));
        met(QStringLiteral("Nom"), tr(f.Nom));
        met(QStringLiteral("Prenom"), tr(f.Prenom));
        met(QStringLiteral("Qualite"), tr(f.Qualite));
        for (int i = 1; i <= 9; ++i) {
            met(QStringLiteral("message%1").arg(i), tr(f.message[i]));
            met(QStringLiteral("pme%1").arg(i), tr(f.pme[i]));
        }
        met(QStringLiteral("telephone"), tr(f.telephone));
        met(QStringLiteral("nossordre"), tr(f.nossordre));
        met(QStringLiteral("noradio"), tr(f.noradio));
        met(QStringLiteral("noradiopano"), tr(f.noradiopano));
        met(QStringLiteral("ProduitAss"), Variant(CalculeCompteProduit(f.ProduitAss)));
        met(QStringLiteral("Salarie"), Variant(f.Salarie));
        met(QStringLiteral("Word"), Variant(f.Word));
        met(QStringLiteral("PraticienDésactivé"), Variant(f.PraticienDesactive));
        met(QStringLiteral("CheminSauvegarde"),
            Variant(f.CheminSauvegarde.isEmpty() ? QStringLiteral("c:\\") : f.CheminSauvegarde));
        met(QStringLiteral("NbLignesHisto"), Variant(r.nbLignesHisto));
        // Text that is not a number is stored as 2, the same default that loading shows for a
        // missing value.
        met(QStringLiteral("LatenceFSE"), Variant(latence ? *latence : 2));
        met(QStringLiteral("Ptnp"), tr(f.Ptnp));
        met(QStringLiteral("pqua"), tr(f.pqua));
        met(QStringLiteral("ptel"), tr(f.ptel));
        met(QStringLiteral("pora"), tr(f.pora));
        valeurs.push_back(Variant(code));
        param.execute(
            QStringLiteral("update Praticien set %1 where codeprat = ?").arg(colonnes.join(QStringLiteral(", "))),
            valeurs);

        // The workstation's own copy of the practitioner's row (its Param.mdb): its choices, no other
        // workstation's.
        const platform::db::WriteWithoutComparison sansComparaisonRangeeDuPoste(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("Praticien")});
        // 2. The workstation's row, added when missing so that its choices are kept.
        Database& poste = u.base(BasesPoste::Param());
        // These eight values serve both the update and the insert, so their order must fit the two
        // column lists. The ninth differs: the number for the update's where clause, the code as
        // text for the inserted row.
        const platform::db::Params posteValeurs{
            Variant(f.choiximage),
            Variant(common::trimSpaces(f.DossierCompta)),
            Variant(f.CheminRadio),
            Variant(f.choixCamera),
            Variant(f.CheminCamera.isEmpty() ? QStringLiteral(" ") : f.CheminCamera),
            tr(f.Nom),
            tr(f.Prenom),
            tr(f.Titre)};
        auto pv = posteValeurs;
        pv.push_back(Variant(n));
        // execute returns the number of rows touched, and 0 means this workstation has no row yet,
        // so one is inserted.
        if (poste.execute(QStringLiteral("update Praticien set choiximage = ?, DossierCompta = ?, CheminRadio = ?, "
                                         "choixCamera = ?, CheminCamera = ?, Nom = ?, Prenom = ?, Titre = ? "
                                         "where clng(codeprat) = ?"),
                          pv) == 0) {
            pv = posteValeurs;
            pv.push_back(Variant(code));
            poste.execute(QStringLiteral("insert into Praticien (choiximage, DossierCompta, CheminRadio, choixCamera, "
                                         "CheminCamera, Nom, Prenom, Titre, codeprat) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          pv);
        }

        // 3. The Teletrans row; the access code kept encrypted, an emptied box keeping the stored one.
        Database& tele = u.base(Bases::Teletrans());
        Recordset rs =
            tele.openRecordset(QStringLiteral("select * from Teletrans where codeprat = ?"), {Variant(code)});
        // An existing row is edited in place and a missing one is added with its code. The
        // distinction is used again further down, since only an edited row can hold an earlier
        // access code.
        if (rs.hasCurrentRow()) {
            rs.edit();
        } else {
            rs.addNew();
            rs.setField(QStringLiteral("codeprat"), Variant(code));
        }
        rs.setField(QStringLiteral("Nom"), tr(f.Nom));
        rs.setField(QStringLiteral("prenom"), tr(f.Prenom));
        rs.setField(QStringLiteral("nossordre"), tr(f.nossordre));
        rs.setField(QStringLiteral("CodePorteur"), Variant(f.CodePorteur));
        rs.setField(QStringLiteral("Lecteur"), Variant(f.Lecteur.isEmpty() ? QStringLiteral(" ") : f.Lecteur));
        // An empty box does not erase the stored number: the column is simply not set.
        if (!f.NumFact.isEmpty()) rs.setField(QStringLiteral("NumFact"), Variant(f.NumFact));
        // A typed code is encrypted and replaces the stored one. With an empty box on an existing
        // row, the stored value is touched only if it is still in clear; one already encrypted
        // must be skipped, or it would be encrypted twice.
        if (!s.codeWebFSE.isEmpty()) {
            rs.setField(QStringLiteral("codeWebFSE"), Variant(common::ChiffreCodeWebFSE(s.codeWebFSE, code)));
        } else if (rs.editMode() == Recordset::EditMode::Edit) {
            const QString stocke = common::TexteValeur(rs.field(QStringLiteral("codeWebFSE")));
            if (!stocke.isEmpty() && !common::EstCodeWebFSEChiffre(stocke))  // an older clear value
                rs.setField(QStringLiteral("codeWebFSE"), Variant(common::ChiffreCodeWebFSE(stocke, code)));
        }
        // Sends the pending edit or addition to the database; it has to come before the commit for
        // the row to be part of the unit.
        rs.update();

        // 4. The Logiciel row.
        Database& compta = u.base(Bases::LogicielCompta());
        if (compta.execute(QStringLiteral("update Logiciel set NomLogiciel = ? where clng(codeprat) = ?"),
                           {Variant(f.NomLogiciel), Variant(n)}) == 0)
            compta.execute(QStringLiteral("insert into Logiciel (codeprat, NomLogiciel) values (?, ?)"),
                           {Variant(code), Variant(f.NomLogiciel)});
        u.commit();
    }
    // Reached only once the commit has succeeded. The files cannot be rolled back with the rows,
    // so they come last: a file that fails is listed in nonEcrits while the save still counts as
    // done.
    r.enregistre = true;

    // The two files, once the rows are kept.
    const QString repRvg = FichierRepRvg(f.codeprat);
    // The file gets the path trimmed and between quotes, in Latin-1, whereas the workstation's row
    // keeps it as entered.
    const QString rvg = common::trimSpaces(f.CheminRadio);
    if (!ecritLigne(repRvg, '"' + rvg.toLatin1() + '"')) r.nonEcrits << repRvg;
    const QString modImp = FichierModImp(f.codeprat);
    // With no mode chosen this writes 0, which the next load reads as mode 1.
    if (!ecritLigne(modImp, QByteArray::number(f.modeImpression))) r.nonEcrits << modImp;
    return r;
}

std::optional<CartePraticien> LitCartePraticien(const QString& code, short& statut) {
    statut = 0;
    // Both the return value and the status must be good. The caller should test the returned
    // optional first, as the status alone does not tell whether there is a card.
    if (!common::Lire_CPS(code, statut) || statut != 0) return std::nullopt;
    platform::xml::XmlDocument image;
    if (!image.load(EtatChemins.CheminXml + QStringLiteral("\\PS") + code + QStringLiteral(".xml"))) {
        statut = -2;  // read, but its image cannot be read back
        return std::nullopt;
    }
    CartePraticien c;
    c.Nom = image.selectSingleNode(QStringLiteral("//Nom")).text();
    c.Prenom = image.selectSingleNode(QStringLiteral("//Prenom")).text();
    c.IdentNat = image.selectSingleNode(QStringLiteral("//IdentNat")).text();
    // One entry per node found; a card without such nodes gives an empty list, not a failure.
    for (const auto& n : image.selectNodes(QStringLiteral("//NumIdentFact"))) c.NumIdentFact << n.text();
    return c;
}

}  // namespace settings
