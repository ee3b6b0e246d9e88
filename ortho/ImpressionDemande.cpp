/*
 * Turns what a request window shows into text at the bookmarks of a word processor template, then
 * prints and files the result. LitPageDemande takes a snapshot of the window, and
 * CalculeSignetsRecto or CalculeSignetsVerso turns it into ordered bookmark and text pairs by
 * running a rule table through appliqueRegles. ImprimeDemande writes these pairs into the opened
 * template and hands the document to ImprimeEtClasse, which the statistics print shares. The lists
 * of expected bookmarks come from the same tables, so a rule added to a table is also required of
 * the template.
 */
#include "ortho/ImpressionDemande.h"

#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/MousePointer.h"
#include "platform/word/WordDocument.h"

#include <optional>

namespace ortho {

using common::EtatChemins;
using platform::db::DbError;

namespace {

// How a bookmark takes its value from the page.
enum class GenreSignet {
    Texte,   // the control's text
    Marque,  // the mark when the box is ticked (and, in a group, no box before it is)
    Detail,  // the control's text, when the box `avec` printed its mark
    Cote,    // the side word of the side box, when the class box `avec` is ticked
    Nom,     // the control's text, two blanks, the text of `avec`
};

// One bookmark fed from one control of the page. The two names often differ: the text of
// InfoAutres goes to the bookmark Lesquels. `groupe` counts for Marque rules alone.
struct RegleSignet {
    const char* signet;
    const char* controle;
    GenreSignet genre;
    int groupe = 0;  // exclusive group (0: none)
    // A control name, not a bookmark name: a box for Detail and Cote, a second text for Nom. Left
    // null by the other kinds.
    const char* avec = nullptr;
};

using G = GenreSignet;

// The order of rows matters, because appliqueRegles goes through them once. Within a group the
// first ticked row wins, and a Detail row must stand below the Marque row of the box it names, or
// its text would not print. With DebTraite and Suite both ticked, DebutTraite gets the mark, Suite
// gets none, and NumSemestre is left out as well.
const std::vector<RegleSignet>& reglesRecto() {
    static const std::vector<RegleSignet> r{
        {"RefNatOppR", "RefNatOppR", G::Marque, 1},
        {"RefNatOppHR", "RefNatOppHR", G::Marque, 1},
        {"DateProposition", "DatePropo", G::Texte},
        {"DateDebEffTraite", "DateDebTrait", G::Texte},
        {"CotationActe", "CotaAct", G::Texte},
        {"RemiseDevisOui", "DevisOUI", G::Marque, 2},
        {"RemiseDevisNon", "DevisNON", G::Marque, 2},
        {"NomPatient", "NomPatient", G::Nom, 0, "PrenomPatient"},
        {"DateNaissPatient", "DateNaissPatient", G::Texte},
        {"NumImmatAssure", "NumSSAssure", G::Texte},
        {"DebutTraite", "DebTraite", G::Marque, 3},
        {"Surveillance", "Surveillance", G::Marque, 3},
        {"Suite", "Suite", G::Marque, 3},
        {"NumSemestre", "NumSemestre", G::Detail, 0, "Suite"},
        {"Contention", "Contention", G::Marque, 3},
        {"NumAnnee", "NumAnnee", G::Detail, 0, "Contention"},
        {"Autres", "Autres", G::Marque, 3},
        {"Lesquels", "InfoAutres", G::Detail, 0, "Autres"},
        {"AnomBasMaxiPro", "AnomBasMaxPro", G::Marque},
        {"AnomBasMaxiEndo", "AnomBasMaxEndo", G::Marque},
        {"AnomBasMaxiRetro", "AnomBasMaxRetro", G::Marque},
        {"AnomBasMaxiExo", "AnomBasMaxExo", G::Marque},
        {"AnomBasMaxiHypo", "AnomBasMaxHypo", G::Marque},
        {"AnomBasMandiPro", "AnomBasMandPro", G::Marque},
        {"AnomBasMandiEndo", "AnomBasMandEndo", G::Marque},
        {"AnomBasMandiRetro", "AnomBasMandRetro", G::Marque},
        {"AnomBasMandiExo", "AnomBasMandExo", G::Marque},
        {"AnomBasMandiHyper", "AnomBasMandHyper", G::Marque},
        {"AnomAlveoMaxiPro", "AnomAlveoMaxPro", G::Marque},
        {"AnomAlveoMaxiEndo", "AnomAlveoMaxEndo", G::Marque},
        {"AnomAlveoMaxiRetro", "AnomAlveoMaxRetro", G::Marque},
        {"AnomAlveoMaxiExo", "AnomAlveoMaxExo", G::Marque},
        {"AnomAlveoMaxiSupra", "AnomAlveoMaxSupra", G::Marque},
        {"AnomAlveoMandiPro", "AnomAlveoMandPro", G::Marque},
        {"AnomAlveoMandiEndo", "AnomAlveoMandEndo", G::Marque},
        {"AnomAlveoMandiRetro", "AnomAlveoMandRetro", G::Marque},
        {"AnomAlveoMandiExo", "AnomAlveoMandExo", G::Marque},
        {"AnomAlveoMandiInfra", "AnomAlveoMandInfra", G::Marque},
        {"ClassMolaireCI", "ClassDentMolI", G::Marque},
        {"CoteClassMolaireCI", "CoteClassMolaireI", G::Cote, 0, "ClassDentMolI"},
        {"ClassMolaireCII", "ClassDentMolII", G::Marque},
        {"CoteClassMolaireCII", "CoteClassMolaireII", G::Cote, 0, "ClassDentMolII"},
        {"ClassMolaireCIII", "ClassDentMolIII", G::Marque},
        {"CoteClassMolaireCIII", "CoteClassMolaireIII", G::Cote, 0, "ClassDentMolIII"},
        {"ClassCanineCI", "ClassDentCanI", G::Marque},
        {"CoteClassCanineCI", "CoteClassCanineI", G::Cote, 0, "ClassDentCanI"},
        {"ClassCanineCII", "ClassDentCanII", G::Marque},
        {"CoteClassCanineCII", "CoteClassCanineII", G::Cote, 0, "ClassDentCanII"},
        {"ClassCanineCIII", "ClassDentCanIII", G::Marque},
        {"CoteClassCanineCIII", "CoteClassCanineIII", G::Cote, 0, "ClassDentCanIII"},
        {"DysharmoDentoMaxi", "DysDentMax", G::Marque},
        {"DysharmoDentoDentaire", "DysDentDent", G::Marque},
        {"Agnesies", "Agnesie", G::Texte},
        {"DentIncl", "DentIncl", G::Texte},
        {"Malposition", "Malposition", G::Texte},
        {"OccluInversDroite", "OcclDroite", G::Marque},
        {"OccluInversGauche", "OcclGauche", G::Marque},
        {"OccluInversAnterieure", "OcclAnt", G::Marque},
        {"FactFonctionnel", "FactFonc", G::Texte},
        {"PlanTraitement", "PlanTrait", G::Texte},
        {"Commentaire", "Commentaire", G::Texte},
        {"Date", "DateDoc", G::Texte},
    };
    return r;
}

// Group numbers are local to a table, since appliqueRegles starts each run with empty sets: groups
// 1 to 3 here have nothing to do with those of the front page. A Detail row may sit between two
// rows of a group, as DateCessation does, as long as it follows its own box.
const std::vector<RegleSignet>& reglesVerso() {
    static const std::vector<RegleSignet> r{
        {"NumImmat", "NumSSAssure", G::Texte},
        {"DateNaissAssure", "DateNaissAssure", G::Texte},
        {"NomAssure", "NomPrenomAssure", G::Texte},
        {"AdressAssure1", "AdresseAssure1", G::Texte},
        {"AdressAssure2", "AdresseAssure2", G::Texte},
        {"AdressAssure3", "AdresseAssure3", G::Texte},
        {"ActSalarie", "ActiviteSalarie", G::Marque, 1},
        {"ActNonSalarie", "ActiviteNonSalarie", G::Marque, 1},
        {"SansEmploi", "SansEmploi", G::Marque, 1},
        {"DateCessation", "DateCessActivite", G::Detail, 0, "SansEmploi"},
        {"Pensionne", "Pensionne", G::Marque, 1},
        {"AutreCas", "AutreCas", G::Marque, 1},
        {"Lequel", "InfoAutreCas", G::Detail, 0, "AutreCas"},
        {"ProfPat", "ProfPat", G::Texte},
        {"AccidentOUI", "AccidentOUI", G::Marque, 2},
        {"DateAccident", "DateAccident", G::Detail, 0, "AccidentOUI"},
        {"AccidentNON", "AccidentNON", G::Marque, 2},
        {"PensionGuerre", "PensionneGuerre", G::Marque},
        {"NomPatient", "NomPat", G::Texte},
        {"PrenomPatient", "PrenomPat", G::Texte},
        {"DateNaissPatient", "DateNaissPat", G::Texte},
        {"PensionOUI", "PensionOUI", G::Marque, 3},
        {"PensionNON", "PensionNON", G::Marque, 3},
        {"AdressPatient1", "AdressePatient1", G::Texte},
        {"AdressPatient2", "AdressePatient2", G::Texte},
        {"AdressPatient3", "AdressePatient3", G::Texte},
    };
    return r;
}

// "gauche" for "G", "droite" for "D" (upper case, blanks kept); nothing for any other side.
std::optional<QString> motCote(const QString& cote) {
    // "g" and "G" both give "gauche", while " G" matches neither letter and gives nothing.
    const QString c = cote.toUpper();
    if (c == QLatin1String("G")) return QStringLiteral("gauche");
    if (c == QLatin1String("D")) return QStringLiteral("droite");
    return std::nullopt;
}

// Goes through the rules once and adds a pair for each rule that yields a value. No value and an
// empty value are different results: without a value there is no pair and the bookmark is not
// touched, while an empty text still makes a pair and is written.
SignetsDemande appliqueRegles(const std::vector<RegleSignet>& regles, const PageDemande& page, const QString& marque) {
    SignetsDemande s;
    QSet<int> groupesMarques;
    QSet<QString> marquees;
    for (const RegleSignet& r : regles) {
        const QString controle = QString::fromUtf8(r.controle);
        const QString avec = r.avec ? QString::fromUtf8(r.avec) : QString();
        std::optional<QString> valeur;
        switch (r.genre) {
        case G::Texte:
            // A control absent from the page reads as an empty text, and the pair is still added.
            // A misspelt control name in a table therefore shows up as a blank on paper, not as an
            // error.
            valeur = page.textes.value(controle);
            break;
        case G::Nom:
            valeur = page.textes.value(controle) + QStringLiteral("  ") + page.textes.value(avec);
            // The two blanks are added even when one of the two texts is empty.
            break;
        case G::Marque:
            // This break leaves the switch with `valeur` unset, so an unticked box adds no pair
            // and does not use up its group.
            if (!page.cochees.contains(controle)) break;
            // Group 0 is tested first because ungrouped boxes also put 0 into the set on the next
            // line. Without that test, the first ungrouped mark would block all the later ones.
            if (r.groupe != 0 && groupesMarques.contains(r.groupe)) break;
            groupesMarques.insert(r.groupe);
            // Holds the boxes that really printed, a subset of the ticked ones. The Detail rules
            // further down the table depend on it.
            marquees.insert(controle);
            valeur = marque;
            break;
        case G::Detail:
            // Looks at printed boxes, not ticked ones: a box that lost to an earlier one of its
            // group must not leave its detail text beside an empty mark.
            if (marquees.contains(avec)) valeur = page.textes.value(controle);
            break;
        case G::Cote:
            // Ticked is enough here, since the class boxes named by Cote rules belong to no group
            // and print whenever they are ticked. A side other than G or D leaves the bookmark
            // alone.
            if (page.cochees.contains(avec)) valeur = motCote(page.textes.value(controle));
            break;
        }
        if (valeur) s.emplace_back(QString::fromUtf8(r.signet), *valeur);
    }
    return s;
}

}  // namespace

// Collects the values by control name, the key the rule tables use, so renaming a control of the
// window means changing its rule too. Controls of other kinds are passed over.
PageDemande LitPageDemande(const platform::ui::Form& f) {
    PageDemande p;
    for (const platform::ui::Control* c : f.controls()) {
        if (const auto* b = qobject_cast<const platform::ui::CheckBox*>(c)) {
            // Any value other than 1 counts as not ticked.
            if (b->value() == 1) p.cochees.insert(b->name());
        } else if (qobject_cast<const platform::ui::TextBox*>(c) || qobject_cast<const platform::ui::MaskEdit*>(c)) {
            p.textes.insert(c->name(), c->captionText());
        }
    }
    return p;
}

// Puts the practitioner and practice pairs first, from the heading data, then the pairs of the
// page's rules. Each bookmark name written directly here must also be in SignetsDemandeRecto,
// which tells what the template has to hold.
SignetsDemande CalculeSignetsRecto(const EnteteDemande& e, const PageDemande& page) {
    SignetsDemande s;
    s.emplace_back(QStringLiteral("NomChirurgien"), e.PrenomPraticien + QStringLiteral("  ") + e.NomPraticien);
    // For a practitioner who is not salaried these four bookmarks get no pair at all, so the
    // template's own text stays there.
    if (e.PraticienSalarie) {
        s.emplace_back(QStringLiteral("NomSalarie1"), e.NomPraticien);
        s.emplace_back(QStringLiteral("NomSalarie2"), e.NomPraticien);
        s.emplace_back(QStringLiteral("NumSalarie1"), e.NumOrdrePraticien);
        s.emplace_back(QStringLiteral("NumSalarie2"), e.NumOrdrePraticien);
    }
    s.emplace_back(QStringLiteral("Adresse1"), e.Adresse1Cabinet);
    s.emplace_back(QStringLiteral("Adresse2"), e.Adresse2Cabinet);
    s.emplace_back(QStringLiteral("CodePostal"), e.CodePostalCabinet);
    s.emplace_back(QStringLiteral("Ville"), e.VilleCabinet);
    s.emplace_back(QStringLiteral("NumOrdre"), e.NumOrdrePraticien);
    // The returned list is a temporary that lives until the loop ends, so its pairs can be moved
    // out instead of copied.
    for (auto& v : appliqueRegles(reglesRecto(), page, QStringLiteral("x"))) s.push_back(std::move(v));
    return s;
}

SignetsDemande CalculeSignetsVerso(const PageDemande& page) {
    return appliqueRegles(reglesVerso(), page, QStringLiteral("X"));
}

namespace {

// Every bookmark a set of rules may write through, in order.
QStringList signetsRegles(QStringList l, const std::vector<RegleSignet>& regles) {
    // `l` is a copy that starts with the names written outside the tables. A name already in it is
    // not added twice.
    for (const RegleSignet& r : regles)
        if (!l.contains(QString::fromUtf8(r.signet))) l << QString::fromUtf8(r.signet);
    return l;
}

}  // namespace

// The ten names given here are those CalculeSignetsRecto writes without a rule. The four for a
// salaried practitioner are listed whoever the practitioner is, so the template is held to the
// same list in both cases.
QStringList SignetsDemandeRecto() {
    return signetsRegles({QStringLiteral("NomChirurgien"), QStringLiteral("NomSalarie1"), QStringLiteral("NomSalarie2"),
                          QStringLiteral("NumSalarie1"), QStringLiteral("NumSalarie2"), QStringLiteral("Adresse1"),
                          QStringLiteral("Adresse2"), QStringLiteral("CodePostal"), QStringLiteral("Ville"),
                          QStringLiteral("NumOrdre")},
                         reglesRecto());
}

// Starts from an empty list, since the back page has no bookmark outside its table.
QStringList SignetsDemandeVerso() { return signetsRegles({}, reglesVerso()); }

QStringList SignetsStatOrtho() { return {QStringLiteral("Début"), QStringLiteral("noprat")}; }

// Opening and filling share one try block: the first DbError ends the filling, is told to the
// user, and nothing is printed or filed. `sablier` is declared before `word` and so is destroyed
// after it.
bool ImprimeDemande(const QString& modele, const QStringList& signetsModele, const SignetsDemande& signets) {
    platform::ui::HourglassGuard sablier;
    common::ApplicationWord word;
    try {
        word.OuvreModele(modele, signetsModele);
        // Each text goes to the bookmark selected just before it, so the two calls must stay
        // paired and in this order.
        for (const auto& [signet, valeur] : signets) {
            word.SelectionneSignet(signet);
            word.Ecrit(valeur);
        }
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return false;
    }
    // Kept outside the try block because ImprimeEtClasse reports its own failures; the user gets
    // one message for each failure.
    return ImprimeEtClasse(word, QStringLiteral("FeuilleOrtho"));
}

// Prints first and files afterwards, so a document whose print failed is not filed. The reverse
// can happen: when filing fails, the result is false although the sheet has been sent to print. A
// caller must not read false as "nothing was printed".
bool ImprimeEtClasse(common::ApplicationWord& word, const QString& prefixe) {
    // A print the document layer could not make is told there, once.
    if (!word.DocumentActif().printOut(1)) return false;
    try {
        word.EnregistreSousDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"), prefixe);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return false;
    }
    return true;
}

bool ImprimeDemandeRecto(const EnteteDemande& entete, const PageDemande& page) {
    return ImprimeDemande(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\FeuilleOrtho.doc"),
                          SignetsDemandeRecto(), CalculeSignetsRecto(entete, page));
}

bool ImprimeDemandeVerso(const PageDemande& page) {
    return ImprimeDemande(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\FeuilleOrthoVerso.doc"),
                          SignetsDemandeVerso(), CalculeSignetsVerso(page));
}

// Follows the same path as ImprimeDemande, but writes a run of cells instead of bookmark pairs.
// `cellules` is a flat list read row after row: 40 cells for five rows make eight to a row, so
// cell 8, counted from 0, opens the second row.
bool ImprimeStatOrtho(const QStringList& cellules, const QString& date) {
    platform::ui::HourglassGuard sablier;
    common::ApplicationWord word;
    try {
        // This template is looked up under CheminFichiers, whereas the two request pages take
        // theirs from the Fichiers folder under CheminProgramme.
        word.OuvreModele(EtatChemins.CheminFichiers + QStringLiteral("\\StatOrtho.doc"), SignetsStatOrtho());
        word.SelectionneSignet(QStringLiteral("Début"));
        // No move after the last cell: the table keeps its five rows.
        word.EcritLignes(std::vector<QStringList>{cellules});
        word.SelectionneSignet(QStringLiteral("noprat"));
        word.Ecrit(date);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return false;
    }
    return ImprimeEtClasse(word, QStringLiteral("ListingABS"));
}

}  // namespace ortho
