/*
 * Produces the orthodontic letters for the open patient by two paths, both ending in a letter
 * saved in the program folder's Word folder and then shown. The heading letters go through
 * editeCourrier: a table row gives the body, the addressee and the prefix, the cells are read from
 * the databases, passed through a saved heading document and written at the body's bookmarks. The
 * ready templates go through editeModeleOrtho, which writes a few named values at fixed bookmarks.
 * Both rely on the session's practitioner and the global program folder being set beforehand, and
 * report a DbError as a message instead of passing it on.
 */
#include "ortho/CourriersOrtho.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "ortho/FichesOrtho.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ortho {

using common::CelluleEnTete;
using common::CellulesEnTete;
using common::EchecEnTete;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;
using platform::ui::services;

namespace {

const QString TitreCourrier = QStringLiteral("Message");

// The addressee decides two things that must agree: the cells formesCourrier asks of the body, and
// what litCellulesCourrier puts in cells 11 to 15.
enum class Destinataire { Adulte, Enfant, Remerciement };

// One heading letter. The corps is also the key that trouveCourrier looks up, so it must be unique
// in the table, while several letters may share a genre.
struct Courrier {
    const char* corps;  // the body in the program folder's Documents folder, without ".doc"
    const char* genre;  // the prefix of the saved letter
    Destinataire destinataire;
    // When true, "Appel" joins the bookmarks of the body's cell form, and editeCourrier writes the
    // salutation there.
    bool appel;          // a salutation at "Appel"
    const char* rappel;  // said before the letter shows
};

const std::vector<Courrier>& courriers() {
    // Built once and kept until the program ends, so the pointers and references that
    // trouveCourrier and courrier hand out stay valid.
    static const std::vector<Courrier> c{
        {"ConsentementEnfant", "Consentement", Destinataire::Enfant, true, ""},
        {"ConsentementAdulte", "Consentement", Destinataire::Adulte, true, ""},
        {"RenouvEnfant", "Renouvellement", Destinataire::Enfant, true, ""},
        {"RenouvAdulte", "Renouvellement", Destinataire::Adulte, true, ""},
        {"RecontactEnfant", "Recontact", Destinataire::Enfant, true, ""},
        {"RecontactAdulte", "Recontact", Destinataire::Adulte, true, ""},
        {"HonoraireEnfant", "Honoraire", Destinataire::Enfant, true, "Pensez à renseigner le numéro de semestre."},
        {"HonoraireAdulte", "Honoraire", Destinataire::Adulte, true, "Pensez à renseigner le numéro de semestre."},
        {"Remerciement1", "Remerciement", Destinataire::Remerciement, false, ""},
        {"Remerciement2", "Remerciement", Destinataire::Remerciement, false, ""},
        {"ExcuseAbsence", "Excuse", Destinataire::Adulte, false, "Pensez à renseigner la date de l'absence"},
    };
    return c;
}

// Exact, case-sensitive search by body name; null when the table has no such letter.
const Courrier* trouveCourrier(const QString& corps) {
    for (const Courrier& c : courriers())
        if (corps == QString::fromUtf8(c.corps)) return &c;
    return nullptr;
}
// For names known to be in the table only: the result of the search is dereferenced without a
// test. FormesCourrierOrtho takes the route that accepts unknown names.
const Courrier& courrier(const char* corps) { return *trouveCourrier(QString::fromUtf8(corps)); }

// The shapes of a letter's body: the heading's cells it lays out for its addressee (the letterhead, the
// addressee, the patient named when the letter is to someone else, the practitioner, the town and the
// date) and its salutation; a body of the earlier kind, the whole heading at "Entete".
std::vector<QStringList> formesCourrier(const Courrier& c) {
    // The cell numbers, counted from 1, in the order their bookmarks are listed.
    QList<int> n;
    const auto de = [&](int a, int b) {
        for (int k = a; k <= b; ++k) n << k;
    };
    de(1, 10);
    switch (c.destinataire) {
        // Cells 11 to 15 stay empty for an adult, so they are not asked of the body. An adult
        // letter has 10 + 7 + 5 = 22 cells, plus "Appel" where the row wants it.
        case Destinataire::Adulte: de(16, 22); break;
        case Destinataire::Enfant:
            // Cell 15, the parent's title alone, is left out on purpose of the layout: it serves
            // only to choose the salutation.
            de(11, 14);
            de(16, 18);
            break;
        case Destinataire::Remerciement:
            // Cells 11 and 12 carry the diagnosis and the doctor here, which gives 10 + 2 + 3 + 5
            // = 20 cells.
            de(11, 12);
            de(16, 18);
            break;
    }
    de(23, 27);
    QStringList signets;
    for (int k : n) signets << QStringLiteral("Cellule%1").arg(k);
    if (c.appel) signets << QStringLiteral("Appel");
    // The order counts: editeCourrier uses the number returned by OuvreModele as an index into
    // this list, and SignetsCourrierOrtho takes the first entry as the cell form.
    return {signets, {QStringLiteral("Entete")}};
}

// The first row of a query as texts (Null as empty), nothing without a row.
std::optional<QStringList> premiereLigneOrtho(const QString& base, const QString& sql, const platform::db::Params& p) {
    // Values come back in the order of the select, which callers rely on when they index them. No
    // row and a row of Nulls stay distinct: the first gives nothing, the second a list of empty
    // texts.
    Database db(base);
    Recordset rs = db.openRecordset(sql, p);
    if (!rs.hasCurrentRow()) return std::nullopt;
    QStringList l;
    for (int i = 0; i < rs.fieldCount(); ++i) l << (rs.field(i).isNull() ? QString() : rs.field(i).toText());
    return l;
}

// The column list is joined into the SQL as it stands, so it must be a text written in the code,
// never data; the patient number is bound as a parameter.
std::optional<QStringList> litPatientOrtho(long long numero, const QString& champs) {
    return premiereLigneOrtho(common::Bases::Patient(),
                              QStringLiteral("select ") + champs + QStringLiteral(" from TabPat where clng(Cptid)=?"),
                              {Variant(numero)});
}

// The patient's first family link: the linked patient's number.
std::optional<long long> litLienFamilial(long long patient) {
    // The query has no order, so with several links the one used is whichever row the database
    // returns first.
    const auto l = premiereLigneOrtho(common::Bases::Lienfam(),
                                      QStringLiteral("select NumLien from TabLienFam where clng(NumPat)=?"),
                                      {Variant(patient)});
    if (!l) return std::nullopt;
    return Variant(l->at(0).trimmed()).tryLong();
}

// Cells 11 to 15 of a child letter: the linked patient, as stored; nothing when the link is broken.
std::optional<CellulesEnTete> litParentOrtho(long long patient) {
    // The link is broken in two ways, no usable link number or a number that matches no patient,
    // and both give nothing. The title is used twice: at the start of the name line (cell 11) and
    // alone in cell 15.
    const auto lien = litLienFamilial(patient);
    if (!lien) return std::nullopt;
    const auto p = litPatientOrtho(*lien, QStringLiteral("Titre, Prenom, Nom, Adresse1, Adresse2, CodePostal, Ville"));
    if (!p) return std::nullopt;
    const QStringList& v = *p;
    return CellulesEnTete{v[0] + QLatin1Char(' ') + v[1] + QLatin1Char(' ') + v[2], v[3], v[4],
                          v[5] + QLatin1Char(' ') + v[6], v[0]};
}

// The 27 cells of a letter, and whether the family link must be told.
CellulesEnTete litCellulesCourrier(Destinataire d, common::NumeroPatient numero, bool* lienManquant) {
    const common::Session& s = common::session();
    // Read without the addressee's cells: the five inserted below complete the 27.
    CellulesEnTete c = common::LitCellulesEnTete(s.codePraticien, numero, 10, EchecEnTete::Arrete);
    const long long patient = numero.valeur();  // the key the readings bind
    // Five empty texts, kept as they are for an adult or a broken link, so that the later cells
    // get the same numbers in every letter.
    CellulesEnTete adresse(5);
    if (d == Destinataire::Enfant) {
        // The flag is only ever raised here, so the caller must start it at false.
        if (auto parent = litParentOrtho(patient))
            adresse = *parent;
        else
            *lienManquant = true;
    } else if (d == Destinataire::Remerciement) {
        adresse[0] = LitDiagnosticOrtho(patient).value_or(QString());
        const auto medecin = litPatientOrtho(patient, QStringLiteral("Medecin"));
        adresse[1] = medecin ? medecin->at(0).trimmed() : QString();
    }
    // Index 10 is cell 11. The cells that stood from there on move up by five, the former cell 11
    // becoming cell 16, which matches the numbering of formesCourrier.
    c.insert(c.begin() + 10, adresse.begin(), adresse.end());
    return c;
}

// Called once the letter is saved, so a failure to show it does not lose the letter.
void montreCourrier(common::ApplicationWord& word) {
    try {
        word.Montre();
    } catch (const DbError&) {
        // Told by the word processor itself.
    }
}

// With a main window, the reference comes from it and local stays empty. Without one, local owns
// the object, so the caller must keep local alive as long as it uses the reference.
common::ApplicationWord& nouveauWord(std::unique_ptr<common::ApplicationWord>& local) {
    if (common::FenetrePrincipale) return common::FenetrePrincipale->NouvelleApplicationWord();
    local = std::make_unique<common::ApplicationWord>();
    return *local;
}

// Each stage reports its own failure and stops there; the letter is shown only after it has been
// filled and saved.
void editeCourrier(const Courrier& courrier) {
    // An error and the absence of an open patient both end as an empty value, so the single test
    // below covers them.
    const auto patient = [] {
        std::optional<common::NumeroPatient> p;
        try {
            p = common::PatientOuvertOuMessage();
        } catch (const DbError& e) {
            common::SignaleErreurDocument(e.description());
        }
        return p;
    }();
    if (!patient) return;
    std::unique_ptr<common::ApplicationWord> local;
    common::ApplicationWord& word = nouveauWord(local);
    // The body first: one that lost a cell or its salutation is refused before anything is written.
    QStringList signets;
    try {
        // Keeps the bookmarks of the form the opened body matched: index 0 for the separate cells,
        // index 1 for "Entete" alone. The writing step below depends on this choice.
        const auto formes = formesCourrier(courrier);
        signets = formes[std::size_t(word.OuvreModele(common::EtatChemins.CheminProgramme +
                                                          QStringLiteral("\\Documents\\") +
                                                          QString::fromUtf8(courrier.corps) + QStringLiteral(".doc"),
                                                      formes))];
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return;
    }
    bool lienManquant = false;
    CellulesEnTete cellules;
    try {
        // The hourglass lasts only for this block, so it is gone before a message box opens,
        // including the one in the catch.
        platform::ui::HourglassGuard sablier;
        cellules = litCellulesCourrier(courrier.destinataire, *patient, &lienManquant);
    } catch (const DbError& e) {
        // The body is already open but still unfilled, so it is closed without saving.
        word.FermeSansEnregistrer();
        common::SignaleErreurDocument(e.description());
        return;
    }
    // A warning only: the letter goes on with cells 11 to 15 empty, and the salutation falls back
    // on the patient's title.
    if (lienManquant)
        services().msgBox(QStringLiteral("Vérifier l'intégrité du document. Le lien familial du patient est mal défini."),
                          platform::ui::vbOKOnly, TitreCourrier);
    try {
        platform::ui::HourglassGuard sablier;
        // The heading model is filled and saved as ModèleOrtho1.doc before anything is placed,
        // because the cells are read back from that saved file below.
        common::RemplitModeleEntete(word,
                                    common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"),
                                    cellules, EchecEnTete::Arrete, false);
        common::EnregistreModeleEntete(
            word, common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleOrtho1.doc"), true);
        // The letter shows the filled heading: its cells where the body wants them ("Cellule<n>"), or,
        // in a body that has the bookmark "Entete", the whole heading there.
        word.PlaceEnTete();
        QString erreur;
        const auto lues = common::LitCellulesRemplies(
            common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleOrtho1.doc"), 27, &erreur);
        if (!lues) throw common::Erreurs::AppelProcedureIncorrect(erreur);
        // A body of the "Entete" form has no "Appel" in its chosen bookmarks, so it gets no
        // salutation even when the letter's row asks for one.
        if (common::EcritCellulesAuxSignets(word, *lues, signets) && signets.contains(QStringLiteral("Appel"))) {
            // To a parent, the parent's title (cell 15); to the patient, the patient's (16).
            word.SelectionneSignet(QStringLiteral("Appel"));
            // Indexes count from 0, so 14 is cell 15. A child letter whose parent has the title
            // "Mme" gets "Madame,"; an adult letter has cell 15 empty and takes cell 16, where
            // "M." gives "Monsieur,".
            word.Ecrit(FormuleAppel(lues->at(14).trimmed().isEmpty() ? lues->at(15) : lues->at(14)));
        }
        word.EnregistreSousDate(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                QString::fromUtf8(courrier.genre));
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return;
    }
    // Tests the first character, so an empty reminder shows no message.
    if (*courrier.rappel) services().msgBox(QString::fromUtf8(courrier.rappel), platform::ui::vbOKOnly, TitreCourrier);
    montreCourrier(word);
}

}  // namespace

// Spaces at the ends, capitals and full stops are ignored: " Mr. " becomes "mr" and gives
// "Monsieur,". The rest must equal a listed title in full, so an empty or compound title gets
// "Madame, Monsieur,".
QString FormuleAppel(const QString& titre) {
    const QString t = titre.trimmed().toLower().remove(QLatin1Char('.'));
    const struct {
        const char* formule;
        std::initializer_list<const char*> titres;
    } formules[] = {{"Monsieur,", {"m", "mr", "monsieur"}},
                    {"Madame,", {"mme", "madame"}},
                    {"Mademoiselle,", {"mlle", "melle", "mademoiselle"}},
                    {"Docteur,", {"dr", "docteur"}},
                    {"Maître,", {"me", "maître", "maitre"}}};
    for (const auto& f : formules)
        for (const char* x : f.titres)
            if (t == QString::fromUtf8(x)) return QString::fromUtf8(f.formule);
    return QStringLiteral("Madame, Monsieur,");
}

namespace {

// ---- Letters from ready templates ----

// One source of a template letter: its values at their bookmarks, in order; nothing: the bookmarks
// keep the template's text.
using Signets = std::vector<std::pair<QString, QString>>;

// Nothing when the session's code cannot be read or no practitioner has it; the letters then leave
// their practitioner bookmarks alone.
std::optional<QString> nomPraticienOrtho() {
    const auto prat = common::LitCodePraticien(common::session().codePraticien);
    if (!prat) return std::nullopt;
    const auto l =
        premiereLigneOrtho(common::Bases::Param(), QStringLiteral("select Nom from Praticien where clng(codeprat)=?"),
                           {Variant(prat->valeur())});
    if (!l) return std::nullopt;
    return l->at(0).trimmed();
}

// The bookmarks of each ready template, every one the letter may write through.
std::vector<const char*> signetsModele(const QString& modele) {
    // These names must cover those the Edite functions below pass to ajoute, since this list is
    // what OuvreModele receives when the template is opened. An unknown template gives an empty
    // list.
    if (modele == QStringLiteral("DevisOrtho.doc")) return {"NomPatient", "PrénomPatient"};
    if (modele == QStringLiteral("ObligationsAdulte.doc")) return {"NomPrat", "TitrePat", "NomPat"};
    if (modele == QStringLiteral("ObligationsEnfant.doc"))
        return {"NomPrat",     "NomPrat2",  "TitrePat",     "PrenomPat", "NomPat",
                "TitreParent", "NomParent", "TitreParent2", "NomParent2"};
    return {};
}

// The values are read before the word processor is opened, so a failed reading leaves no document
// to close. The reader runs inside the try, and its DbError becomes a message.
void editeModeleOrtho(const QString& modele, const QString& prefixe,
                      const std::function<Signets(long long patient)>& litSignets) {
    std::optional<common::NumeroPatient> patient;
    Signets signets;
    try {
        patient = common::PatientOuvertOuMessage();
        if (!patient) return;
        platform::ui::HourglassGuard sablier;
        signets = litSignets(patient->valeur());
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return;
    }
    std::unique_ptr<common::ApplicationWord> local;
    common::ApplicationWord& word = nouveauWord(local);
    try {
        platform::ui::HourglassGuard sablier;
        word.OuvreModele(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\") + modele,
                         SignetsModeleOrtho(modele));
        for (const auto& [signet, valeur] : signets) {
            word.SelectionneSignet(signet);
            word.Ecrit(valeur);
        }
        word.EnregistreSousDate(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word"), prefixe);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return;
    }
    montreCourrier(word);
}

// Names and values are paired by position, so the query must return at least as many columns as
// there are names, in the same order. Without a row nothing is added; a Null column still adds its
// bookmark, with an empty text.
void ajoute(Signets& s, std::initializer_list<const char*> noms, const std::optional<QStringList>& valeurs) {
    if (!valeurs) return;
    int i = 0;
    for (const char* nom : noms) s.emplace_back(QString::fromUtf8(nom), valeurs->at(i++).trimmed());
}

// Keeps the absence of a value, so that ajoute skips the bookmark instead of writing an empty
// text.
std::optional<QStringList> enListe(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    return QStringList{*v};
}

}  // namespace

// This function and the ones after it, down to EditeExcuseAbsence, pass names that must exist in
// the table of courriers(); renaming a body there means changing it here too.
void EditeConsentement(bool enfant) { editeCourrier(courrier(enfant ? "ConsentementEnfant" : "ConsentementAdulte")); }
void EditeRenouvellement(bool enfant) { editeCourrier(courrier(enfant ? "RenouvEnfant" : "RenouvAdulte")); }
void EditeRecontact(bool enfant) { editeCourrier(courrier(enfant ? "RecontactEnfant" : "RecontactAdulte")); }
void EditeHonoraires(bool enfant) { editeCourrier(courrier(enfant ? "HonoraireEnfant" : "HonoraireAdulte")); }
void EditeRemerciement(bool premier) { editeCourrier(courrier(premier ? "Remerciement1" : "Remerciement2")); }
void EditeExcuseAbsence() { editeCourrier(courrier("ExcuseAbsence")); }

// An unknown body gives an empty list, where courrier() would have no row to return.
std::vector<QStringList> FormesCourrierOrtho(const QString& corps) {
    const Courrier* c = trouveCourrier(corps);
    return c ? formesCourrier(*c) : std::vector<QStringList>{};
}

QStringList SignetsCourrierOrtho(const QString& corps) {
    const auto formes = FormesCourrierOrtho(corps);
    return formes.empty() ? QStringList() : formes.front();
}

QStringList SignetsModeleOrtho(const QString& modele) {
    QStringList l;
    for (const char* s : signetsModele(modele)) l << QString::fromUtf8(s);
    return l;
}

void EditeDevisOrtho() {
    editeModeleOrtho(QStringLiteral("DevisOrtho.doc"), QStringLiteral("DevisOrtho"), [](long long patient) {
        Signets s;
        // If the patient has no row, no bookmark is written and the letter is still saved with the
        // template's text.
        ajoute(s, {"NomPatient", "PrénomPatient"}, litPatientOrtho(patient, QStringLiteral("Nom, Prenom")));
        return s;
    });
}

void EditeObligationsAdulte() {
    editeModeleOrtho(QStringLiteral("ObligationsAdulte.doc"), QStringLiteral("Obligation"), [](long long patient) {
        Signets s;
        ajoute(s, {"NomPrat"}, enListe(nomPraticienOrtho()));
        ajoute(s, {"TitrePat", "NomPat"}, litPatientOrtho(patient, QStringLiteral("Titre, Nom")));
        return s;
    });
}

void EditeObligationsEnfant() {
    editeModeleOrtho(QStringLiteral("ObligationsEnfant.doc"), QStringLiteral("Obligation"), [](long long patient) {
        Signets s;
        // Read once and written at two bookmarks.
        const auto prat = nomPraticienOrtho();
        ajoute(s, {"NomPrat", "NomPrat2"}, prat ? std::optional<QStringList>(QStringList{*prat, *prat}) : std::nullopt);
        // The parent's query that follows selects Titre and Nom twice, because ajoute takes one
        // value for each of the four bookmarks.
        ajoute(s, {"TitrePat", "PrenomPat", "NomPat"}, litPatientOrtho(patient, QStringLiteral("Titre, Prenom, Nom")));
        // Without a link, or a link to no patient, the parent's bookmarks keep the template's text.
        if (const auto lien = litLienFamilial(patient))
            ajoute(s, {"TitreParent", "NomParent", "TitreParent2", "NomParent2"},
                   litPatientOrtho(*lien, QStringLiteral("Titre, Nom, Titre, Nom")));
        return s;
    });
}

}  // namespace ortho
