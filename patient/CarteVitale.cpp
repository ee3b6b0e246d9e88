/*
 * Turns a card image into rows for the beneficiary picker, looks up a chosen beneficiary's
 * namesakes in TabPat and writes card images to disk. The reader keeps a beneficiary only when his
 * name, number and dates pass its checks, and explains each one left out. Both save functions work
 * out their path first and then share ecritFichier, so an invalid folder or patient number stops
 * them before the disk is touched.
 */
#include "patient/CarteVitale.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/programme/Globals.h"
#include "common/passerelles/LectureCartes.h"
#include "common/textes/Texte.h"
#include "platform/claims/CardFormats.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace patient {

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// "yyyymmdd" as "dd/mm/yyyy" when it is a real date.
bool dateCarte(const QString& yyyymmdd, QString* affichee) {
    // Only the first eight characters count, so text after the day is ignored. The calendar is
    // checked too: "20240229" gives "29/02/2024", while "20230229" is refused and *affichee keeps
    // its former value.
    const QDate d = QDate::fromString(yyyymmdd.left(8), QStringLiteral("yyyyMMdd"));
    if (yyyymmdd.size() < 8 || !d.isValid()) return false;
    *affichee = common::InverseeVersDate(yyyymmdd.left(8));
    return true;
}

// Names the beneficiary in a refusal message; one with neither name nor first name is given by his
// position on the card instead.
QString nomAffiche(const platform::claims::BeneficiaryRow& r, int rang) {
    const QString nom = (r.nomPatro + QLatin1Char(' ') + r.prenom).trimmed();
    return nom.isEmpty() ? QStringLiteral("Le bénéficiaire n° %1").arg(rang)
                         : QStringLiteral("Le bénéficiaire « %1 »").arg(nom);
}

bool ecritFichier(const QString& chemin, const QByteArray& octets, QString* erreur) {
    const QString natif = platform::fs::nativePath(chemin);
    // QSaveFile does not create missing folders, so the path is made first. The result is not
    // tested here because a failure shows when the file is opened.
    QDir().mkpath(QFileInfo(natif).absolutePath());
    QSaveFile f(natif);
    // The old file is replaced only by commit(). If the open or the write fails, or fewer bytes
    // than expected are written, commit() is not reached and QSaveFile drops its temporary file.
    if (f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit()) return true;
    if (erreur) *erreur = QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(chemin);
    return false;
}

}  // namespace

std::vector<BeneficiaireCarte> LitBeneficiairesCarte(const platform::xml::XmlDocument& image, QStringList* refus) {
    std::vector<BeneficiaireCarte> liste;
    int rang = 0;
    for (const platform::claims::BeneficiaryRow& r : platform::claims::cardBeneficiaries(image)) {
        // Counted before the checks, so refused beneficiaries take a number too and rang stays the
        // position on the card.
        ++rang;
        BeneficiaireCarte b;
        b.nom = r.nomPatro.trimmed();
        b.prenom = r.prenom.trimmed();
        b.numeroSS = r.numImmat.trimmed();
        b.caisse = r.caisseGest.trimmed();
        b.idMutuelle = r.identMutuelle.trimmed();
        QString raison;
        // The first failing check gives the only reason reported. The date checks also fill
        // b.dateNais and b.dateFin in display form. An empty end of rights is accepted and leaves
        // dateFin empty, but one that is present must be a real date.
        if (b.nom.isEmpty())
            raison = QStringLiteral("n'a pas de nom sur la carte");
        else if (b.numeroSS.isEmpty())
            raison = QStringLiteral("n'a pas de numéro d'immatriculation sur la carte");
        else if (!dateCarte(r.dateNaissance, &b.dateNais))
            raison = QStringLiteral("a une date de naissance illisible sur la carte (« %1 »)").arg(r.dateNaissance);
        else if (!r.dateFinAmc.isEmpty() && !dateCarte(r.dateFinAmc, &b.dateFin))
            raison = QStringLiteral("a une date de fin de droits illisible sur la carte (« %1 »)").arg(r.dateFinAmc);
        if (!raison.isEmpty()) {
            if (refus)
                *refus << nomAffiche(r, rang) + QLatin1Char(' ') + raison + QStringLiteral(" : il n'est pas proposé.");
            continue;
        }
        liste.push_back(b);
    }
    return liste;
}

