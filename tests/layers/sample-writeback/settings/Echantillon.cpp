// A sample for the write-back check's self-test: window saves that write back the row they showed
// without comparing it, each in a form of its own (refused), beside saves that compare or write no
// shown row (accepted).
#include "common/donnees/LigneLue.h"
#include "platform/db/Database.h"

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

// Refused: the practitioner's telephone written back over whatever another workstation saved.
void EnregistreTelephone(const QString& code, const QString& telephone) {
    Database db(QStringLiteral("Param"));
    db.inWriteTransaction([&] {
        db.execute(QStringLiteral("update Praticien set Telephone = ? where codeprat = ?"), {Variant(telephone), Variant(code)});  // <- refused
    });
}

// Accepted: the write of a save that compares, called by it.
void ecritSignature(Database& db, const QString& signature) {
    db.execute(QStringLiteral("update Praticien set Signature = ?"), {Variant(signature)});
}

// Accepted: the row as read compared inside the transaction first.
bool EnregistreVille(const QString& code, const QString& ville, const common::LigneLue& lue) {
    Database db(QStringLiteral("Param"));
    return db.inWriteTransaction([&] {
        if (common::VerifieLigneLue(db, QStringLiteral("Praticien"), QStringLiteral("codeprat"), Variant(code),
                                    {QStringLiteral("Ville")}, lue) != common::EtatLigneLue::LigneInchangee)
            return false;
        db.execute(QStringLiteral("update Praticien set Ville = ? where codeprat = ?"), {Variant(ville), Variant(code)});
        ecritSignature(db, ville);
        return true;
    });
}

// Refused: a statement split over two literals, as long statements are written.
void EnregistreFax(const QString& code, const QString& fax) {
    Database(QStringLiteral("Param")).execute(QStringLiteral("update Praticien "  // <- refused
                                                             "set Fax = ? where codeprat = ?"),
                                              {Variant(fax), Variant(code)});
}

// Refused: a statement made of a table's name between two literals.
void EnregistreChamp(const QString& table, const QString& valeur) {
    Database(QStringLiteral("Param")).execute(QStringLiteral("UPDATE ") + table +  // <- refused
                                              QStringLiteral(" SET Valeur = ?"), {Variant(valeur)});
}

// Refused: a statement whose SET is added by a later statement.
void EnregistreService(const QString& service) {
    QString sql = QStringLiteral("update Praticien");  // <- refused
    sql += QStringLiteral(" set Service = ?");
    Database(QStringLiteral("Param")).execute(sql, {Variant(service)});
}

// Refused: a row replaced whole, in SQLite's two spellings.
void RemplaceAdresse(const QString& code, const QString& adresse) {
    Database db(QStringLiteral("Param"));
    db.execute(QStringLiteral("insert or replace into Adresse (codeprat, adresse) values (?, ?)"),  // <- refused
               {Variant(code), Variant(adresse)});
    db.execute(QStringLiteral("REPLACE INTO Adresse (codeprat, adresse) values (?, ?)"),  // <- refused
               {Variant(code), Variant(adresse)});
}

// Refused: rows written through the platform's helpers: a recordset's edit (its call over two lines),
// a saved action query run by its name, through runQuery, and through the data-access class.
void EnregistreTitre(Recordset& rs, clsDataAccess& acces, const QString& titre) {
    rs
        .edit();  // <- refused
    rs.setField(QStringLiteral("Titre"), Variant(titre));
    rs.update();
    Database db(QStringLiteral("Param"));
    db.execute(QStringLiteral("RequeteMAJTitre"));  // <- refused
    db.runQuery(QStringLiteral("RequeteMAJPraticien"), {Variant(titre)});  // <- refused
    acces.SQLExecute(QStringLiteral("RequeteMAJCabinet"));  // <- refused
}

// Refused: a recordset's row deleted, an act edited through its twin table, a record class's own
// update and deletion.
void SupprimeTitre(Recordset& rs, clsPraticien& fiche, const QString& code) {
    rs.deleteRow();  // <- refused
    Database db(QStringLiteral("Actes"));
    db.editThroughTwin(12, EditionActe, [](Recordset& acte) { acte.setField(QStringLiteral("AFaire"), false); });  // <- refused
    fiche.SQLUpdate(code);  // <- refused
    fiche.SQLDelete(code);  // <- refused
}

