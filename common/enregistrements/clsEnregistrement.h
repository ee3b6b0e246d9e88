#pragma once
// What every record class shares: one value per column of its table, the connection it is given
// (DataObject), and the four operations by key that build one SQL statement each.
//
// Text values go into the statements as text literals with every apostrophe doubled; integers,
// currency amounts and yes/no values as numbers and words. A variant column (a value that may be a
// number, a text, Null or empty) is written as a number: when it holds Null, is empty or holds no
// number, SQLInsert and SQLUpdate raise an error and run no statement.
//
// Every failure of an operation is raised again as platform::db::DbError with the same number and
// description, and a carriage return, a line feed and the operation's name appended to its source.
#include "common/enregistrements/clsDataAccess.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace common {

namespace enregistrement {

enum class Genre { Texte, Entier, Booleen, Monnaie, Variant };

struct Colonne {
    const char* nom;  // the column's name as the statements write it (UTF-8); fields are read by it
    Genre genre;
    bool chiffreEnMiseAJour = false;  // a yes/no written 1/0 by the update (True/False elsewhere)
};

// An object whose value a variant property follows (the "Set" form of the property): the getter
// then gives the value the object has at the moment it is read.
struct ObjetValeur {
    ObjetValeur() = default;
    explicit ObjetValeur(std::function<platform::Variant()> f) : valeur(std::move(f)) {}
    explicit operator bool() const { return static_cast<bool>(valeur); }
    platform::Variant operator()() const { return valeur(); }
    std::function<platform::Variant()> valeur;
};

struct Valeur {
    QString texte;
    std::int32_t entier = 0;
    bool booleen = false;
    platform::Currency monnaie;
    platform::Variant variant;
    ObjetValeur objet;
    platform::Variant lue() const { return objet ? objet() : variant; }
    void prend(const platform::Variant& v) {
        objet = ObjetValeur();
        variant = v;
    }
    void suit(const ObjetValeur& o) {
        objet = o;
        variant = platform::Variant();
    }
};

struct Definition {
    const char* table;
    std::vector<Colonne> colonnes;  // in the order of the statements
    int cle;                        // index of the key column
    bool selectSansCle = false;     // the select reads the first row of the table
    const char* finMiseAJour = "";  // what stands between the last SET item and " WHERE"
};

class Enregistrement {
public:
    explicit Enregistrement(const Definition& def);

    const Definition& definition() const { return *def_; }
    Valeur& valeur(int i) { return valeurs_[static_cast<size_t>(i)]; }
    const Valeur& valeur(int i) const { return valeurs_[static_cast<size_t>(i)]; }

    // The getter makes a new, unopened clsDataAccess when none is held.
    clsDataAccessPtr DataObject();
    void DataObject(const clsDataAccessPtr& donnees) { donnees_ = donnees; }
    bool aUneConnexion() const { return donnees_ != nullptr; }

    // The operations on the key's current value.
    bool SQLSelect();
    bool SQLInsert(bool avecCle);
    bool SQLUpdate();
    bool SQLDelete();

    // The statements as the operations build them (an insert or update raises for a variant that
    // is no number).
    QString texteSelect() const;
    QString texteInsert(bool avecCle) const;
    QString texteUpdate() const;
    QString texteDelete() const;

    // Reads the current row into the values, each from the field of its column's name: a Null field
    // leaves a text, integer, yes/no or currency value as it is, a variant takes the Null.
    void remplit(const platform::db::Recordset& rs);

private:
    QString valeurSql(int i, bool miseAJour) const;
    QString cleSql() const;
    bool execute(const QString& operation, const QString& messageErreur, const std::function<QString()>& texte);

    const Definition* def_;
    std::vector<Valeur> valeurs_;
    clsDataAccessPtr donnees_;
};

// Inside a catch block: raises the caught failure again as DbError with "\r\n" and `operation`
// appended to its source (the record classes' operations, "MySelect", "SelectMax").
[[noreturn]] void releveAvec(const QString& operation);

// The part every record class holds below its accessors: its values (e_, which the accessors read
// and write), its connection and the shared state. A class whose key is not an integer adds its
// own four operations on top.
class ClasseEnregistrement {
public:
    clsDataAccessPtr DataObject() { return e_.DataObject(); }
    void DataObject(const clsDataAccessPtr& donnees) { e_.DataObject(donnees); }

    // The shared state, for the collection selects and for checks.
    Enregistrement& enregistrement() { return e_; }
    const Enregistrement& enregistrement() const { return e_; }

protected:
    explicit ClasseEnregistrement(const Definition& def) : e_(def) {}
    Enregistrement e_;
};

// A record class keyed by an integer column: with a key other than 0, the key column first takes
// its value; an insert with a key writes it, one without lets the database number the row.
class ClasseACleEntiere : public ClasseEnregistrement {
public:
    bool SQLSelect(std::int32_t cle = 0) {
        prendCle(cle);
        return e_.SQLSelect();
    }
    bool SQLInsert(std::int32_t cle = 0) {
        prendCle(cle);
        return e_.SQLInsert(cle != 0);
    }
    bool SQLUpdate(std::int32_t cle = 0) {
        prendCle(cle);
        return e_.SQLUpdate();
    }
    bool SQLDelete(std::int32_t cle = 0) {
        prendCle(cle);
        return e_.SQLDelete();
    }

protected:
    using ClasseEnregistrement::ClasseEnregistrement;

private:
    void prendCle(std::int32_t cle) {
        if (cle != 0) e_.valeur(e_.definition().cle).entier = cle;
    }
};

}  // namespace enregistrement

// Accessors of the record classes: getter then setter(s), named as the column's property.
#define MVX_TEXTE(Nom, I)                              \
    QString Nom() const { return e_.valeur(I).texte; } \
    void Nom(const QString& v) { e_.valeur(I).texte = v; }
#define MVX_ENTIER(Nom, I)                                   \
    std::int32_t Nom() const { return e_.valeur(I).entier; } \
    void Nom(std::int32_t v) { e_.valeur(I).entier = v; }
#define MVX_BOOLEEN(Nom, I)                           \
    bool Nom() const { return e_.valeur(I).booleen; } \
    void Nom(bool v) { e_.valeur(I).booleen = v; }
#define MVX_MONNAIE(Nom, I)                                         \
    platform::Currency Nom() const { return e_.valeur(I).monnaie; } \
    void Nom(platform::Currency v) { e_.valeur(I).monnaie = v; }
#define MVX_VARIANT(Nom, I)                                                          \
    platform::Variant Nom() const { return e_.valeur(I).lue(); }                     \
    void Nom(const enregistrement::ObjetValeur& objet) { e_.valeur(I).suit(objet); } \
    void Nom(const platform::Variant& v) { e_.valeur(I).prend(v); }

}  // namespace common
