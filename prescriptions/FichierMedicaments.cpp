/*
 * Reads and writes the drug database: lists, single drugs, families, and the rows of the printed
 * drug list. Each list line carries a token of fingerprints computed from the stored values; a
 * deletion recomputes that token inside its own transaction and goes ahead only if the two agree.
 * The editor's save works instead from the tracked rows read along with the drug. Writes follow
 * one pattern: open a transaction, make every check, then write and commit, so a refusal leaves
 * before anything has changed.
 */
#include "prescriptions/FichierMedicaments.h"

#include "common/documents/SignetsModele.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"
#include "platform/word/WordDocument.h"

#include <QHashFunctions>
#include <algorithm>

namespace prescriptions {

namespace Bases = common::Bases;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

namespace {

// What a list shows of a drug (MedicamentLu): its Medicament columns, then its first dosage row's.
const QString kColonnesMedicamentLu = QStringLiteral("numpoint, NomMedicLong, fam1, fam2, fam3, fam4");
const QString kColonnesPosologieLue = QStringLiteral(
    "numpoint, POSOLOGIE, ContreIndication, ContreIndication2, ContreIndication3, ContreIndication4, indication, "
    "conditionnement, contenance");
// Both counts leave out the leading numpoint, which the token keeps apart: five are the name and
// four families, eight the dosage texts. They must change together with the column strings above,
// or a value would be left out of the fingerprint or a column read past the end.
constexpr int kNbColonnesMedicamentLu = 5, kNbColonnesPosologieLue = 8;

// The fingerprint of values read: each value's kind (Null, a text, a number) and its text or number, in
// order.
class Empreinte {
public:
    // Starting from the number of values makes the two kinds of fingerprint, five values and
    // eight, begin from different states.
    explicit Empreinte(int nombre) : h_(std::uint64_t(nombre)) {}
    void ajoute(const Row& r, int k) {
        if (r.isNull(k)) {
            // Null adds 0 while other values add 1 plus their kind, so a Null and an empty text
            // give different steps, and a field going from one to the other counts as a change.
            melange(0);
            return;
        }
        const Variant v = r.value(k);  // a text repeated from row to row is shared, not decoded again
        if (const QString* t = v.text())
            ajoute(*t);
        else
            ajoute(v.kind(), v.toText());
    }
    void ajoute(const QString& texte) { ajoute(Variant::Kind::Text, texte); }
    void ajoute(const Row& r, int premiere, int nombre) {
        for (int k = premiere; k < premiere + nombre; ++k) ajoute(r, k);
    }
    std::uint64_t valeur() const { return h_; }

private:
    void ajoute(Variant::Kind genre, const QString& texte) {
        melange(1 + std::uint64_t(genre));
        // The hash seed is fixed at 0 so that two readings of one text agree. The length is folded
        // into the bits from 40 up, which helps to separate texts whose hashes collide.
        melange(std::uint64_t(qHash(texte, 0)) ^ (std::uint64_t(texte.size()) << 40));
    }
    // splitmix64's finaliser over the value added: every bit of it reaches every bit of the result.
    void melange(std::uint64_t v) {
        // The previous state enters each step, shifted and added, so order counts: the same two
        // texts swapped between columns give another fingerprint.
        std::uint64_t z = h_ ^ (v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        h_ = z ^ (z >> 31);
    }
    std::uint64_t h_;
};

std::uint64_t empreintePosologie(const Row& r) {
    Empreinte e(kNbColonnesPosologieLue);
    // Begins at column 1 because column 0 is numpoint.
    e.ajoute(r, 1, kNbColonnesPosologieLue);
    return e.valeur();
}

}  // namespace

// The friend of MedicamentLu that fills its private fields. Both readings go through the same
// column constants and the same helpers, which is what makes a token from the list comparable with
// one read at deletion; a change to one reading has to be made in the other.
struct LectureMedicaments {
    // The drugs `condition` finds, by name, each with what the windows show of it: two reads, the drugs
    // then the dosage rows of the drugs found, in stored order (the first of each drug's number is its
    // dosage).
    static std::vector<LigneMedicament> liste(Database& db, const QString& condition, const platform::db::Params& p) {
        // The condition is used twice, in the drug query and in the subquery of the dosage query,
        // and both receive the same parameters p. Its placeholders must therefore match p in
        // number and order.
        const QString ou = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
        std::vector<LigneMedicament> lignes;
        db.forEachRow(QStringLiteral("select %1 from Medicament").arg(kColonnesMedicamentLu) + ou +
                          QStringLiteral(" order by NomMedicLong asc, numpoint"),
                      p, [&](const Row& r) {
                          LigneMedicament l;
                          l.numpoint = r.value(0).toLong();
                          l.nom = r.text(1);
                          l.lu = medicament(r, l.nom);
                          lignes.push_back(std::move(l));
                      });
        if (lignes.empty()) return lignes;
        // Each drug's place in the list, by its number.
        std::vector<std::pair<long long, std::size_t>> places;
        places.reserve(lignes.size());
        for (std::size_t i = 0; i < lignes.size(); ++i) places.emplace_back(lignes[i].numpoint, i);
        // Sorted by number for the binary search below, while lignes itself stays in name order
        // for the caller.
        std::sort(places.begin(), places.end());
        db.forEachRow(QStringLiteral("select %1 from Posologies").arg(kColonnesPosologieLue) +
                          (condition.isEmpty() ? QString()
                                               : QStringLiteral(" where numpoint in (select numpoint from Medicament") +
                                                     ou + QLatin1Char(')')) +
                          QStringLiteral(" order by rowid"),
                      p, [&](const Row& r) {
                          const auto n = r.value(0).tryLong();
                          if (!n) return;
                          // Index 0 is the smallest possible, so the search lands on the first
                          // entry of that number. With places (3,1), (7,0), (9,2), number 7 finds
                          // (7,0) and so lignes[0]; number 8 lands on (9,2), whose number differs,
                          // and the row is ignored.
                          const auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(static_cast<long long>(*n), std::size_t(0)));
                          if (it == places.end() || it->first != *n) return;
                          MedicamentLu& lu = lignes[it->second].lu;
                          // Rows arrive by rowid, so the first one met for a drug is its dosage
                          // and later ones must not replace it.
                          if (!lu.posologie_) lu.posologie_ = empreintePosologie(r);
                      });
        return lignes;
    }
    // The drug of that number as the list would read it now; nothing when there is none.
    static std::optional<MedicamentLu> une(Database& db, long long numpoint) {
        std::optional<MedicamentLu> lu;
        db.forEachRow(QStringLiteral("select %1 from Medicament where numpoint = ?").arg(kColonnesMedicamentLu),
                      {Variant(numpoint)}, [&](const Row& r) {
                          if (!lu) lu = medicament(r, r.text(1));
                      });
        if (!lu) return lu;
        // Without a dosage row the callback does not run and posologie_ stays empty. A drug that
        // gained or lost its dosage row since the list was read therefore compares as different.
        db.forEachRow(QStringLiteral("select top 1 %1 from Posologies where numpoint = ? order by rowid")
                          .arg(kColonnesPosologieLue),
                      {Variant(numpoint)}, [&](const Row& r) { lu->posologie_ = empreintePosologie(r); });
        return lu;
    }

private:
    // Its Medicament row, whose name `nom` the caller read.
    static MedicamentLu medicament(const Row& r, const QString& nom) {
        MedicamentLu lu;
        lu.numpoint_ = r.value(0).toLong();
        Empreinte e(kNbColonnesMedicamentLu);
        // The text read by the caller cannot tell a Null name from an empty one, so Null is taken
        // from the row itself. Otherwise the text already read is used again.
        if (r.isNull(1))
            e.ajoute(r, 1);
        else
            e.ajoute(nom);
        e.ajoute(r, 2, kNbColonnesMedicamentLu - 1);
        lu.medicament_ = e.valeur();
        // Takes part in the comparison: a default-constructed token keeps false here and can never
        // equal one that was read.
        lu.lu_ = true;
        return lu;
    }
};

namespace {

std::vector<LigneMedicament> litLignes(const QString& condition, const platform::db::Params& p) {
    Database db(Bases::Medicaments());
    return LectureMedicaments::liste(db, condition, p);
}

std::optional<Posologie> litPosologie(Database& db, long long numpoint) {
    std::optional<Posologie> p;
    // The first row in stored order.
    db.forEachRow(QStringLiteral("select top 1 POSOLOGIE, ContreIndication, ContreIndication2, ContreIndication3, "
                                 "ContreIndication4, indication, conditionnement, contenance from Posologies "
                                 "where numpoint = ? order by rowid"),
                  {Variant(numpoint)}, [&](const Row& r) {
                      Posologie x;
                      x.posologie = r.text(0);
                      for (int k = 0; k < 4; ++k) x.contreIndications[std::size_t(k)] = r.text(1 + k);
                      x.indication = r.text(5);
                      x.conditionnement = r.text(6);
                      x.contenance = r.text(7);
                      p = x;
                  });
    return p;
}

// Gives 0, the value stored for "no family", for an empty name as well as for a name the table
// does not hold. When several rows bear the name, the one with the lowest rowid counts.
long long numeroFamille(Database& db, const QString& nom) {
    if (nom.isEmpty()) return 0;
    const Variant v =
        db.scalar(QStringLiteral("select top 1 NumFamille from FamillesMedicament where NomFamille = ? order by rowid"),
                  {Variant(nom)});
    return v.isNull() ? 0 : v.toLong();
}

// The second to fourth contra-indications hold one blank when empty: readers of older files expect it.
QString contreIndicationStockee(const QString& choix, int rang) {
    // A blank second choice (rank 1) is stored as " ", whereas a blank first choice (rank 0) is
    // stored as an empty text.
    const QString t = choix.trimmed();
    return rang > 0 && t.isEmpty() ? QStringLiteral(" ") : t;
}

// Eight values in the column order of the Posologies statements: posology, four
// contra-indications, indication, packaging, content. The callers add the ninth themselves, the
// drug number in front for an insert or the rowid at the end for an update.
platform::db::Params posologieParams(const SaisieMedicament& s) {
    platform::db::Params p{Variant(s.posologie.trimmed())};
    for (int k = 0; k < 4; ++k) p.push_back(Variant(contreIndicationStockee(s.contreIndications[std::size_t(k)], k)));
    p.push_back(Variant(s.indication.trimmed()));
    p.push_back(Variant(s.conditionnement.trimmed()));
    p.push_back(Variant(s.contenance.trimmed()));
    return p;
}

// Families compare as the users read them: trimmed, case aside.
bool memeNomFamille(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<LigneMedicament> LitMedicaments() { return litLignes(QString(), {}); }

std::vector<LigneMedicament> LitMedicamentsFamille(long long numeroFamille) {
    const Variant n(numeroFamille);
    // One "or" condition over a single table returns a drug once even if two of its fields hold
    // the same family. The number is bound four times, once for each placeholder.
    return litLignes(QStringLiteral("clng(fam1) = ? or clng(fam2) = ? or clng(fam3) = ? or clng(fam4) = ?"),
                     {n, n, n, n});
}

std::vector<FamilleMedicament> LitFamillesMedicament() {
    std::vector<FamilleMedicament> familles;
    Database db(Bases::Medicaments());
    db.forEachRow(QStringLiteral("select NumFamille, NomFamille from FamillesMedicament"), {}, [&](const Row& r) {
        familles.push_back({r.value(0).isNull() ? 0 : r.value(0).toLong(), r.text(1)});
    });
    return familles;
}

QStringList LitListeContreIndications() { return LitNomsFamilles(FamillesContreIndications()); }

QStringList LitContreIndicationsDistinctes() {
    QStringList l;
    Database db(Bases::Medicaments());
    db.forEachRow(QStringLiteral("select distinct(ContreIndication) from ContreIndication"), {}, [&](const Row& r) {
        // Null entries are skipped, so they do not become an empty choice in the editor's lists.
        if (!r.isNull(0)) l << r.text(0);
    });
    return l;
}

// Unlike LitNumeroFamille, this tells a missing family (no value) from one whose stored number is
// 0 or Null (value 0), and it does query an empty name.
std::optional<long long> ChercheNumeroFamille(const QString& nom) {
    Database db(Bases::Medicaments());
    std::optional<long long> n;
    db.forEachRow(QStringLiteral("select NumFamille from FamillesMedicament where NomFamille = ? order by rowid"),
                  {Variant(nom)}, [&](const Row& r) {
                      if (!n) n = r.value(0).isNull() ? 0 : r.value(0).toLong();
                  });
    return n;
}

long long LitNumeroFamille(const QString& nom) {
    Database db(Bases::Medicaments());
    return numeroFamille(db, nom);
}

QString LitNomFamille(long long numero) {
    Database db(Bases::Medicaments());
    return db
        .scalar(
            QStringLiteral("select top 1 NomFamille from FamillesMedicament where clng(NumFamille) = ? order by rowid"),
            {Variant(numero)})
        .toText();
}

std::optional<FicheMedicament> LitMedicament(long long numpoint) {
    // The rows a change writes back, read before the values shown: a change made between the two is
    // told at the save, never lost.
    std::vector<common::LigneSuivie> lues{
        {Bases::Medicaments(),
         QStringLiteral("Medicament"),
         QStringLiteral("numpoint = ?"),
         {Variant(numpoint)},
         {QStringLiteral("nommedic"), QStringLiteral("NomMedicLong"), QStringLiteral("fam1"), QStringLiteral("fam2"),
          QStringLiteral("fam3"), QStringLiteral("fam4")},
         {}},
        {Bases::Medicaments(),
         QStringLiteral("Posologies"),
         QStringLiteral("numpoint = ?"),
         {Variant(numpoint)},
         {QStringLiteral("POSOLOGIE"), QStringLiteral("ContreIndication"), QStringLiteral("ContreIndication2"),
          QStringLiteral("ContreIndication3"), QStringLiteral("ContreIndication4"), QStringLiteral("indication"),
          QStringLiteral("conditionnement"), QStringLiteral("contenance")},
         {}}};
    common::LitLignesSuivies(lues);
    Database db(Bases::Medicaments());
    std::optional<FicheMedicament> f;
    db.forEachRow(QStringLiteral("select top 1 numpoint, NomMedicLong, fam1, fam2, fam3, fam4 from Medicament "
                                 "where numpoint = ? order by rowid"),
                  {Variant(numpoint)}, [&](const Row& r) {
                      FicheMedicament x;
                      x.numpoint = r.value(0).toLong();
                      x.nom = r.text(1);
                      // A family field that is Null or does not read as a number becomes 0, so it
                      // shows as no family instead of failing the whole reading.
                      for (int k = 0; k < 4; ++k)
                          x.familles[std::size_t(k)] = r.isNull(2 + k) ? 0 : r.value(2 + k).tryLong().value_or(0);
                      f = x;
                  });
    // The tracked rows go to the caller only with a drug that was found. They must come back
    // unchanged to EnregistreMedicament, which compares them with the database before it writes.
    if (f) {
        f->posologie = litPosologie(db, numpoint);
        f->lues = std::move(lues);
    }
    return f;
}

// The checks run in a fixed order: blank name, name already taken, drug gone, drug changed
// elsewhere. The caller learns only the first that applies, and each returns before the first
// statement that writes.
ResultatMedicament EnregistreMedicament(const SaisieMedicament& s, std::optional<long long> numeroModifie,
                                        const std::vector<common::LigneSuivie>* lues) {
    // Trimming serves this test only; the name is stored as typed, blanks included.
    if (s.nom.trimmed().isEmpty()) return {EcritureMedicament::NomVide, 0};
    Database db(Bases::Medicaments());
    Database::WriteTransaction t(db);
    // The name: no other drug may bear it (the database compares it, case and trailing blanks aside).
    const long long autre = numeroModifie ? *numeroModifie : -1;
    if (db.scalar(QStringLiteral("select count(*) from Medicament where NomMedicLong = ? and numpoint <> ?"),
                  {Variant(s.nom), Variant(autre)})
            .toLong() > 0)
        return {EcritureMedicament::NomExistant, 0};
    platform::db::Params familles;
    // Names become numbers inside the transaction, in the order of fam1 to fam4. A family name
    // that is no longer found is stored as 0.
    for (const QString& nom : s.familles) familles.push_back(Variant(numeroFamille(db, nom)));
    const Variant nomCourt(s.nom.left(kLongueurNomCourt));
    long long numero = 0;
    if (numeroModifie) {
        numero = *numeroModifie;
        // Tested before the comparison below so that a deleted drug is reported as Disparu, not as
        // changed elsewhere.
        if (db.scalar(QStringLiteral("select count(*) from Medicament where numpoint = ?"), {Variant(numero)})
                .toLong() == 0)
            return {EcritureMedicament::Disparu, numero};
        // A null lues skips the comparison, and the change then overwrites whatever the rows hold
        // now.
        if (lues && common::VerifieLignesSuivies(db, *lues) != common::EtatLigneLue::LigneInchangee)
            return {EcritureMedicament::ChangeeAilleurs, numero};
        // Seven values for seven placeholders: short name, long name, four families, then the
        // number for the where clause. The blanked columns are literals in the statement and take
        // none.
        platform::db::Params p{nomCourt, Variant(s.nom)};
        p.insert(p.end(), familles.begin(), familles.end());
        p.push_back(Variant(numero));
        db.execute(
            QStringLiteral("update Medicament set nommedic = ?, NomMedicLong = ?, conditionnement = '', "
                           "contenance = '', fam1 = ?, fam2 = ?, fam3 = ?, fam4 = ?, nl = '' where numpoint = ?"),
            p);
        platform::db::Params q = posologieParams(s);
        // Only the first dosage row is rewritten, the one LitMedicament showed. Its rowid singles
        // it out, since an update by numpoint would overwrite further rows of the same drug too.
        const Variant premiere = db.scalar(
            QStringLiteral("select rowid from Posologies where numpoint = ? order by rowid"), {Variant(numero)});
        if (premiere.isNull()) {
            // A drug without dosage row gets one.
            q.insert(q.begin(), Variant(numero));
            db.execute(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication, "
                                      "ContreIndication2, ContreIndication3, ContreIndication4, indication, "
                                      "conditionnement, contenance) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       q);
        } else {
            q.push_back(premiere);
            db.execute(
                QStringLiteral("update Posologies set POSOLOGIE = ?, ContreIndication = ?, ContreIndication2 = ?, "
                               "ContreIndication3 = ?, ContreIndication4 = ?, indication = ?, "
                               "conditionnement = ?, contenance = ? where rowid = ?"),
                q);
        }
    } else {
        // The number is taken within the write transaction and used for both inserts below; taken
        // earlier, it could be given to another workstation's drug as well.
        numero = db.nextNumber(QStringLiteral("Medicament"), QStringLiteral("numpoint"));
        // Dosage rows left under a new number by an older deletion: a predicate delete of rows no drug has.
        const platform::db::WriteWithoutComparison sansComparaisonOrphelines(
            platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("Posologies")});
        // Dosage rows left under this number by an older deletion belong to no drug.
        db.execute(QStringLiteral("delete from Posologies where numpoint = ?"), {Variant(numero)});
        platform::db::Params p{Variant(numero), nomCourt, Variant(s.nom)};
        p.insert(p.end(), familles.begin(), familles.end());
        db.execute(QStringLiteral("insert into Medicament (numpoint, nommedic, NomMedicLong, conditionnement, "
                                  "contenance, fam1, fam2, fam3, fam4, nl) values (?, ?, ?, '', '', ?, ?, ?, ?, '')"),
                   p);
        platform::db::Params q = posologieParams(s);
        q.insert(q.begin(), Variant(numero));
        db.execute(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication, ContreIndication2, "
                                  "ContreIndication3, ContreIndication4, indication, conditionnement, contenance) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   q);
    }
    // Until this point neither row is kept, so a failure between the two statements cannot leave a
    // drug without the dosage that was typed.
    t.commit();
    return {EcritureMedicament::Enregistre, numero};
}

// Both deletes go by number alone, so the comparison before them is what ties them to the drug the
// user saw. If drug 42 was listed, then deleted elsewhere and its number given to a new drug, the
// fingerprints differ and nothing is deleted.
common::EtatLigneLue SupprimeMedicament(const MedicamentLu& lu) {
    Database db(Bases::Medicaments());
    return db.inWriteTransaction([&] {
        const std::optional<MedicamentLu> maintenant = LectureMedicaments::une(db, lu.numpoint());
        // Returning from the lambda here or after the comparison ends the transaction with nothing
        // written, and inWriteTransaction passes the state on to the caller.
        if (!maintenant) return common::EtatLigneLue::LigneAbsente;
        const common::EtatLigneLue e = common::VerifieValeursLues(db, *maintenant, lu);
        if (e != common::EtatLigneLue::LigneInchangee) return e;
        // The drug and its dosage rows, those of the number it had.
        db.execute(QStringLiteral("delete from Medicament where numpoint = ?"), {Variant(lu.numpoint())});
        db.execute(QStringLiteral("delete from Posologies where numpoint = ?"), {Variant(lu.numpoint())});
        return e;
    });
}

ListeFamilles FamillesMedicaments() {
    return {QStringLiteral("FamillesMedicament"), QStringLiteral("NumFamille"), QStringLiteral("NomFamille"), true};
}

ListeFamilles FamillesContreIndications() {
    // The table and its name field are both called ContreIndication; the first is the table, the
    // third the field. The false lets a rename produce a name another row already has.
    return {QStringLiteral("ContreIndication"), QStringLiteral("NumContreIndication"), QStringLiteral("ContreIndication"),
            false};
}

EcritureFamille AjouteFamille(const ListeFamilles& liste, const QString& nom, long long* numero) {
    const QString n = nom.trimmed();
    if (n.isEmpty()) return EcritureFamille::NomVide;
    Database db(Bases::Medicaments());
    Database::WriteTransaction t(db);
    bool existe = false;
    // Table and field names cannot be bound, so they are placed in the statement between brackets,
    // whereas typed names go in as parameters. The names are compared here and not in the query,
    // because the rule trims both sides: " antalgiques " is refused when "Antalgiques" exists.
    db.forEachRow(QStringLiteral("select [%1] from [%2]").arg(liste.champNom, liste.table), {}, [&](const Row& r) {
        if (memeNomFamille(r.text(0), n)) existe = true;
    });
    if (existe) return EcritureFamille::NomExistant;
    const long long num = db.nextNumber(liste.table, liste.champNumero);
    db.execute(QStringLiteral("insert into [%1] ([%2], [%3]) values (?, ?)").arg(liste.table, liste.champNumero,
                                                                             liste.champNom),
               {Variant(num), Variant(n)});
    t.commit();
    // Written only after the commit, so the caller's variable keeps its value on a refusal or a
    // failure.
    if (numero) *numero = num;
    return EcritureFamille::Enregistree;
}

EcritureFamille RenommeFamille(const ListeFamilles& liste, const QString& ancien, const QString& nouveau) {
    Database db(Bases::Medicaments());
    Database::WriteTransaction t(db);
    // The old name is looked up as given, without trimming, since it must match the stored text.
    // The rowid found fixes the row for the comparison and the update, even when several rows
    // share the name.
    const Variant cible =
        db.scalar(QStringLiteral("select rowid from [%1] where [%2] = ? order by rowid").arg(liste.table, liste.champNom),
                  {Variant(ancien)});
    // Comes before the blank test on the new name, so an old name that is missing gives
    // Introuvable whatever was typed.
    if (ancien.isEmpty() || cible.isNull()) return EcritureFamille::Introuvable;
    const QString n = nouveau.trimmed();
    if (n.isEmpty()) return EcritureFamille::NomVide;
    if (liste.renommageCompare) {
        bool existe = false;
        db.forEachRow(QStringLiteral("select rowid, [%1] from [%2]").arg(liste.champNom, liste.table), {},
                      [&](const Row& r) {
                          // The row being renamed is left out of the comparison; otherwise a
                          // change of case alone, "antalgiques" to "Antalgiques", would be refused
                          // as a duplicate of itself.
                          if (r.value(0).toLong() != cible.toLong() && memeNomFamille(r.text(1), n)) existe = true;
                      });
        if (existe) return EcritureFamille::NomExistant;
    }
    // A family renamed: the first row of the name the editor shows (the one value it shows of a family),
    // found in the write transaction, a predicate on that name.
    const platform::db::WriteWithoutComparison sansComparaisonFamille(platform::db::NoComparisonNeeded::Predicate,
                                                                      {liste.table});
    db.execute(QStringLiteral("update [%1] set [%2] = ? where rowid = ?").arg(liste.table, liste.champNom),
               {Variant(n), cible});
    t.commit();
    return EcritureFamille::Enregistree;
}

QStringList LitNomsFamilles(const ListeFamilles& liste) {
    QStringList noms;
    Database db(Bases::Medicaments());
    db.forEachRow(QStringLiteral("select [%1] from [%2]").arg(liste.champNom, liste.table), {},
                  [&](const Row& r) { noms << r.text(0); });
    return noms;
}

EcritureFamille AjouteFamilleMedicament(const QString& nom, long long* numero) {
    return AjouteFamille(FamillesMedicaments(), nom, numero);
}

EcritureFamille RenommeFamilleMedicament(const QString& ancien, const QString& nouveau) {
    return RenommeFamille(FamillesMedicaments(), ancien, nouveau);
}

std::vector<LigneListeMedicaments> LitListeMedicaments() {
    std::vector<LigneListeMedicaments> lignes;
    Database db(Bases::Medicaments());
    // Each drug with its first dosage row, when it has one.
    db.forEachRow(QStringLiteral("select m.NomMedicLong, p.numpoint, p.POSOLOGIE, p.ContreIndication "
                                 "from Medicament m left join Posologies p on p.rowid = "
                                 "(select min(q.rowid) from Posologies q where q.numpoint = m.numpoint) "
                                 "order by m.NomMedicLong asc, m.numpoint"),
                  {}, [&](const Row& r) {
                      LigneListeMedicaments l;
                      l.nom = r.text(0);
                      // The joined row was picked by equality on numpoint, so this column is Null
                      // only when the left join found no row.
                      l.aPosologie = !r.isNull(1);
                      l.posologie = r.text(2);
                      l.contreIndication = r.text(3);
                      lignes.push_back(std::move(l));
                  });
    return lignes;
}

QString ModeleListeMedicaments() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ImprimeMedicaments.doc");
}

// Fills three cells per drug by moving the cursor, so every cell must be stepped over even when
// nothing is typed in it. Two drugs take five moves: two inside each row and one between the rows.
// The first failing step stops the filling and leaves the document partly filled.
bool RemplitListeMedicaments(platform::word::WordDocument& doc, const std::vector<LigneListeMedicaments>& lignes,
                             QString* erreur) {
    if (!common::OuvreFormeModele(doc, ModeleListeMedicaments(), {{QStringLiteral("Début")}}, erreur)) return false;
    // Used for the steps after opening, whose reason is held by the document; OuvreFormeModele
    // receives erreur directly.
    const auto echec = [&] {
        if (erreur) *erreur = doc.error();
        return false;
    };
    if (!doc.selectBookmark(QStringLiteral("Début"))) return echec();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const LigneListeMedicaments& l = lignes[i];
        if (!doc.typeText(l.nom)) return echec();
        if (!doc.moveRightCell()) return echec();
        // Without a dosage row the typing is skipped but not the move that follows, which keeps
        // the next text in its own column.
        if (l.aPosologie && !doc.typeText(l.posologie)) return echec();
        if (!doc.moveRightCell()) return echec();
        if (l.aPosologie && !doc.typeText(l.contreIndication)) return echec();
        // The next row's first cell; the table grows by one row per drug, none after the last.
        if (i + 1 < lignes.size() && !doc.moveRightCell()) return echec();
    }
    return true;
}

}  // namespace prescriptions
