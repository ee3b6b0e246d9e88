/*
 * Builds three Word documents with empty places in them: the front and the back of a
 * prior-agreement request for orthodontic treatment, and an orthodontic statistics sheet. Each
 * public method makes its own DocxBuilder, adds the paragraphs in reading order and ends with
 * save, so the documents share no state. Small helpers turn a caption and a bookmark name into a
 * group of runs, and ligneDe joins such groups into one paragraph. The places to fill carry a
 * bookmark and no value, so a caption can be reworded alone, while a bookmark name has to stay in
 * step with whatever looks it up.
 */
#include "schema/DeliveredOrtho.h"

#include "platform/word/DocxBuilder.h"

#include <initializer_list>
#include <utility>

namespace schema {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::DocxRun;
using platform::word::ParagraphAlign;

namespace {

DocxParagraphStyle titre() {
    DocxParagraphStyle t;
    t.fontSize = 14;
    t.bold = true;
    t.align = ParagraphAlign::Center;
    t.spaceAfter = 200;
    return t;
}

DocxParagraphStyle rubrique() {
    DocxParagraphStyle r;
    r.fontSize = 10;
    r.bold = true;
    r.spaceAfter = 60;
    return r;
}

// The style of the form lines. Its size, 9, equals the size given to the builder on both sides of
// the request; changing one alone would leave the two different.
DocxParagraphStyle ligne() {
    DocxParagraphStyle l;
    l.fontSize = 9;
    l.spaceAfter = 40;
    return l;
}

// A box: "[", its bookmark holding a blank, "] " and its caption.
std::vector<DocxRun> boite(const QString& signet, const QString& libelle) {
    // Three runs, so that the bookmark covers only the blank between the brackets: a mark put in
    // its place leaves "[" and "] " standing. The three spaces after the caption keep the next box
    // on the line apart.
    return {{QStringLiteral("["), QString(), false},
            {QStringLiteral(" "), signet, false},
            {QStringLiteral("] ") + libelle + QStringLiteral("   "), QString(), false}};
}

// One line of boxes and texts, in order.
void ligneDe(DocxBuilder& b, std::initializer_list<std::vector<DocxRun>> morceaux) {
    // The groups are flattened into one list because the builder takes a paragraph as a single
    // sequence of runs. No separator is added here; the gaps come from the trailing spaces that
    // boite and texte put in their last run.
    std::vector<DocxRun> runs;
    for (const auto& m : morceaux) runs.insert(runs.end(), m.begin(), m.end());
    b.paragraph(runs, ligne());
}

// A bold caption, an empty run that carries the bookmark, then a gap of three spaces. With an
// empty caption only the bookmark and the gap show, which lets one caption serve several bookmarks
// in a row, or lets a bookmark follow a box.
std::vector<DocxRun> texte(const QString& libelle, const QString& signet) {
    return {{libelle, QString(), true}, {QString(), signet, false}, {QStringLiteral("   "), QString(), false}};
}

}  // namespace

bool writeOrthoRequestFrontTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 9);
    b.paragraph(QStringLiteral("DEMANDE D'ENTENTE PRÉALABLE - TRAITEMENT D'ORTHOPÉDIE DENTO-FACIALE"), titre());
    b.paragraph(QStringLiteral("Identification du chirurgien-dentiste"), rubrique());
    ligneDe(b, {texte(QStringLiteral("Nom et prénom : "), QStringLiteral("NomChirurgien")),
                texte(QStringLiteral("N° d'identification : "), QStringLiteral("NumOrdre"))});
    // One caption for four bookmarks: the last three pieces have empty captions, so the whole
    // address runs on along a single line.
    ligneDe(b, {texte(QStringLiteral("Adresse : "), QStringLiteral("Adresse1")),
                texte(QString(), QStringLiteral("Adresse2")), texte(QString(), QStringLiteral("CodePostal")),
                texte(QString(), QStringLiteral("Ville"))});
    ligneDe(b, {texte(QStringLiteral("Salarié - nom : "), QStringLiteral("NomSalarie1")),
                texte(QStringLiteral("N° : "), QStringLiteral("NumSalarie1")),
                texte(QStringLiteral("Établissement - nom : "), QStringLiteral("NomSalarie2")),
                texte(QStringLiteral("N° : "), QStringLiteral("NumSalarie2"))});
    b.paragraph(QStringLiteral("Identification du patient"), rubrique());
    ligneDe(b, {texte(QStringLiteral("Nom et prénom : "), QStringLiteral("NomPatient")),
                texte(QStringLiteral("Date de naissance : "), QStringLiteral("DateNaissPatient"))});
    ligneDe(b, {texte(QStringLiteral("N° d'immatriculation de l'assuré : "), QStringLiteral("NumImmatAssure"))});
    b.paragraph(QStringLiteral("Proposition de traitement"), rubrique());
    // The inner braces make a group of one bold run without a bookmark, a plain heading for the
    // boxes after it. texte would not do here, since it always adds a bookmark run.
    ligneDe(b, {{{QStringLiteral("Références nationales opposables : "), {}, true}},
                boite(QStringLiteral("RefNatOppR"), QStringLiteral("R.")),
                boite(QStringLiteral("RefNatOppHR"), QStringLiteral("HR."))});
    ligneDe(b, {texte(QStringLiteral("Date de la proposition : "), QStringLiteral("DateProposition")),
                texte(QStringLiteral("Date de début effectif du traitement : "), QStringLiteral("DateDebEffTraite"))});
    ligneDe(b, {texte(QStringLiteral("Cotation des actes : "), QStringLiteral("CotationActe"))});
    // The two answers are separate boxes with separate bookmarks. Nothing in the document ties
    // them together, so marking one does not clear the other.
    ligneDe(b, {{{QStringLiteral("Un devis a-t-il été remis à l'assuré : "), {}, true}},
                boite(QStringLiteral("RemiseDevisOui"), QStringLiteral("oui")),
                boite(QStringLiteral("RemiseDevisNon"), QStringLiteral("non"))});
    b.paragraph(QStringLiteral("Renseignements médicaux"), rubrique());
    ligneDe(b, {boite(QStringLiteral("DebutTraite"), QStringLiteral("Début de traitement")),
                boite(QStringLiteral("Surveillance"), QStringLiteral("Surveillance"))});
    // The number belongs to the box before it: the box's caption ends in "n°" and the uncaptioned
    // bookmark follows. The order of the pieces is what pairs them.
    ligneDe(b, {boite(QStringLiteral("Suite"), QStringLiteral("Suite - semestre n°")),
                texte(QString(), QStringLiteral("NumSemestre")),
                boite(QStringLiteral("Contention"), QStringLiteral("Contention - année n°")),
                texte(QString(), QStringLiteral("NumAnnee"))});
    ligneDe(b, {boite(QStringLiteral("Autres"), QStringLiteral("Autres, lesquels :")),
                texte(QString(), QStringLiteral("Lesquels"))});
    b.paragraph(QStringLiteral("Diagnostic"), rubrique());
    // Two lists read with the same index: sens holds the captions shown, cles the endings of the
    // bookmark names. They differ only at the third place, where the caption "Rétro" has an accent
    // and the key "Retro" has none. A change of order or length must be made in both, and in the
    // loop bound of 4 below.
    const QStringList sens{QStringLiteral("Pro"), QStringLiteral("Endo"), QStringLiteral("Rétro"), QStringLiteral("Exo")};
    const QStringList cles{QStringLiteral("Pro"), QStringLiteral("Endo"), QStringLiteral("Retro"), QStringLiteral("Exo")};
    // What varies from one anomaly line to the next: its heading, the start of its bookmark names,
    // and the key and caption of its fifth box.
    struct Anomalie {
        const char *libelle, *prefixe, *derniere, *libelleDerniere;
    };
    // Each entry gives one line of five boxes. The first has the bookmarks AnomBasMaxiPro,
    // AnomBasMaxiEndo, AnomBasMaxiRetro, AnomBasMaxiExo and AnomBasMaxiHypo. The texts are plain
    // char strings read by fromUtf8, so the accents in "alvéolaire" come out right only if the
    // compiler stores these strings as UTF-8.
    for (const Anomalie& a : {Anomalie{"Anomalie basale maxillaire : ", "AnomBasMaxi", "Hypo", "Hypo"},
                              Anomalie{"Anomalie basale mandibulaire : ", "AnomBasMandi", "Hyper", "Hyper"},
                              Anomalie{"Anomalie alvéolaire maxillaire : ", "AnomAlveoMaxi", "Supra", "Supra"},
                              Anomalie{"Anomalie alvéolaire mandibulaire : ", "AnomAlveoMandi", "Infra", "Infra"}}) {
        std::vector<DocxRun> runs{{QString::fromUtf8(a.libelle), {}, true}};
        for (int i = 0; i < 4; ++i)
            for (DocxRun& r : boite(QString::fromUtf8(a.prefixe) + cles[i], sens[i])) runs.push_back(r);
        // The fifth box stands outside the loop because its key changes with the line: Hypo,
        // Hyper, Supra, then Infra.
        for (DocxRun& r : boite(QString::fromUtf8(a.prefixe) + QString::fromUtf8(a.derniere),
                                QString::fromUtf8(a.libelleDerniere)))
            runs.push_back(r);
        b.paragraph(runs, ligne());
    }
    // Two lines of three classes. For "Molaire" and "II" the box's bookmark is ClassMolaireCII and
    // the bare one after it CoteClassMolaireCII. The word keeps its capital in the bookmark names
    // and is lowered only in the heading, "Classe molaire : ".
    for (const char* genre : {"Molaire", "Canine"}) {
        const QString g = QString::fromUtf8(genre);
        std::vector<DocxRun> runs{{QStringLiteral("Classe ") + g.toLower() + QStringLiteral(" : "), {}, true}};
        for (const char* c : {"I", "II", "III"}) {
            const QString k = QString::fromUtf8(c);
            for (DocxRun& r : boite(QStringLiteral("Class") + g + QStringLiteral("C") + k, QStringLiteral("Cl. ") + k))
                runs.push_back(r);
            // An empty bookmark next to the box, followed by its own gap, as texte would do
            // without a caption.
            runs.push_back({QString(), QStringLiteral("CoteClass") + g + QStringLiteral("C") + k, false});
            runs.push_back({QStringLiteral("   "), QString(), false});
        }
        b.paragraph(runs, ligne());
    }
    ligneDe(b, {{{QStringLiteral("Dysharmonie : "), {}, true}},
                boite(QStringLiteral("DysharmoDentoMaxi"), QStringLiteral("dento-maxillaire")),
                boite(QStringLiteral("DysharmoDentoDentaire"), QStringLiteral("dento-dentaire"))});
    ligneDe(b, {texte(QStringLiteral("Agénésie(s) : "), QStringLiteral("Agnesies")),
                texte(QStringLiteral("Dent(s) incl. ou surnum. : "), QStringLiteral("DentIncl"))});
    ligneDe(b, {texte(QStringLiteral("Malposition(s) : "), QStringLiteral("Malposition"))});
    ligneDe(b, {{{QStringLiteral("Occlusion inversée : "), {}, true}},
                boite(QStringLiteral("OccluInversDroite"), QStringLiteral("droite")),
                boite(QStringLiteral("OccluInversGauche"), QStringLiteral("gauche")),
                boite(QStringLiteral("OccluInversAnterieure"), QStringLiteral("antérieure"))});
    ligneDe(b, {texte(QStringLiteral("Facteur(s) fonctionnel(s) : "), QStringLiteral("FactFonctionnel"))});
    ligneDe(b, {texte(QStringLiteral("Plan de traitement : "), QStringLiteral("PlanTraitement"))});
    ligneDe(b, {texte(QStringLiteral("Commentaires : "), QStringLiteral("Commentaire"))});
    // The signature caption has no bookmark; its leading spaces push it away from the date on the
    // same line.
    ligneDe(b, {texte(QStringLiteral("Date : "), QStringLiteral("Date")),
                {{QStringLiteral("          Signature du chirurgien-dentiste"), {}, true}}});
    return b.save(windowsPath, error);
}