// Refused: rows written in a batch, by a text and by a saved action query's name, and a row replaced
// by an upsert.
void EnregistreNoms(const std::vector<platform::db::Params>& lignes) {
    Database db(QStringLiteral("Param"));
    db.executeMany(QStringLiteral("delete from Nom where codeprat = ?"), lignes);  // <- refused
    db.executeMany(QStringLiteral("RequeteMAJNom"), lignes);  // <- refused
    db.execute(QStringLiteral("insert into Nom (codeprat, nom) values (?, ?) "  // <- refused
                              "on conflict (codeprat) do update set nom = excluded.nom"),
               lignes.front());
}

// Accepted: rows deleted through a recordset and through a batch by a save that compares first.
bool SupprimeNoms(Recordset& rs, const std::vector<platform::db::Params>& lignes, const common::LigneLue& lue) {
    Database db(QStringLiteral("Param"));
    return db.inWriteTransaction([&] {
        if (common::VerifieLigneLue(db, QStringLiteral("Nom"), QStringLiteral("codeprat"), Variant(1),
                                    {QStringLiteral("nom")}, lue) != common::EtatLigneLue::LigneInchangee)
            return false;
        rs.deleteRow();
        db.executeMany(QStringLiteral("delete from Nom where codeprat = ?"), lignes);
        return true;
    });
}

// Refused: the check is only named in a comment.
void EnregistreNom(const QString& code, const QString& nom) {
    Database db(QStringLiteral("Param"));
    // common::VerifieLigneLue(db, QStringLiteral("Praticien"), ...) is not called here.
    db.execute(QStringLiteral("delete * from Nom where codeprat = ?"), {Variant(code)});  // <- refused
    db.execute(QStringLiteral("insert into Nom (codeprat, nom) values (?, ?)"), {Variant(code), Variant(nom)});
}

// Refused: its name is only a part of the name that the checked save below calls.
void ecritCourriel(Database& db, const QString& courriel) {
    db.execute(QStringLiteral("update Praticien set Courriel = ?"), {Variant(courriel)});  // <- refused
}

void reecritCourriel(Database&, const QString&) {}

// Accepted: a save that compares through a helper of its own file, called by its whole name.
bool compareCourriel(Database& db, const QString& code, const common::LigneLue& lue) {
    return common::VerifieLigneLue(db, QStringLiteral("Praticien"), QStringLiteral("codeprat"), Variant(code),
                                   {QStringLiteral("Courriel")}, lue) == common::EtatLigneLue::LigneInchangee;
}

bool EnregistreCourriel(const QString& code, const QString& courriel, const common::LigneLue& lue) {
    Database db(QStringLiteral("Param"));
    return db.inWriteTransaction([&] {
        if (!compareCourriel(db, code, lue)) return false;
        reecritCourriel(db, courriel);
        db.execute(QStringLiteral("update Praticien set Courriel = ? where codeprat = ?"), {Variant(courriel), Variant(code)});
        return true;
    });
}

// Accepted: a write that needs no comparison, declared so with its reason where it is made, and the helper
// it calls while the declaration lasts.
void supprimeParCompteur(Database& db, long long id) {
    db.execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {Variant(id)});
}

void SupprimeAlarme(long long id) {
    Database db(QStringLiteral("Alarmes"));
    const platform::db::WriteWithoutComparison parCompteur(platform::db::NoComparisonNeeded::CounterKey,
                                                           {QStringLiteral("Alarme")});
    supprimeParCompteur(db, id);
}

// Refused: the declaration is only named in a comment.
void SupprimeRappel(long long id) {
    // const platform::db::WriteWithoutComparison parCompteur(...) is not made here.
    Database(QStringLiteral("Alarmes")).execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {Variant(id)});  // <- refused
}

// Accepted: no shown row is changed: an insert, a read.
void AjouteNote(const QString& note) {
    Database db(QStringLiteral("Param"));
    db.execute(QStringLiteral("insert into Notes (texte) values (?)"), {Variant(note)});
    db.scalar(QStringLiteral("select count(*) from Notes where texte = ?"), {Variant(note)});
}

}  // namespace settings
