#include "ortho/FichesOrtho.h"

#include "common/Bases.h"
#include "common/enregistrements/clsDataAccess.h"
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

std::int32_t numeroFiche(long long numPatient) {
    if (numPatient <= 0 || numPatient > std::numeric_limits<std::int32_t>::max())
        throw platform::db::DbError(6, QStringLiteral("Le numéro de patient %1 ne convient pas à une fiche.").arg(numPatient),
                                    common::SourceProgramme);
    return static_cast<std::int32_t>(numPatient);
}

template <class Fiche>
std::optional<Fiche> litFiche(const QString& base, long long numPatient) {
    if (numPatient <= 0 || numPatient > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    Fiche f;
    f.DataObject(ouvreFiches(base));
    if (!f.SQLSelect(static_cast<std::int32_t>(numPatient))) return std::nullopt;
    f.DataObject(nullptr);
    return f;
}

// The insert or the update is chosen inside the write transaction, so that the row another
// workstation inserted meanwhile is updated, not doubled.
template <class Fiche>
bool enregistreFiche(const QString& base, const Fiche& fiche, long long numPatient) {
    const std::int32_t numero = numeroFiche(numPatient);
    auto donnees = ouvreFiches(base);
    donnees->BeginTransaction();
    try {
        Fiche existante;
        existante.DataObject(donnees);
        const bool nouvelle = !existante.SQLSelect(numero);
        Fiche f = fiche;
        f.DataObject(donnees);
        if (nouvelle)
            f.SQLInsert(numero);
        else
            f.SQLUpdate(numero);
        donnees->CommitTransaction();
        return nouvelle;
    } catch (...) {
        // Rolled back, then the failure goes on to the caller.
        try {
            donnees->RollbackTransaction();
        } catch (const platform::db::DbError&) {}
        throw;
    }
}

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

std::optional<clsFicheClinique> LitFicheClinique(long long numPatient) {
    return litFiche<clsFicheClinique>(common::Bases::ExamClinique(), numPatient);
}

bool EnregistreFicheClinique(const clsFicheClinique& fiche, long long numPatient) {
    return enregistreFiche(common::Bases::ExamClinique(), fiche, numPatient);
}

std::optional<clsFichePatientAnnexe> LitFichePatientAnnexe(long long numPatient) {
    return litFiche<clsFichePatientAnnexe>(common::Bases::FichePatientOrtho(), numPatient);
}

bool EnregistreFichePatientAnnexe(const clsFichePatientAnnexe& fiche, long long numPatient) {
    return enregistreFiche(common::Bases::FichePatientOrtho(), fiche, numPatient);
}

QString LitDureeTraitement(long long numPatient) {
    const auto f = LitFichePatientAnnexe(numPatient);
    return f ? f->DureeTraite() : QString();
}

std::optional<QString> LitDiagnosticOrtho(long long numPatient) {
    const auto f = LitFichePatientAnnexe(numPatient);
    if (!f) return std::nullopt;
    return f->Diagnostic().trimmed();
}

}  // namespace ortho
