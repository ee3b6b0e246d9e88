/*
 * Stores comments on a patient and reads one back for editing. Each comment is written twice, as a
 * row of Commentaires and as a line of AffichageHisto whose NumLigneHisto is the comment's number
 * as text. Both writes belong to one UnitePatient, committed before the change is announced. For
 * an edit, LitCommentaireAModifier returns the values with a token of the row as read, and
 * EnregistreCommentaireModifie takes that token back to detect a change made in between.
 */
#include "acts/Commentaires.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

namespace acts {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {


// Fixed width, so that times sort correctly as text: 09:05:07 gives "090507".
QString heureCourante() { return platform::ui::services().now().toString(QStringLiteral("HHmmss")); }

// Text that is not a whole number gives 0: "07" gives 7, "A" gives 0.
long long codePrat(const QString& p) { return Variant(p.trimmed()).tryLong().value_or(0); }

}  // namespace

// i counts the characters kept, so the blank tested is at index i - 1. In a text of 50 characters
// whose last blank among the first 40 is at index 36, the result is 37. A text of exactly 40
// characters is searched too.
int CherchePositionCoupure(const QString& t) {
    if (t.size() < 40) return 0;
    for (int i = 40; i >= 1; --i)
        if (t.at(i - 1) == QLatin1Char(' ')) return i;
    return 0;
}

QStringList DecoupeCommentaire(const QString& t) {
    QStringList morceaux;
    QString reste = t;
    // A cut is at least 1, so the remainder shrinks and the loop ends. When there is no cut the
    // remainder goes in whole, even if longer than 40 characters; an empty text gives one empty
    // piece.
    for (;;) {
        const int p = CherchePositionCoupure(reste);
        if (p == 0) {
            morceaux << reste;
            break;
        }
        morceaux << reste.left(p);
        reste = reste.mid(p);
    }
    return morceaux;
}

// The trim serves the test alone: " 18 " is returned with its blanks.
QString DentStockee(const QString& dent) { return Variant(dent.trimmed()).tryDouble() ? dent : QString(); }

std::vector<long long> EnregistreNouveauCommentaire(const SaisieCommentaire& s, common::NumeroPatient numPatient) {
    std::vector<long long> numeros;
    const QString date = common::DateVersInversee(s.date);
    const QString dent = DentStockee(s.dent);
    const long long prat = codePrat(s.praticien);
    const QString heure = heureCourante();
    common::UnitePatient u({Bases::Commentaires(), BasesPoste::ActesEffectues()}, numPatient,
                           common::UnitePatient::SeulementLePatient{});
    u.exigePresent();
    Database& com = u.base(Bases::Commentaires());
    Database& histo = u.base(BasesPoste::ActesEffectues());
    for (const QString& morceau : DecoupeCommentaire(s.texte)) {
        com.execute(
            QStringLiteral("insert into Commentaires (DateCommentaire, Libellé, NumPatient, NumPraticien, NumDent, "
                           "Heure) values (?, ?, ?, ?, ?, ?)"),
            {date, morceau, numPatient.valeur(), prat, dent, heure});
        // Must be read right after the insert, on the same connection, before another insert
        // replaces it. This number ties the history line to its comment.
        const long long n = com.lastInsertRowId();
        numeros.push_back(n);
        histo.execute(
            QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, typeligne, NumPraticien, "
                           "CodeSoin, NumerosDent, Heure) values (?, ?, ?, '2', ?, '', ?, ?)"),
            {QString::number(n), date, morceau, QString::number(prat), dent, heure});
    }
    u.commit();
    // Comes after the commit, so that whoever reads again on this signal finds the new lines.
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return numeros;
}

namespace {
// The columns a change writes: those its save checks against what the window read.
const QStringList& colonnesCommentaire() {
    // Heure is also written by a change but is not compared, so a row where only the time differs
    // passes as unchanged. The token and its check both use this list and must go on doing so, or
    // they would cover different columns.
    static const QStringList c = {QStringLiteral("DateCommentaire"), QStringLiteral("Libellé"),
                                  QStringLiteral("NumPatient"), QStringLiteral("NumPraticien"),
                                  QStringLiteral("NumDent")};
    return c;
}
}  // namespace