// The order of the fields is a contract with whoever splits the row: for example, the birth date
// is at index 3 and the end of rights at index 7, counting from 0.
QString LigneBeneficiaire(const BeneficiaireCarte& b) {
    return QStringList{b.nom, b.prenom, b.numeroSS, b.dateNais, QStringLiteral("1"), b.caisse, b.idMutuelle, b.dateFin}
        .join(QLatin1Char('\t'));
}

bool EstIdentifiantCMU(const QString& idMutuelle) {
    return idMutuelle == QStringLiteral("99999997") || idMutuelle == QStringLiteral("88888888");
}

HomonymesCarte CalculeHomonymesCarte(const QString& nom, const QString& prenom, const QString& dateNais,
                                     const QString& numeroSS) {
    HomonymesCarte h;
    Database db(common::Bases::Patient());
    Recordset rs = db.openRecordset(QStringLiteral("select cptid,Nom,Prenom,DateNais,NumeroSS,DateFin from TabPat "
                                                   "where Nom = ? and Prenom = ? order by cptid"),
                                    {Variant(nom), Variant(prenom)});
    // These flags rank the match held in h.cptid, so a weaker match met later cannot replace a
    // stronger one. With rows 12 (name only), 15 (same birth date) and 20 (name only), cptid goes
    // 12, 15 and stays 15; if row 20 held the card's number it would end at 20.
    bool numeroTrouve = false, dateTrouvee = false;
    for (; rs.hasCurrentRow(); rs.moveNext()) {
        ++h.nombre;
        const auto cptid = common::LitNumeroPatient(rs, 0);
        const QString date = rs.field(3).isNull() ? QString() : rs.field(3).toText().trimmed();
        const QString numero = rs.field(4).isNull() ? QString() : rs.field(4).toText().trimmed();
        // The namesake holding the card's number wins, wherever the query puts him; then one with the
        // card's birth date; then the last one.
        if (!numeroSS.isEmpty() && numero == numeroSS) {
            // Among several namesakes with the card's number the first, hence the lowest cptid, is
            // kept; among those sharing only the birth date the last one is.
            if (!numeroTrouve) h.cptid = cptid;
            numeroTrouve = true;
        } else if (!numeroTrouve && !dateNais.isEmpty() && date == dateNais) {
            h.cptid = cptid;
            dateTrouvee = true;
        } else if (!numeroTrouve && !dateTrouvee) {
            h.cptid = cptid;
        }
    }
    // With no namesake, cptid and libelle both stay empty, so the caller must look at nombre
    // before reading an empty libelle as a match on the number.
    if (h.nombre == 0) return h;
    h.libelle = numeroTrouve  ? QString()
                : dateTrouvee ? QStringLiteral("nom,le même prénom et la même date de naissance")
                              : QStringLiteral("nom et le même prénom");
    return h;
}

bool NumeroImageCarteValide(const QString& numero) {
    const QString n = numero.trimmed();
    // Eighteen digits fit in a 64-bit integer, so toLongLong below cannot overflow. A number made
    // only of zeros passes the digit loop and is refused by the last test.
    if (n.isEmpty() || n.size() > 18) return false;
    for (QChar c : n)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return n.toLongLong() > 0;
}

bool EnregistreDerniereCarte(const QByteArray& image, QString* erreur) {
    QString chemin;
    if (!platform::fs::childPath(EtatChemins.CheminXml, QStringLiteral("CV.xml"), &chemin)) {
        if (erreur) *erreur = QStringLiteral("Le dossier d'échange %1 n'est pas valide.").arg(EtatChemins.CheminXml);
        return false;
    }
    return ecritFichier(chemin, image, erreur);
}

bool EnregistreImageCarte(const QString& numPatient, const QByteArray& image, QString* erreur) {
    // Checked before the path is built, because the number becomes the file name: digits alone
    // bring no separator or dots into it.
    if (!NumeroImageCarteValide(numPatient)) {
        if (erreur)
            *erreur = QStringLiteral(
                "Aucun patient enregistré n'est affiché : l'empreinte de la Carte Vitale n'a pas été "
                "enregistrée.");
        return false;
    }
    const QString chemin = common::CheminImageCarte(numPatient.trimmed());
    if (chemin.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral(
                "Le dossier d'échange n'est pas valide : l'empreinte de la Carte Vitale n'a pas été enregistrée.");
        return false;
    }
    return ecritFichier(chemin, image, erreur);
}

}  // namespace patient
