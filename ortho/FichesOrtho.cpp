/*
 * Reads and writes a patient's clinical and annex records, with the same steps for both types
 * through the templates of LectureFiche. A read hands the caller a FicheLue, which the caller
 * gives back at the save; enregistre compares it with the row as stored, then inserts, updates or
 * refuses. The public functions at the end pair each record type with its database, and two of
 * them pull out a single field.
 */
#include "ortho/FichesOrtho.h"

#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/enregistrements/clsDataAccess.h"
#include "common/programme/PatientOuvert.h"
#include "platform/db/DbError.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <memory>

namespace ortho {

namespace {

common::clsDataAccessPtr ouvreFiches(const QString& base) {
    auto donnees = std::make_shared<common::clsDataAccess>();
    donnees->OpenConnectionAccess(base, QString(), QString(), QString(), QString());
    return donnees;
}

// The key is a 32-bit integer, so the number is checked before the cast: 2147483647 passes, while
// 0 and 2147483648 are refused with a DbError, the type the annex window already catches around
// its save.
std::int32_t numeroFiche(long long numPatient) {
    if (numPatient <= 0 || numPatient > std::numeric_limits<std::int32_t>::max())
        throw platform::db::DbError(6, QStringLiteral("Le numéro de patient %1 ne convient pas à une fiche.").arg(numPatient),
                                    common::SourceProgramme);
    return static_cast<std::int32_t>(numPatient);
}

// What a read of a record compares: nothing without a row, else the text of every column but the key.
template <class Fiche>
std::optional<QStringList> textesFiche(const std::optional<Fiche>& f) {
    // No row and a row of blank columns must stay different, since the first leads to an insert
    // and the second to an update.
    if (!f) return std::nullopt;
    QStringList t;
    const auto& def = Fiche::definition();
    for (int i = 0; i < static_cast<int>(def.colonnes.size()); ++i)
        if (i != def.cle) t << f->enregistrement().valeur(i).texte;
    return t;
}

}  // namespace

struct LectureFiche {
    template <class Fiche>
    static std::optional<Fiche> litSur(const common::clsDataAccessPtr& donnees, std::int32_t numero) {
        Fiche f;
        f.DataObject(donnees);
        if (!f.SQLSelect(numero)) return std::nullopt;
        // The record is returned detached from the connection used to read it; enregistre attaches
        // its own before writing.
        f.DataObject(nullptr);
        return f;
    }

    template <class Fiche>
    static FicheLue<Fiche> lit(const QString& base, long long numPatient) {
        FicheLue<Fiche> l;
        // Set even when no row is found: it says that a read took place. enregistre refuses a
        // FicheLue without it, so a record never read cannot be saved over.
        l.lue_ = true;
        // Out of range means no row here, without opening the database, whereas a save throws for
        // the same number.
        if (numPatient <= 0 || numPatient > std::numeric_limits<std::int32_t>::max()) return l;
        l.fiche_ = litSur<Fiche>(ouvreFiches(base), static_cast<std::int32_t>(numPatient));
        return l;
    }

    // The row is read again inside the write transaction and compared with the window's read: the
    // insert or the update is chosen there, and a row another workstation changed or inserted
    // meanwhile is neither overwritten nor doubled. The patient's row is read first, in a unit that
    // holds Patient.mdb until the record is written: a patient deleted on another workstation is
    // refused, and none can be deleted meanwhile.
    template <class Fiche>
    static IssueFiche enregistre(const QString& base, const Fiche& fiche, common::NumeroPatient numPatient,
                                 const FicheLue<Fiche>& lue) {
        const std::int32_t numero = numeroFiche(numPatient.valeur());
        common::UnitePatient patient({}, numPatient);
        patient.exigePresent();
        auto donnees = ouvreFiches(base);
        donnees->BeginTransaction();
        try {
            const std::optional<Fiche> existante = litSur<Fiche>(donnees, numero);
            // Whole rows are compared, so a change made elsewhere to a column the user left alone
            // refuses the save too.
            if (!lue.lue_ || common::VerifieValeursLues(donnees->cnConnection()->database(), textesFiche(existante),
                                                        textesFiche(lue.fiche_)) != common::EtatLigneLue::LigneInchangee) {
                donnees->RollbackTransaction();
                return IssueFiche::FicheModifieeAilleurs;
            }
            Fiche f = fiche;
            f.DataObject(donnees);
            if (!existante)
                f.SQLInsert(numero);
            else
                f.SQLUpdate(numero);
            // The record is committed before the patient's unit, so the hold on the patient still
            // stands while the record becomes permanent.
            donnees->CommitTransaction();
            patient.commit();
            return existante ? IssueFiche::Modifiee : IssueFiche::Inseree;
        } catch (...) {
            // Rolled back, then the failure goes on to the caller.
            try {
                // A DbError from the rollback is dropped so that the rethrow below passes on the
                // first failure, the one that explains what went wrong.
                donnees->RollbackTransaction();
            } catch (const platform::db::DbError&) {}
            throw;
        }
    }
};

namespace {

// The name must match exactly, case included. An unknown one throws instead of returning an index,
// so callers use the result unchecked.
int indexColonneFiche(const common::enregistrement::Enregistrement& e, const char* colonne) {
    const auto& colonnes = e.definition().colonnes;
    for (size_t i = 0; i < colonnes.size(); ++i)
        if (std::strcmp(colonnes[i].nom, colonne) == 0) return static_cast<int>(i);
    throw std::out_of_range(colonne);
}

}  // namespace

QString ColonneFiche(const common::enregistrement::Enregistrement& e, const char* colonne) {
    return e.valeur(indexColonneFiche(e, colonne)).texte;
}

void PoseColonneFiche(common::enregistrement::Enregistrement& e, const char* colonne, const QString& valeur) {
    e.valeur(indexColonneFiche(e, colonne)).texte = valeur;
}

FicheLue<clsFicheClinique> LitFicheClinique(long long numPatient) {
    return LectureFiche::lit<clsFicheClinique>(common::Bases::ExamClinique(), numPatient);
}

IssueFiche EnregistreFicheClinique(const clsFicheClinique& fiche, common::NumeroPatient numPatient,
                                   const FicheLue<clsFicheClinique>& lue) {
    return LectureFiche::enregistre(common::Bases::ExamClinique(), fiche, numPatient, lue);
}

FicheLue<clsFichePatientAnnexe> LitFichePatientAnnexe(long long numPatient) {
    return LectureFiche::lit<clsFichePatientAnnexe>(common::Bases::FichePatientOrtho(), numPatient);
}

IssueFiche EnregistreFichePatientAnnexe(const clsFichePatientAnnexe& fiche, common::NumeroPatient numPatient,
                                        const FicheLue<clsFichePatientAnnexe>& lue) {
    return LectureFiche::enregistre(common::Bases::FichePatientOrtho(), fiche, numPatient, lue);
}

QString LitDureeTraitement(long long numPatient) {
    const auto l = LitFichePatientAnnexe(numPatient);
    return l.fiche() ? l.fiche()->DureeTraite() : QString();
}

// Nothing is returned when there is no row, while a diagnosis of blanks comes back as an empty
// text. LitDureeTraitement makes no such difference: it gives an empty text in both cases.
std::optional<QString> LitDiagnosticOrtho(long long numPatient) {
    const auto l = LitFichePatientAnnexe(numPatient);
    const auto& f = l.fiche();
    if (!f) return std::nullopt;
    return f->Diagnostic().trimmed();
}

}  // namespace ortho
