/*
 * Pure rules behind a selection in the appointment grids: rows become times, a week column becomes
 * a day, and the times then pick out the appointment they touch. The outcome is either that
 * appointment or an unsaved free slot, from which the menu states and the status texts follow. No
 * state is kept and no database is read, so each function depends on its arguments alone.
 */
#include "appointments/Selection.h"

namespace appointments {

namespace carnet {

// Rows count from 1 and `bas` is included, hence the -1 on the start alone: from 08:00 in steps of
// 15 minutes, rows 3 to 4 give 08:30 to 09:00.
std::pair<QTime, QTime> HeuresSelection(const QTime& origine, int intervalle, int haut, int bas) {
    return {origine.addSecs(qint64(haut - 1) * intervalle * 60), origine.addSecs(qint64(bas) * intervalle * 60)};
}

std::optional<QDate> JourDeColonne(const QDate& jour, const Configuration& c, int colonne) {
    QDate d = LundiDe(jour);
    int col = 1;
    for (int k = 1; k <= 7; ++k, d = d.addDays(1)) {
        // Hidden days take no column number: with days 1, 3 and 5 shown, column 2 is day 3 of the
        // week.
        if (!Dans(k, c.JoursAffiches)) continue;
        if (col == colonne) return d;
        ++col;
    }
    return std::nullopt;
}

namespace {
int minuteDuJour(const QTime& t) { return t.hour() * 60 + t.minute(); }
}  // namespace

int RDVSousSelection(const std::vector<RendezVous>& rdvs, const QTime& debut, const QTime& fin) {
    const int S = minuteDuJour(debut), E = minuteDuJour(fin);
    for (std::size_t i = 0; i < rdvs.size(); ++i) {
        const int s = minuteDuJour(rdvs[i].HeureDebut), e = minuteDuJour(rdvs[i].HeureFin);
        // A strict and a loose test are paired, so an empty range on an edge still hits: for an
        // appointment 09:00-09:30, the range 09:30-10:00 is clear, yet 09:30-09:30 is not.
        const bool dehors = (E > e && S >= e) || (E <= s && S < s);
        if (!dehors) return int(i);
    }
    return -1;
}

RendezVous SelectionLibre(const QDate& jour, const QTime& debut, const QTime& fin, const QString& numPraticien,
                          int fauteuil, const std::optional<common::NumeroPatient>& numPatientOffert) {
    RendezVous s;
    s.Date1 = jour;
    s.HeureDebut = debut;
    s.HeureFin = fin;
    s.NumPraticien = numPraticien;
    s.Fauteuil = fauteuil;
    s.NumPatient = numPatientOffert;
    return s;
}

MenusSelection CalculeMenus(const RendezVous* rdv, bool configPraticienTrouvee) {
    MenusSelection m;
    if (!rdv) {
        m.ajouter = configPraticienTrouvee;
        return m;
    }
    m.presentActif = true;
    m.presentCoche = rdv->Present;
    m.editer = m.supprimer = m.lettre = true;
    return m;
}

QString TextePanneau1(const QString& nom, const QString& prenom, const QString& description) {
    QString t = nom.trimmed() + QLatin1Char(' ') + prenom.trimmed();
    if (!description.isEmpty() && description != QStringLiteral(" "))
        t += QStringLiteral("   [ ") + description + QStringLiteral(" ]");
    return t;
}

QString TextePanneau3(const QTime& debut, const QTime& fin) {
    return debut.toString(QStringLiteral("hh:mm")) + QStringLiteral("  /  ") + fin.toString(QStringLiteral("hh:mm"));
}

QString InfoBulleRDV(const QTime& debut, const QTime& fin, const QString& nom, const QString& prenom,
                     const QString& description) {
    return QStringLiteral("RDV: ") + debut.toString(QStringLiteral("hh:mm")) + QStringLiteral(" à ") +
           fin.toString(QStringLiteral("hh:mm")) + QStringLiteral(" pour ") + nom + QLatin1Char(' ') + prenom +
           QStringLiteral(", descripif : ") + description;
}

}  // namespace carnet

}  // namespace appointments