// The back is a document of its own, and some names recur from the front with another use.
// NomPatient stands here under "Nom : " beside a separate PrenomPatient, while on the front it
// serves for "Nom et prénom : ". The insured person's number is NumImmat here and NumImmatAssure
// there, so the two sides cannot be filled from one list of names without care.
bool writeOrthoRequestBackTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 9);
    b.paragraph(QStringLiteral("DEMANDE D'ENTENTE PRÉALABLE - RENSEIGNEMENTS ADMINISTRATIFS"), titre());
    b.paragraph(QStringLiteral("Renseignements concernant l'assuré(e)"), rubrique());
    ligneDe(b, {texte(QStringLiteral("Numéro d'immatriculation : "), QStringLiteral("NumImmat")),
                texte(QStringLiteral("Date de naissance : "), QStringLiteral("DateNaissAssure"))});
    ligneDe(b, {texte(QStringLiteral("Nom - Prénom : "), QStringLiteral("NomAssure"))});
    ligneDe(b, {texte(QStringLiteral("Adresse : "), QStringLiteral("AdressAssure1")),
                texte(QString(), QStringLiteral("AdressAssure2")), texte(QString(), QStringLiteral("AdressAssure3"))});
    b.paragraph(QStringLiteral("Situation à la date de la proposition du traitement"), rubrique());
    ligneDe(b, {boite(QStringLiteral("ActSalarie"), QStringLiteral("Activité salariée ou arrêt de travail")),
                boite(QStringLiteral("ActNonSalarie"), QStringLiteral("Activité non salariée"))});
    ligneDe(b, {boite(QStringLiteral("SansEmploi"), QStringLiteral("Sans emploi - date de cessation d'activité :")),
                texte(QString(), QStringLiteral("DateCessation"))});
    ligneDe(b, {boite(QStringLiteral("Pensionne"), QStringLiteral("Pensionné(e)")),
                boite(QStringLiteral("AutreCas"), QStringLiteral("Autre cas, lequel :")),
                texte(QString(), QStringLiteral("Lequel"))});
    b.paragraph(QStringLiteral("Renseignements concernant le patient"), rubrique());
    ligneDe(b, {texte(QStringLiteral("Profession habituelle : "), QStringLiteral("ProfPat"))});
    // The yes and no endings are in capitals on this side, AccidentOUI and PensionNON, unlike
    // RemiseDevisOui on the front.
    ligneDe(b, {{{QStringLiteral("S'agit-il d'un accident ? "), {}, true}},
                boite(QStringLiteral("AccidentOUI"), QStringLiteral("oui, date :")),
                texte(QString(), QStringLiteral("DateAccident")),
                boite(QStringLiteral("AccidentNON"), QStringLiteral("non"))});
    ligneDe(b, {boite(QStringLiteral("PensionGuerre"),
                      QStringLiteral("Pensionné(e) de guerre, soins concernant l'affection pensionnée"))});
    b.paragraph(QStringLiteral("Si le patient n'est pas l'assuré(e)"), rubrique());
    ligneDe(b, {texte(QStringLiteral("Nom : "), QStringLiteral("NomPatient")),
                texte(QStringLiteral("Prénom : "), QStringLiteral("PrenomPatient")),
                texte(QStringLiteral("Date de naissance : "), QStringLiteral("DateNaissPatient"))});
    ligneDe(b, {{{QStringLiteral("Est-il titulaire d'une pension ? "), {}, true}},
                boite(QStringLiteral("PensionOUI"), QStringLiteral("oui")),
                boite(QStringLiteral("PensionNON"), QStringLiteral("non"))});
    ligneDe(b, {texte(QStringLiteral("Adresse, s'il ne réside pas chez l'assuré(e) : "), QStringLiteral("AdressPatient1")),
                texte(QString(), QStringLiteral("AdressPatient2")), texte(QString(), QStringLiteral("AdressPatient3"))});
    return b.save(windowsPath, error);
}

// Unlike the two sides of the request, this sheet has a base size of 10 and is made of a title,
// one centred line and a table, so it uses neither ligneDe nor the box helpers.
bool writeOrthoStatisticsTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.paragraph(QStringLiteral("STATISTIQUES - CABINET D'ORTHODONTIE"), titre());
    DocxParagraphStyle centre;
    centre.align = ParagraphAlign::Center;
    centre.bold = true;
    // The bookmark noprat follows "Au " directly, and the style makes the line bold and centred.
    b.paragraph({{QStringLiteral("Au "), {}, true}, {QString(), QStringLiteral("noprat")}}, centre);
    // Eight widths and eight headings in the same order: the wider first column, six equal ones
    // for 1 to 6, then the total. Adding a column means adding to both lists.
    b.table({1800, 1000, 1000, 1000, 1000, 1000, 1000, 1200},
            {QStringLiteral("État/Semestre"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Total")},
            5, QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

}  // namespace schema
