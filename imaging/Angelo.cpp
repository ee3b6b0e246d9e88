/*
 * Prepares the launch of the Angelo programs: the patient is encoded as a fixed-width record, and
 * PlanAngelo gathers the files to write and the program to start. Building the plan touches no
 * file; the Branche functions hand it to ExecutePlan.
 */
#include "imaging/Angelo.h"

#include "common/textes/Texte.h"
#include "imaging/TableImagerie.h"

namespace imaging {

namespace {

// A text on `largeur` bytes: cut, or padded with blanks on the right.
QByteArray champAngelo(const QString& texte, int largeur) {
    // Two cuts are needed, as one character can become several bytes: the ligature "ﬁ" turns into
    // "fi", so 35 characters may give 36 bytes.
    QByteArray b = EnWindows1252(texte.left(largeur));
    b = b.left(largeur);
    if (b.size() < largeur) b.append(QByteArray(largeur - b.size(), ' '));
    return b;
}

}  // namespace

QByteArray EnregistrementAngelo(const QString& nomPatient, const QString& prenomPatient, qint16 numero,
                                const std::optional<QString>& praticien) {
    QByteArray r =
        champAngelo(common::trimSpaces(nomPatient) + QLatin1Char(' ') + common::trimSpaces(prenomPatient), 35);
    // Low byte first: 300 (0x012C) is stored as 2C 01. Going through the unsigned type keeps the
    // bits of a negative number.
    const quint16 n = static_cast<quint16>(numero);
    r.append(char(n & 0xFF));
    r.append(char((n >> 8) & 0xFF));
    // A practitioner who is given but empty still takes 35 blanks; only an absent one shortens the
    // record.
    if (praticien) r.append(champAngelo(*praticien, 35));
    return r;
}

common::Resultat<PlanImagerie> PlanAngelo(int choix, const ContexteLancement& c) {
    PlanImagerie p;
    p.entree = NomEntreeImagerie(choix);
    // Checked before the cast to qint16 below, which would turn 40000 into -25536, another
    // patient's number.
    if (c.numero > 32767 || c.numero < -32768)
        return common::Refus{.phrase = QStringLiteral("Numéro de patient trop grand pour ") + p.entree +
                                       QStringLiteral(" (32767 au plus) : rien n'est lancé.")};
    QString dossier, programme;
    std::optional<QString> praticien;
    switch (choix) {
        case ChoixAngeloRvgs:
            dossier = QStringLiteral("\\angelrvg");
            programme = QStringLiteral("\\angelrvg\\angelrvg.exe");
            break;
        case ChoixWAngelo: {
            dossier = QStringLiteral("\\Wangelo");
            programme = QStringLiteral("\\wangelo\\wangelo.exe");
            const ValeursLancement& v = c.valeurs;
            praticien = common::trimSpaces(v.titre) + QLatin1Char(' ') + common::trimSpaces(v.nom) + QLatin1Char(' ') +
                        common::trimSpaces(v.prenom);
            p.fichiers.push_back({QStringLiteral("c:\\Agatha.pth"), QByteArrayLiteral(" \r\nC:\r\nc:\\Wangelo\r\n"),
                                  FichierPlan::Mode::CreeSiAbsent});
            break;
        }
        default:
            // Any choice other than the two above lands here, not just ChoixAngelo.
            dossier = QStringLiteral("\\angelo");
            programme = QStringLiteral("\\angelo\\angelo.exe");
            break;
    }
    p.fichiers.push_back({QStringLiteral("c:\\tag.pth"),
                          EnregistrementAngelo(c.nomPatient, c.prenomPatient, static_cast<qint16>(c.numero), praticien),
                          FichierPlan::Mode::EnTete});
    // These paths name no drive, so Windows takes them on the current one, whereas the files above
    // are always on c:.
    p.demarrage = platform::ui::ProgramStart{programme, {}, dossier, platform::ui::WindowStyle::Minimised};
    return p;
}

// A refusal from PlanAngelo is passed on to ExecutePlan untested, in this and the two functions
// below.
void BrancheAngelo(const ContexteLancement& c) { ExecutePlan(PlanAngelo(ChoixAngelo, c)); }
void BrancheAngeloRvgs(const ContexteLancement& c) { ExecutePlan(PlanAngelo(ChoixAngeloRvgs, c)); }
void BrancheWAngelo(const ContexteLancement& c) { ExecutePlan(PlanAngelo(ChoixWAngelo, c)); }

}  // namespace imaging
