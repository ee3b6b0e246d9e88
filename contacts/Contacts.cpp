#include "contacts/Contacts.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

namespace contacts {

namespace Bases = common::Bases;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

namespace {
const QString kChamps = QStringLiteral(
    "Nom, Prenom, Telephone, Telephone2, Fax, Adresse1, Adresse2, Code_Postal, Ville, profession, Email");
const QStringList kColonnes{QStringLiteral("Nom"),        QStringLiteral("Prenom"),   QStringLiteral("Telephone"),
                            QStringLiteral("Telephone2"), QStringLiteral("Fax"),      QStringLiteral("Adresse1"),
                            QStringLiteral("Adresse2"),   QStringLiteral("Code_Postal"), QStringLiteral("Ville"),
                            QStringLiteral("profession"), QStringLiteral("Email")};

Contact contactLu(const Row& r) {
    Contact c;
    c.id = r.rowId();
    c.nom = r.text(0);
    c.prenom = r.text(1);
    c.telephone = r.text(2);
    c.telephone2 = r.text(3);
    c.fax = r.text(4);
    c.adresse1 = r.text(5);
    c.adresse2 = r.text(6);
    c.codePostal = r.text(7);
    c.ville = r.text(8);
    c.profession = r.text(9);
    c.email = r.text(10);
    return c;
}

Params valeurs(const Contact& c) {
    return {Variant(c.nom),      Variant(c.prenom),     Variant(c.telephone), Variant(c.telephone2),
            Variant(c.fax),      Variant(c.adresse1),   Variant(c.adresse2),  Variant(c.codePostal),
            Variant(c.ville),    Variant(c.profession.isEmpty() ? QStringLiteral(" ") : c.profession),
            Variant(c.email)};
}

bool estNombre(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}
}  // namespace

std::vector<Contact> LitContacts(const CriteresContacts& c) {
    QString sql = QStringLiteral("select ") + kChamps + QStringLiteral(" from Contacts");
    Params p;
    auto ajoute = [&](const QString& clause) {
        sql += (p.empty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + clause;
    };
    if (!c.touteLaListe) {
        const QString de = c.lettre.toUpper(), a = c.lettre2.toUpper();
        if (c.lettre == c.lettre2) {
            ajoute(QStringLiteral("ucase(left(Nom, ?)) = ?"));
            p.insert(p.end(), {Variant(qlonglong(de.size())), Variant(de)});
        } else {
            ajoute(QStringLiteral("ucase(left(Nom, ?)) >= ? and ucase(left(Nom, ?)) <= ?"));
            p.insert(p.end(), {Variant(qlonglong(de.size())), Variant(de), Variant(qlonglong(a.size())), Variant(a)});
        }
    }
    if (!c.codePostal.isEmpty() && estNombre(c.codePostal)) {
        ajoute(QStringLiteral("Code_Postal = ?"));
        p.push_back(Variant(c.codePostal));
    }
    if (!c.ville.isEmpty()) {
        ajoute(QStringLiteral("ucase(Ville) = ?"));
        p.push_back(Variant(c.ville.toUpper()));
    }
    sql += QStringLiteral(" order by Nom");
    std::vector<Contact> l;
    Database db(Bases::Contacts());
    db.forEachRow(sql, p, [&](const Row& r) { l.push_back(contactLu(r)); });
    return l;
}

ListesContacts LitListesContacts() {
    ListesContacts l;
    Database db(Bases::Contacts());
    auto remplit = [&](const QString& champ, QStringList& liste) {
        bool lignes = false;
        db.forEachRow(QStringLiteral("select distinct(%1) from Contacts").arg(champ), {}, [&](const Row& r) {
            lignes = true;
            if (!r.text(0).trimmed().isEmpty()) liste << r.text(0);
        });
        if (lignes) liste.prepend(QString());
    };
    remplit(QStringLiteral("Code_Postal"), l.codesPostaux);
    remplit(QStringLiteral("Ville"), l.villes);
    return l;
}

std::optional<ContactLu> LitContact(long long id) {
    Database db(Bases::Contacts());
    std::optional<ContactLu> lu;
    db.forEachRow(QStringLiteral("select ") + kChamps + QStringLiteral(" from Contacts where rowid = ?"), {Variant(id)},
                  [&](const Row& r) {
                      ContactLu c;
                      c.contact = contactLu(r);
                      c.contact.id = id;
                      lu = c;
                  });
    // The row as read, the token of the record's save.
    if (lu) {
        auto l = common::LitLigneLue(db, QStringLiteral("Contacts"), QStringLiteral("rowid"), Variant(id), kColonnes);
        if (!l) return std::nullopt;
        lu->lue = std::move(*l);
    }
    return lu;
}

long long EnregistreNouveauContact(const Contact& c) {
    Database db(Bases::Contacts());
    return db.inWriteTransaction([&] {
        db.execute(QStringLiteral("insert into Contacts (") + kChamps +
                       QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valeurs(c));
        return db.lastInsertRowId();
    });
}

ResultatContact EnregistreContact(long long id, const Contact& c, const common::LigneLue& lue) {
    Database db(Bases::Contacts());
    return db.inWriteTransaction([&] {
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

bool SupprimeContact(long long id) {
    Database db(Bases::Contacts());
    return db.execute(QStringLiteral("delete from Contacts where rowid = ?"), {Variant(id)}) > 0;
}

common::CellulesEnTete AdresseContact(long long id) {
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
    motif += QLatin1Char('*');
    std::vector<Contact> l;
    Database db(Bases::Contacts());
    db.forEachRow(QStringLiteral("select ") + kChamps +
                      QStringLiteral(" from Contacts where Nom like ? order by Nom, Prenom"),
                  {Variant(motif)}, [&](const Row& r) { l.push_back(contactLu(r)); });
    return l;
}

}  // namespace contacts
