/*
 * Keeps a stack of open word-processor documents and forwards each operation to the one on top,
 * turning a failed call into a DbError that carries the reason. Selecting a bookmark records its
 * name, and the next write consults that record to choose between replacing the selection and
 * adding to it; operations that move the selection elsewhere clear the record. A document joins
 * the stack only after it has opened and, for a type document, shown that it holds its bookmarks,
 * so a refused one goes with its local pointer.
 */
#include "common/documents/ApplicationWord.h"

#include "common/donnees/Erreurs.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"
#include "platform/word/WordDocument.h"

namespace common {

const QString ApplicationWord::SeparateurTextes = QStringLiteral("\r");

struct ApplicationWord::Document {
    platform::word::WordDocument document;
    QSet<QString> signetsEcrits;  // names in lower case: bookmarks are found whatever their case
    QString signetSelectionne;    // empty when the selection is no bookmark
    QStringList signetsModele;    // a type document's: the bookmarks the command writes through
};

namespace {

[[noreturn]] void EchecWord(const QString& texte) { throw Erreurs::AppelProcedureIncorrect(texte); }

}  // namespace

ApplicationWord::ApplicationWord() = default;
ApplicationWord::~ApplicationWord() = default;

// Constness covers the vector of pointers, not the documents behind them, so const methods can
// still hand out a document that may be changed. back() is undefined on an empty vector, hence the
// test first.
ApplicationWord::Document& ApplicationWord::actif() const {
    if (documents_.empty()) EchecWord(QStringLiteral("Aucun document n'est ouvert dans le traitement de texte."));
    return *documents_.back();
}

platform::word::WordDocument& ApplicationWord::DocumentActif() const { return actif().document; }

void ApplicationWord::Ouvre(const QString& chemin) {
    auto d = std::make_unique<Document>();
    if (!d->document.open(chemin)) EchecWord(d->document.error());
    documents_.push_back(std::move(d));
}

int ApplicationWord::OuvreModele(const QString& chemin, const std::vector<QStringList>& formes) {
    auto d = std::make_unique<Document>();
    if (!d->document.open(chemin)) EchecWord(d->document.error());
    QString refus;
    const auto forme = FormeModele(d->document, formes, &refus);
    if (!forme) EchecWord(refus);
    // The index found is a position in `formes`: it picks the names that PlaceEnTete will later
    // keep out of the header, and it is also the result. With two shapes, a document that has only
    // the second one whole gives 1.
    d->signetsModele = formes[std::size_t(*forme)];
    documents_.push_back(std::move(d));
    return *forme;
}

bool ApplicationWord::SignetExiste(const QString& nom) const { return actif().document.bookmarkExists(nom); }

void ApplicationWord::SelectionneSignet(const QString& nom) {
    Document& d = actif();
    // Cleared before the attempt, so that after a failed selection Ecrit does not take the
    // previous bookmark for the current one.
    d.signetSelectionne.clear();
    if (!d.document.selectBookmark(nom)) EchecWord(d.document.error());
    d.signetSelectionne = nom.toLower();
}

void ApplicationWord::Ecrit(const QString& texte) {
    Document& d = actif();
    // Typing replaces the selection, so an earlier text is read back and typed again with the new
    // one: "A" then "B" through one bookmark ends as "A\rB".
    const bool ajout = !d.signetSelectionne.isEmpty() && d.signetsEcrits.contains(d.signetSelectionne);
    const QString ecrit = ajout ? d.document.selectionText() + SeparateurTextes + texte : texte;
    if (!d.document.typeText(ecrit)) EchecWord(d.document.error());
    // Marked only once the typing has succeeded; a failed first write does not turn the next one
    // into an addition.
    if (!d.signetSelectionne.isEmpty()) d.signetsEcrits.insert(d.signetSelectionne);
}

void ApplicationWord::PasseCelluleSuivante() {
    Document& d = actif();
    if (!d.document.moveRightCell()) EchecWord(d.document.error());
    // The selection has left the bookmark: with its name kept, Ecrit would add to the new cell's
    // content instead of replacing it.
    d.signetSelectionne.clear();
}

void ApplicationWord::EcritLignes(const std::vector<QStringList>& lignes) {
    Document& d = actif();
    if (!EcritLignesTableau(d.document, lignes)) EchecWord(d.document.error());
    d.signetSelectionne.clear();
}

void ApplicationWord::EcritLignes(const std::vector<std::vector<std::optional<QString>>>& lignes) {
    Document& d = actif();
    if (!EcritLignesTableau(d.document, lignes)) EchecWord(d.document.error());
    d.signetSelectionne.clear();
}

void ApplicationWord::EnregistreSous(const QString& chemin) {
    Document& d = actif();
    if (!d.document.saveAs(chemin)) EchecWord(d.document.error());
}

QString ApplicationWord::EnregistreSousDate(const QString& dossier, const QString& prefixe) {
    QString erreur;
    // An empty path is the sign of failure here, and `erreur` then holds the reason.
    const QString chemin = EnregistreDocumentDate(actif().document, dossier, prefixe, &erreur);
    if (chemin.isEmpty()) EchecWord(erreur);
    return chemin;
}

void ApplicationWord::FermeSansEnregistrer() {
    // Called for its check alone: pop_back on an empty vector is undefined.
    actif();
    documents_.pop_back();
}

bool ApplicationWord::PlaceEnTete(const QStringList& signetsEcrits) {
    Document& d = actif();
    QString refus;
    // Checked before the early return below, so a missing bookmark raises the error even when
    // there is no header to place.
    if (!FormeModele(d.document, {signetsEcrits}, &refus)) EchecWord(refus);
    if (enTete_.isEmpty() || !d.document.bookmarkExists(QStringLiteral("Entete"))) return false;
    if (!d.document.insertDocumentAt(QStringLiteral("Entete"), enTete_, d.signetsModele + signetsEcrits))
        EchecWord(d.document.error());
    d.signetSelectionne.clear();
    return true;
}

void ApplicationWord::Imprime() {
    Document& d = actif();
    if (!d.document.printOut()) EchecWord(d.document.error());
}

void ApplicationWord::Montre() {
    Document& d = actif();
    if (!d.document.show()) EchecWord(d.document.error());
}

bool ApplicationWord::ImprimeOuMontre(bool montre) {
    // Only a DbError becomes false, which includes the one raised when no document is open;
    // another exception passes through.
    try {
        if (montre)
            Montre();
        else
            Imprime();
    } catch (const platform::db::DbError&) {
        return false;
    }
    return true;
}

void ApplicationWord::Quitte() { documents_.clear(); }

}  // namespace common
