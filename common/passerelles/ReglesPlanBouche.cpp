/*
 * Finds how an act is drawn on the dental chart and in what colour. A lookup turns the view into a
 * table name and the practitioner into a number, then keeps the first row returned.
 * LitDessinPlanBouche joins the two kinds of lookup: the act's rule first, then the material's
 * colour when the rule's kind of drawing allows one. The overloads without a Database open
 * paramplanbouche.mdb for that one call and hand over to those that take one. The fixed lists at
 * the end give the texts the settings offer and the codes that go with them.
 */
#include "common/passerelles/ReglesPlanBouche.h"

#include "common/donnees/Bases.h"

namespace common {

using platform::Variant;
using platform::db::Database;

namespace {

// A colour column left empty (null or blank text).
bool vide(const Variant& v) { return v.isNull() || v.isEmpty() || v.toText().trimmed().isEmpty(); }

// The practitioner as a number; nothing for a text that is no number.
std::optional<long long> numero(const QString& praticien) {
    // "01", " 1 " and "1" all become 1 here, which is what clng(NumPrat) makes of a stored "01",
    // so both sides of the comparison are numbers.
    const QString t = praticien.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (ok) return n;
    // A text that toLongLong refuses gets a second try through Variant's own conversion; only when
    // both fail does the lookup end without a query.
    if (const auto v = Variant(t).tryLong()) return static_cast<long long>(*v);
    return std::nullopt;
}

}  // namespace

// The name is pasted into the SQL text, since a table name cannot be a bound parameter; it must
// therefore stay one of these literals. Actes leaves the switch by break and takes the return
// below it, as would a value outside the enumeration.
QString TableReglesPlanBouche(VuePlanBouche vue) {
    switch (vue) {
        case VuePlanBouche::Initialisation: return QStringLiteral("ActeInitialisation");
        case VuePlanBouche::Traitement: return QStringLiteral("ActeTraitement");
        case VuePlanBouche::Actes: break;
    }
    return QStringLiteral("Actes");
}

QString TableMatieresPlanBouche(VuePlanBouche vue) {
    switch (vue) {
        case VuePlanBouche::Initialisation: return QStringLiteral("MatièresInitialisation");
        case VuePlanBouche::Traitement: return QStringLiteral("MatièresTraitement");
        case VuePlanBouche::Actes: break;
    }
    return QStringLiteral("Matières");
}

std::optional<ReglePlanBouche> LitReglePlanBouche(Database& db, VuePlanBouche vue, const QString& code,
                                                  const QString& praticien) {
    const auto n = numero(praticien);
    if (!n) return std::nullopt;
    std::optional<ReglePlanBouche> regle;
    // Only the table name is concatenated. The code and the number are bound in the order of the
    // two question marks, so a change to the where clause must keep the list of values in step.
    db.forEachRow(QStringLiteral("select top 1 TypeActe, couleur from ") + TableReglesPlanBouche(vue) +
                      QStringLiteral(" where code = ? and clng(NumPrat) = ?"),
                  {Variant(code), Variant(*n)}, [&](const platform::db::Row& r) {
                      if (regle) return;
                      // The colour is read twice: as a number, and for emptiness. Since 0 is
                      // itself a colour (black), couleurVide and not the number tells an empty
                      // column from a stored black.
                      regle = ReglePlanBouche{r.text(0), r.value(1).toLong(), vide(r.value(1))};
                  });
    return regle;
}

std::optional<ReglePlanBouche> LitReglePlanBouche(VuePlanBouche vue, const QString& code, const QString& praticien) {
    Database db(Bases::ParamPlanBouche());
    return LitReglePlanBouche(db, vue, code, praticien);
}

namespace {

// Shared by the searches by code and by caption, which differ only in the column compared.
// `colonne` goes into the SQL as it is, so callers pass a literal column name and never a typed
// text; `valeur` is bound.
std::optional<MatierePlanBouche> litMatiere(Database& db, VuePlanBouche vue, const QString& colonne,
                                            const QString& valeur, const QString& praticien) {
    const auto n = numero(praticien);
    // A blank material stops here without a query, so an act with no material keeps the colour of
    // its rule.
    if (!n || valeur.trimmed().isEmpty()) return std::nullopt;
    std::optional<MatierePlanBouche> m;
    db.forEachRow(QStringLiteral("select top 1 Matières, MatièresEntières, couleur from ") +
                      TableMatieresPlanBouche(vue) + QStringLiteral(" where ") + colonne +
                      QStringLiteral(" = ? and clng(NumPrat) = ?"),
                  {Variant(valeur), Variant(*n)}, [&](const platform::db::Row& r) {
                      if (m) return;
                      m = MatierePlanBouche{r.text(0), r.text(1), r.value(2).toLong(), vide(r.value(2))};
                  });
    return m;
}

}  // namespace

std::optional<MatierePlanBouche> LitMatierePlanBouche(Database& db, VuePlanBouche vue, const QString& matiere,
                                                      const QString& praticien) {
    return litMatiere(db, vue, QStringLiteral("Matières"), matiere, praticien);
}

std::optional<MatierePlanBouche> LitMatierePlanBouche(VuePlanBouche vue, const QString& matiere,
                                                      const QString& praticien) {
    Database db(Bases::ParamPlanBouche());
    return LitMatierePlanBouche(db, vue, matiere, praticien);
}

std::optional<MatierePlanBouche> LitMatiereParLibellePlanBouche(VuePlanBouche vue, const QString& libelle,
                                                                const QString& praticien) {
    Database db(Bases::ParamPlanBouche());
    return litMatiere(db, vue, QStringLiteral("MatièresEntières"), libelle, praticien);
}

// With a "Couronnes" rule of colour 255 and a row of colour 65535 for the act's material, the
// result is 65535 with couleurDeMatiere true; with no such row it stays 255 and false. An
// "Extractions" rule keeps 255 whatever the material. Both queries run on the caller's open
// database.
std::optional<DessinPlanBouche> LitDessinPlanBouche(Database& db, VuePlanBouche vue, const QString& code,
                                                    const QString& praticien, const QString& matiere) {
    const auto regle = LitReglePlanBouche(db, vue, code, praticien);
    if (!regle) return std::nullopt;
    // Filled by position: the third value is couleurDeMatiere and the fourth couleurVide. Both are
    // bool, so swapping them would still compile.
    DessinPlanBouche d{regle->TypeActe, regle->couleur, false, regle->couleurVide};
    if (TypeActeEnCouleur(d.TypeActe))
        if (const auto m = LitMatierePlanBouche(db, vue, matiere, praticien)) {
            d.couleur = m->couleur;
            d.couleurDeMatiere = true;
            // The emptiness follows the material's row along with its colour: a material row
            // stored without a colour still replaces the rule's, and the act then has no colour to
            // draw in.
            d.couleurVide = m->couleurVide;
        }
    return d;
}

std::optional<DessinPlanBouche> LitDessinPlanBouche(VuePlanBouche vue, const QString& code, const QString& praticien,
                                                    const QString& matiere) {
    Database db(Bases::ParamPlanBouche());
    return LitDessinPlanBouche(db, vue, code, praticien, matiere);
}

const QStringList& TypesActesPlanBouche() {
    // Built once, on the first call, so the reference returned stays valid for callers that keep
    // it.
    static const QStringList types{QStringLiteral("Couronnes"),
                                   QStringLiteral("Extractions"),
                                   QStringLiteral("Agénésies"),
                                   QStringLiteral("Richmonds"),
                                   QStringLiteral("Tenons"),
                                   QStringLiteral("Obturation 1 canal"),
                                   QStringLiteral("Obturation 2 canaux"),
                                   QStringLiteral("Obturation 3 canaux"),
                                   QStringLiteral("Cavité 1 Face"),
                                   QStringLiteral("Cavité 2 Faces"),
                                   QStringLiteral("Cavité 3 Faces"),
                                   QStringLiteral("Inter de Bridges"),
                                   QStringLiteral("Pilier de Bridges"),
                                   QStringLiteral("Bridges"),
                                   QStringLiteral("Partiels"),
                                   QStringLiteral("Implants"),
                                   QStringLiteral("Inlays"),
                                   QStringLiteral("Radios"),
                                   QStringLiteral("Incluses")};
    return types;
}

// Of the 19 kinds offered, 14 are listed here; "Extractions", "Agénésies", "Partiels", "Implants"
// and "Incluses" always keep their rule's colour. A kind added to TypesActesPlanBouche must be
// added here too if materials are to colour it.
bool TypeActeEnCouleur(const QString& typeActe) {
    static const QStringList enCouleur{QStringLiteral("Bridges"),
                                       QStringLiteral("Inter de Bridges"),
                                       QStringLiteral("Pilier de Bridges"),
                                       QStringLiteral("Radios"),
                                       QStringLiteral("Couronnes"),
                                       QStringLiteral("Tenons"),
                                       QStringLiteral("Inlays"),
                                       QStringLiteral("Obturation 1 canal"),
                                       QStringLiteral("Obturation 2 canaux"),
                                       QStringLiteral("Obturation 3 canaux"),
                                       QStringLiteral("Richmonds"),
                                       QStringLiteral("Cavité 1 Face"),
                                       QStringLiteral("Cavité 2 Faces"),
                                       QStringLiteral("Cavité 3 Faces")};
    // "couronnes" in lower case is not found, and its act would be drawn in the rule's colour.
    return enCouleur.contains(typeActe, Qt::CaseSensitive);
}

const QStringList& LibellesMatieresPlanBouche() {
    static const QStringList libelles{QString(),
                                      QStringLiteral("Or"),
                                      QStringLiteral("Acier"),
                                      QStringLiteral("Résine"),
                                      QStringLiteral("Cortisomol"),
                                      QStringLiteral("Blanc"),
                                      QStringLiteral("Titane"),
                                      QStringLiteral("Carbone"),
                                      QStringLiteral("Laiton"),
                                      QStringLiteral("Autre")};
    return libelles;
}

const QStringList& CodesMatieresPlanBouche() {
    // Paired by position with LibellesMatieresPlanBouche: entry 2 is "Ac" here and "Acier" there.
    // Both hold ten entries, and an insertion or a move must be made in both at the same place.
    static const QStringList codes{QString(),
                                   QStringLiteral("Or"),
                                   QStringLiteral("Ac"),
                                   QStringLiteral("Re"),
                                   QStringLiteral("Co"),
                                   QStringLiteral("Bl"),
                                   QStringLiteral("Ti"),
                                   QStringLiteral("Ca"),
                                   QStringLiteral("La"),
                                   QStringLiteral("Au")};
    return codes;
}

std::optional<QString> CodeMatiereDuLibelle(const QString& libelle) {
    // The match is exact: "Résine" is at 3 and gives "Re", while "résine" gives -1 and so nothing.
    // The index is used on the other list unchecked, which holds only while the two have the same
    // length.
    const int i = LibellesMatieresPlanBouche().indexOf(libelle);
    if (i < 0) return std::nullopt;
    return CodesMatieresPlanBouche().at(i);
}

}  // namespace common
