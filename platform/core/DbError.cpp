/*
 * Builds the database layer's error value and its French wording. The make function gets the text
 * for a number from describe, and the constructor stores number, description and source, then
 * composes the text that what() hands out. A handler that passes the error on adds its own place
 * to the source, either in the caught object with appendSource or in a copy thrown by rethrowWith.
 * The what() text is derived from the three other members, so a change to one of them has to be
 * followed by refreshWhat.
 */
#include "platform/core/DbError.h"

namespace platform::db {

// Both strings are taken by value and moved into the members, so a temporary is not copied. A
// caller that gives no source gets defaultSource().
DbError::DbError(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // This has to read the members: the parameters have been moved from by now and may no longer
    // hold their text.
    refreshWhat();
}

// The text is built ahead because what() is noexcept and only returns a pointer into what_.
// Rebuilding it invalidates a pointer obtained from what() before the change.
void DbError::refreshWhat() {
    // The number is filled in first, then description and source in a single two-argument call, so
    // a "%3" that happens to stand inside the description stays as text. Number 13 with no name
    // gives "13 : Type incompatible. (Molvex.Base)".
    what_ = QStringLiteral("%1 : %2 (%3)").arg(number_).arg(description_, source_).toStdString();
}

// Changes the caught object itself, so a plain rethrow afterwards carries the longer source. No
// separator is added: the caller's text brings its own " -> " or line break.
DbError& DbError::appendSource(const QString& text) {
    source_ += text;
    refreshWhat();
    return *this;
}

void DbError::rethrowWith(const QString& text) const {
    // The copy lets a handler that caught a const reference add to the source, and leaves the
    // caught error as it was. What is thrown is a plain DbError, whatever type the original had.
    DbError copy(*this);
    copy.appendSource(text);
    throw copy;
}

// Turns a number into its sentence without raising anything. What the name stands for depends on
// the number: a file, a table, a field, an account or a piece of SQL.
QString DbError::describe(long number, const QString& name) {
    const QString n = name;
    // The switch is on a plain long, so the compiler does not report an enumerator left out. A
    // number added to the enum without a case here gets the general engine text at the end.
    switch (number) {
        // Sentences that quote the name without testing it, like this one, need a name from the
        // caller; with an empty one the quotation marks stay with nothing between them.
        case FileNotFound: return QStringLiteral("Fichier « %1 » introuvable.").arg(n);
        case DiskFull:
            return n.isEmpty() ? QStringLiteral("Espace disque insuffisant.")
                               : QStringLiteral("Espace disque insuffisant (%1) : rien n'a été enregistré.").arg(n);
        case DiskIo:
            return QStringLiteral("Erreur de lecture ou d'écriture sur le disque ou le réseau (base « %1 ») : rien n'a "
                                  "été enregistré.")
                .arg(n);
        case FileRemoved:
            return QStringLiteral("Le fichier « %1 » a été supprimé ou déplacé pendant son utilisation : rien n'a été "
                                  "enregistré.")
                .arg(n);
        // NotUpdatable has the same value, 3027, and so shares this text; a case of its own would
        // be a duplicate label and would not compile.
        case ReadOnly:
            return QStringLiteral("Impossible de mettre à jour. La base de données ou l'objet est en lecture seule.");
        case NoCurrentRecord: return QStringLiteral("Aucun enregistrement en cours.");
        case UpdateWithoutEdit: return QStringLiteral("Mise à jour ou annulation sans AddNew ni Edit.");
        case TransactionMisuse:
            return QStringLiteral(
                "Vous avez tenté de valider ou d'annuler une transaction sans l'avoir commencée, ou après son "
                "annulation.");
        case TableExists: return QStringLiteral("La table « %1 » existe déjà.").arg(n);
        // The optional part brings its own leading space and brackets, so the sentence closes
        // properly both ways: "la relation (x)." with the name x, "la relation." with none. The
        // other cases that test the name inside arg follow the same pattern.
        case Duplicate:
            return QStringLiteral(
                       "Les modifications n'ont pas été effectuées car elles auraient créé des doublons dans l'index, "
                       "la clé primaire ou la relation%1.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(n));
        case FileNotDatabase: return QStringLiteral("Format de base de données « %1 » non reconnu.").arg(n);
        case Corrupt:
            return QStringLiteral("Impossible d'ouvrir la base de données « %1 ». Elle est peut-être endommagée.")
                .arg(n);
        case InvalidPath: return QStringLiteral("« %1 » n'est pas un chemin d'accès correct.").arg(n);
        case TooFewParameters:
            return n.isEmpty() ? QStringLiteral("Trop peu de paramètres.")
                               : QStringLiteral("Trop peu de paramètres : « %1 » n'est pas un champ connu.").arg(n);
        case SelectNotExecutable:
            return QStringLiteral("Impossible d'exécuter une requête Sélection%1.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        case Syntax:
            return n.isEmpty() ? QStringLiteral("Erreur de syntaxe dans l'instruction SQL.")
                               : QStringLiteral("Erreur de syntaxe dans l'instruction SQL : %1").arg(n);
        case ObjectNotFound:
            return QStringLiteral(
                       "Le moteur de base de données ne peut pas trouver la table ou la requête source « %1 ». "
                       "Assurez-vous qu'elle existe et que son nom est correctement orthographié.")
                .arg(n);
        case UndefinedFunction: return QStringLiteral("Fonction « %1 » non définie dans l'expression.").arg(n);
        case FieldTooSmall:
            return QStringLiteral(
                       "Le champ%1 est trop petit pour accepter la quantité de données que vous tentez d'ajouter. "
                       "Essayez d'insérer ou de coller moins de données.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(n));
        case RecordDeleted: return QStringLiteral("L'enregistrement est supprimé.");
        case WriteConflict:
            return QStringLiteral(
                "Le moteur de base de données a arrêté le processus parce que vous et un autre utilisateur "
                "tentez de modifier les mêmes données en même temps.");
        case Locked:
            return QStringLiteral("Impossible de mettre à jour ; verrouillé%1.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        case LockedByOther:
            return QStringLiteral(
                       "Impossible de mettre à jour ; la base%1 est verrouillée par un autre utilisateur ou un autre "
                       "poste.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(n));
        case FieldNotFound:
            return n.isEmpty() ? QStringLiteral("Élément non trouvé dans cette collection.")
                               : QStringLiteral("Élément non trouvé dans cette collection (champ « %1 »).").arg(n);
        case RequiredField:
            return QStringLiteral(
                       "Le champ « %1 » ne peut pas contenir une valeur Null. Entrez une valeur dans ce champ.")
                .arg(n);
        // This is number 3349, a value too large for a column, and the name is that field.
        // NumberOverflow, further down, is number 6 and concerns a value past its number type.
        case Overflow:
            return QStringLiteral("Dépassement de capacité du champ numérique%1.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(n));
        case FieldExists: return QStringLiteral("Le champ « %1 » existe déjà dans la table.").arg(n);
        case ConversionError:
            return n.isEmpty() ? QStringLiteral("Erreur de conversion de type de données.")
                               : QStringLiteral("Erreur de conversion de type de données (champ « %1 »).").arg(n);
        case InvalidOperation: return QStringLiteral("Opération non valide.");
        case InvalidObject: return QStringLiteral("Objet invalide ou non défini.");
        // The name is a reason here, not an object: Currency::overflow passes the amount's bound,
        // which then reads in brackets after "Dépassement de capacité".
        case NumberOverflow:
            return QStringLiteral("Dépassement de capacité%1.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(n));
        case TypeIncompatible:
            return QStringLiteral("Type incompatible%1.").arg(n.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(n));
        case TypeMismatch: return QStringLiteral("Type de données incompatible dans l'expression du critère.");
        case ServerUnreachable:
            return QStringLiteral("Le serveur des bases du cabinet%1 ne répond pas : rien n'a été lu ni enregistré. "
                                  "Vérifiez que le serveur est en marche et joignable depuis ce poste, ou les "
                                  "paramètres du serveur de ce poste.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        case ServerCertificateRefused:
            return QStringLiteral("Ce poste refuse le certificat du serveur des bases du cabinet%1 : la connexion n'a pas "
                                  "été établie, rien n'a été lu ni enregistré. Le certificat du serveur n'est peut-être "
                                  "pas signé par celui du cabinet, ou il est fait pour un autre nom que celui du serveur, "
                                  "ou il a expiré ; ou bien le certificat du cabinet manque sur ce poste "
                                  "(~/.postgresql/root.crt).")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        case ServerConnectionLost:
            return QStringLiteral("La connexion au serveur des bases du cabinet a été perdue%1 : l'opération en cours "
                                  "n'a pas été enregistrée. Réessayez : la connexion sera rétablie.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        case AuthenticationRefused:
            return QStringLiteral("Le serveur des bases du cabinet refuse la connexion de ce poste%1 : le compte ou "
                                  "son mot de passe n'est pas accepté. Vérifiez le fichier des mots de passe du "
                                  "poste (~/.pgpass).")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (compte « %1 »)").arg(n));
        case StatementTimeout:
            return QStringLiteral("Le serveur des bases du cabinet a interrompu une opération trop longue%1 : rien "
                                  "n'en a été enregistré.")
                .arg(n.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(n));
        // Reserved comes here, as does a number outside the enum. The name is then the failure's
        // own text, shown after the colon.
        default: break;
    }
    return n.isEmpty() ? QStringLiteral("Erreur du moteur de base de données.")
                       : QStringLiteral("Erreur du moteur de base de données : %1").arg(n);
}

// The name survives only inside the description; the error keeps no separate copy of it. The
// source is the default one until a handler appends to it.
DbError DbError::make(long number, const QString& name) { return DbError(number, describe(number, name)); }

// Keeps the number of FieldTooSmall, so handlers testing 3163 see no difference, but replaces the
// general text with one giving the limit.
DbError DbError::fieldTooLong(const QString& field, int width) {
    // Without a positive width there is no limit to announce, so the general sentence for the
    // field is used.
    if (width <= 0) return make(FieldTooSmall, field);
    // The last placeholder is the plural ending: a width of 50 gives "50 caractères", a width of 1
    // gives "1 caractère".
    return DbError(FieldTooSmall,
                   QStringLiteral("Le texte saisi pour « %1 » est trop long : ce champ prend au plus %2 caractère%3. "
                                  "Rien n'a été enregistré.")
                       .arg(field)
                       .arg(width)
                       .arg(width > 1 ? QStringLiteral("s") : QString()));
}

}  // namespace platform::db
