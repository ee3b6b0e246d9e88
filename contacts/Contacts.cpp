/*
 * Reads and writes the rows of the Contacts table. LitContacts, LitContact and LitRepertoire each
 * build a condition with its bound values and pass them to litListe, which turns every row into a
 * Contact that also carries the row as read. That reading is the token handed back later:
 * EnregistreContact and SupprimeContact compare it with the table inside their write transaction,
 * and report a row gone or changed instead of writing.
 */
#include "contacts/Contacts.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"

namespace contacts {

namespace Bases = common::Bases;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

namespace {
// The column order is the same here, in kColonnes, in the champs array of contactDeLigne, in
// valeurs and in the update of EnregistreContact. Values are matched by place, so a column added
// or moved in one must be so in the others, and the question marks of the insert counted again.
const QString kChamps = QStringLiteral(
    "Nom, Prenom, Telephone, Telephone2, Fax, Adresse1, Adresse2, Code_Postal, Ville, profession, Email");
const QStringList kColonnes{QStringLiteral("Nom"),        QStringLiteral("Prenom"),   QStringLiteral("Telephone"),
                            QStringLiteral("Telephone2"), QStringLiteral("Fax"),      QStringLiteral("Adresse1"),
                            QStringLiteral("Adresse2"),   QStringLiteral("Code_Postal"), QStringLiteral("Ville"),
                            QStringLiteral("profession"), QStringLiteral("Email")};

// A contact of a list from its row as read: the values shown are those the deletion compares.
Contact contactDeLigne(common::LigneSuivie lue) {
    Contact c;
    c.id = lue.valeurs.empty() ? 0 : lue.valeurs.front().toLong();
    // lue.lue is read without a test, so the row passed in must hold its columns as read.
    const auto& v = lue.lue->valeurs();
    QString* champs[] = {&c.nom,      &c.prenom,     &c.telephone, &c.telephone2, &c.fax,  &c.adresse1,
                         &c.adresse2, &c.codePostal, &c.ville,     &c.profession, &c.email};
    for (std::size_t i = 0; i < std::size(champs) && i < v.size(); ++i) *champs[i] = common::TexteValeur(v[i]);
    // This move comes last because v refers to values held inside lue.
    c.lue = std::move(lue);
    return c;
}

std::vector<Contact> litListe(const QString& condition, const Params& p, const QString& ordre) {
    std::vector<Contact> l;
    for (common::LigneSuivie& lue : common::LitLignesSuiviesUneParUne(Bases::Contacts(), QStringLiteral("Contacts"),
                                                                       QStringLiteral("rowid"), condition, p, kColonnes,
                                                                       ordre))
        l.push_back(contactDeLigne(std::move(lue)));
    return l;
}

// The eleven values in column order, for the insert as for the update, which adds the row id as a
// twelfth.
Params valeurs(const Contact& c) {
    return {Variant(c.nom),      Variant(c.prenom),     Variant(c.telephone), Variant(c.telephone2),
            Variant(c.fax),      Variant(c.adresse1),   Variant(c.adresse2),  Variant(c.codePostal),
            Variant(c.ville),    Variant(c.profession.isEmpty() ? QStringLiteral(" ") : c.profession),
            Variant(c.email)};
}

// The whole text must be a number once trimmed: "75011" passes, "2A004" and an empty text do not.
bool estNombre(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}
}  // namespace

std::vector<Contact> LitContacts(const CriteresContacts& c) {
    QString sql;
    Params p;
    // An empty p means that no clause has been added yet, so each clause must be added before its
    // values are pushed, and must bring at least one value. Pushing first would put " and " at the
    // head of the condition.
    auto ajoute = [&](const QString& clause) {
        sql += (p.empty() ? QString() : QStringLiteral(" and ")) + clause;
    };
    if (!c.touteLaListe) {
        const QString de = c.lettre.toUpper(), a = c.lettre2.toUpper();
        if (c.lettre == c.lettre2) {
            ajoute(QStringLiteral("ucase(left(Nom, ?)) = ?"));
            p.insert(p.end(), {Variant(qlonglong(de.size())), Variant(de)});
        } else {
            // Each end is compared over its own number of letters, so the upper end is included:
            // from "A" to "CA", "CARON" is kept because "CA" <= "CA", and "COLIN" is left out
            // because "CO" > "CA".
            ajoute(QStringLiteral("ucase(left(Nom, ?)) >= ? and ucase(left(Nom, ?)) <= ?"));
            p.insert(p.end(), {Variant(qlonglong(de.size())), Variant(de), Variant(qlonglong(a.size())), Variant(a)});
        }
    }
    // A post code that is not a number adds no clause, so the list is not narrowed by it.
    if (!c.codePostal.isEmpty() && estNombre(c.codePostal)) {
        ajoute(QStringLiteral("Code_Postal = ?"));
        p.push_back(Variant(c.codePostal));
    }
    if (!c.ville.isEmpty()) {
        ajoute(QStringLiteral("ucase(Ville) = ?"));
        p.push_back(Variant(c.ville.toUpper()));
    }
    return litListe(sql, p, QStringLiteral("Nom"));
}

ListesContacts LitListesContacts() {
    ListesContacts l;
    Database db(Bases::Contacts());
    auto remplit = [&](const QString& champ, QStringList& liste) {
        // Set by any row, even a blank one: a table whose values are all blank gives a list
        // holding just the empty entry, and a table without rows gives an empty list.
        bool lignes = false;
        db.forEachRow(QStringLiteral("select distinct(%1) from Contacts").arg(champ), {}, [&](const Row& r) {
            lignes = true;
            // Trimming serves the test only; the entry keeps the text as stored, which is what
            // LitContacts compares a chosen post code with.
            if (!r.text(0).trimmed().isEmpty()) liste << r.text(0);
        });
        if (lignes) liste.prepend(QString());
    };
    remplit(QStringLiteral("Code_Postal"), l.codesPostaux);
    remplit(QStringLiteral("Ville"), l.villes);
    return l;
}

std::optional<ContactLu> LitContact(long long id) {
    // One read: the values shown and the token of the record's save (and of its deletion) are one.
    std::vector<Contact> l = litListe(QStringLiteral("rowid = ?"), {Variant(id)}, QString());
    if (l.empty()) return std::nullopt;
    ContactLu c;
    // The token is copied while the contact is still whole, since the next line moves the contact
    // away with the row it carries.
    c.lue = *l.front().lue.lue;
    c.contact = std::move(l.front());
    return c;
}

long long EnregistreNouveauContact(const Contact& c) {
    Database db(Bases::Contacts());
    return db.inWriteTransaction([&] {
        db.execute(QStringLiteral("insert into Contacts (") + kChamps +
                       QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valeurs(c));
        // Asked on the same connection and inside the same transaction as the insert, so the id is
        // that of the row just added.
        return db.lastInsertRowId();
    });
}

ResultatContact EnregistreContact(long long id, const Contact& c, const common::LigneLue& lue) {
    Database db(Bases::Contacts());
    return db.inWriteTransaction([&] {
        // The check and the update share one transaction, so that no other workstation's write can
        // slip between them. The token must have been read with kColonnes, as LitContact does; the
        // two refusals return before the update.
        switch (common::VerifieLigneLue(db, QStringLiteral("Contacts"), QStringLiteral("rowid"), Variant(id), kColonnes,
                                        lue)) {
        case common::EtatLigneLue::LigneAbsente:
            return ResultatContact::Absent;
        case common::EtatLigneLue::LigneChangeeAilleurs:
            return ResultatContact::ChangeAilleurs;
        case common::EtatLigneLue::LigneInchangee:
            break;
        }
        Params p = valeurs(c);
        p.push_back(Variant(id));
        db.execute(QStringLiteral("update Contacts set Nom = ?, Prenom = ?, Telephone = ?, Telephone2 = ?, Fax = ?, "
                                  "Adresse1 = ?, Adresse2 = ?, Code_Postal = ?, Ville = ?, profession = ?, Email = ? "
                                  "where rowid = ?"),
                   p);
        return ResultatContact::Ecrit;
    });
}

ResultatContact SupprimeContact(const common::LigneSuivie& lue) {
    Database db(Bases::Contacts());
    return db.inWriteTransaction([&] {
        switch (common::SupprimeLignesSuivies(db, {lue})) {
        case common::EtatLigneLue::LigneAbsente:
            return ResultatContact::Absent;
        case common::EtatLigneLue::LigneChangeeAilleurs:
            return ResultatContact::ChangeAilleurs;
        case common::EtatLigneLue::LigneInchangee:
            break;
        }
        // A contact typed in a window carries no row as read: it is answered Absent, so that Ecrit
        // is kept for a row a list did read.
        return lue.lue ? ResultatContact::Ecrit : ResultatContact::Absent;
    });
}

common::CellulesEnTete AdresseContact(long long id) {
    // These blanks stand when the row is gone; a row found replaces them with seven cells in the
    // same order, so the result has seven either way.
    common::CellulesEnTete c(7, QString());
    if (const auto lu = LitContact(id)) {
        const Contact& k = lu->contact;
        c = {QString(),          k.nom.trimmed(),        k.prenom.trimmed(), k.adresse1.trimmed(),
             k.adresse2.trimmed(), k.codePostal.trimmed(), k.ville.trimmed()};
    }
    return c;
}

std::vector<Contact> LitRepertoire(const QString& debutNom) {
    // The typed text as itself: each of the like operator's own characters stands in brackets.
    QString motif;
    for (const QChar ch : debutNom) {
        if (ch == u'*' || ch == u'?' || ch == u'#' || ch == u'[')
            motif += QLatin1Char('[') + ch + QLatin1Char(']');
        else
            motif += ch;
    }
    // This star, added after the loop, is the only one left outside brackets: "DU*" becomes
    // "DU[*]*", and an empty text becomes "*", which sets no beginning at all.
    motif += QLatin1Char('*');
    return litListe(QStringLiteral("Nom like ?"), {Variant(motif)}, QStringLiteral("Nom, Prenom"));
}

}  // namespace contacts