// A null lue skips the comparison. *changeeAilleurs is set to true on a conflict and never reset,
// so the caller must start it at false to tell a conflict from a missing comment: both return
// false.
bool EnregistreCommentaireModifie(long long n, const SaisieCommentaire& s, common::NumeroPatient numPatient,
                                  const common::LigneLue* lue, bool* changeeAilleurs) {
    const QString date = common::DateVersInversee(s.date);
    const QString dent = DentStockee(s.dent);
    const long long prat = codePrat(s.praticien);
    const QString heure = heureCourante();
    common::UnitePatient u({Bases::Commentaires(), BasesPoste::ActesEffectues()}, numPatient);
    u.exigePresent();
    if (lue && common::VerifieLigneLue(u.base(Bases::Commentaires()), QStringLiteral("Commentaires"),
                                       QStringLiteral("NumCommentaire"), Variant(n), colonnesCommentaire(),
                                       *lue) == common::EtatLigneLue::LigneChangeeAilleurs) {
        if (changeeAilleurs) *changeeAilleurs = true;
        // The history shows the comment as now stored (once the unit is left).
        common::AnnonceChangement(numPatient, common::Changement::Historique);
        return false;
    }
    const bool trouve =
        u.base(Bases::Commentaires())
            .editThroughTwin(n,
                             {QStringLiteral("Requetetransferrequetecommentaire1"), QStringLiteral("Commentaires1"),
                              QStringLiteral("NumCommentaire"), QStringLiteral("RequeteMAJCommentaire")},
                             [&](Recordset& rs) {
                                 rs.setField(QStringLiteral("DateCommentaire"), date);
                                 rs.setField(QStringLiteral("Libellé"), s.texte);
                                 rs.setField(QStringLiteral("NumPatient"), numPatient.valeur());
                                 rs.setField(QStringLiteral("NumPraticien"), prat);
                                 rs.setField(QStringLiteral("NumDent"), dent);
                                 rs.setField(QStringLiteral("Heure"), heure);
                             });
    // A comment removed since the window opened: nothing is written.
    if (!trouve) return false;
    // The history work table of this workstation, rebuilt from the stored lines.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    // Act lines are numbered in NumLigneHisto too, so typeligne = '2' keeps an act with the same
    // number from being overwritten.
    u.base(BasesPoste::ActesEffectues())
        .execute(
            QStringLiteral("update AffichageHisto set DateActe = ?, Libellé = ?, NumPraticien = ?, NumerosDent = ?, "
                           "Heure = ? where NumLigneHisto = ? and typeligne = '2'"),
            {date, s.texte, QString::number(prat), dent, heure, QString::number(n)});
    u.commit();
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return true;
}

std::optional<CommentaireAModifier> LitCommentaireAModifier(long long n) {
    Database db(Bases::Commentaires());
    // The token of the save first, then the values shown: a change made between the two reads is
    // refused at the save, never written over.
    auto lue = common::LitLigneLue(db, QStringLiteral("Commentaires"), QStringLiteral("NumCommentaire"), Variant(n),
                                   colonnesCommentaire());
    Recordset rs = db.selectWithParameter(n, QStringLiteral("select * from RequeteModifCommentaire"));
    if (!rs.hasCurrentRow()) return std::nullopt;
    CommentaireAModifier c;
    c.date = common::InverseeVersDate(common::TexteValeur(rs.field(QStringLiteral("DateCommentaire"))));
    c.texte = common::TexteValeur(rs.field(QStringLiteral("Libellé")));
    const auto prat = rs.field(QStringLiteral("NumPraticien")).tryLong();
    // Padded to two digits: 7 gives "07" and 12 stays "12". A stored value that is no number gives
    // an empty text.
    c.praticien = prat ? QStringLiteral("%1").arg(*prat, 2, 10, QLatin1Char('0')) : QString();
    c.dent = common::TexteValeur(rs.field(QStringLiteral("NumDent")));
    c.numero = rs.field(QStringLiteral("NumCommentaire")).tryLong().value_or(n);
    rs.close();
    // If no token could be read, an empty LigneLue goes with the values.
    c.lue = std::move(lue).value_or(common::LigneLue{});
    return c;
}

}  // namespace acts
