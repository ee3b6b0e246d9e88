#include "schema/StarterCatalogue.h"

namespace schema {

using platform::Variant;

const std::vector<StarterAct>& starterActs() {
    // Coefficients as the nomenclature gives them and as the act window's rules by tooth and age propose
    // them for an adult's teeth the code is used on (the window tells when it proposes another); the
    // practice checks them in the catalogue window (Fichiers > Actes) and sets its own fees there.
    static const std::vector<StarterAct> acts{
        // 0 Radios
        {"RETRO", "Radio rétro-alvéolaire", "Radiographie rétro-alvéolaire", "Z", "4", 0, "", "Radios"},
        {"PANO", "Radio panoramique", "Radiographie panoramique dentaire", "Z", "12", 0, "", nullptr},
        // 1 Extractions
        // One code: the act window halves it for the second extraction of the day on the same code, and
        // proposes the deciduous tooth's value itself.
        {"EXT", "Extraction", "Extraction d'une dent permanente", "DC", "16", 1, "", "Extractions"},
        // 2 Pulpectomies: the value the act window proposes for an adult's tooth of each group (incisors
        // and canines one canal, premolars two, molars three); a child's is higher, and the window says so.
        {"PULP1", "Dévitalisation 1 canal", "Traitement de canal d'une dent à un canal", "SC", "10", 2, "",
         "Obturation 1 canal"},
        {"PULP2", "Dévitalisation 2 canaux", "Traitement de canal d'une dent à deux canaux", "SC", "15", 2, "",
         "Obturation 2 canaux"},
        {"PULP3", "Dévitalisation 3 canaux", "Traitement de canal d'une dent à trois canaux", "SC", "25", 2, "",
         "Obturation 3 canaux"},
        // 3 to 5 Cavities, by their faces
        {"OBT1", "Obturation 1 face", "Obturation d'une cavité une face", "SC", "7", 3, "", "Cavité 1 Face"},
        {"OBT2", "Obturation 2 faces", "Obturation d'une cavité deux faces", "SC", "12", 4, "", "Cavité 2 Faces"},
        {"OBT3", "Obturation 3 faces", "Obturation d'une cavité trois faces", "SC", "17", 5, "", "Cavité 3 Faces"},
        // 6 Posts
        {"IC", "Inlay-core", "Inlay-core (reconstitution corono-radiculaire)", "SPR", "57", 6, "", "Tenons"},
        // 7 Post-crowns
        {"RICH", "Couronne à tenon", "Couronne à tenon (Richmond)", "SPR", "70", 7, "", "Richmonds"},
        // 8 Crowns
        {"CCM", "Couronne céramo-métallique", "Couronne céramo-métallique", "SPR", "50", 8, "", "Couronnes"},
        {"CM", "Couronne métallique", "Couronne métallique", "SPR", "50", 8, "", "Couronnes"},
        {"CCC", "Couronne céramique", "Couronne céramo-céramique", "SPR", "50", 8, "", "Couronnes"},
        {"CPROV", "Couronne provisoire", "Couronne provisoire", "SPR", "10", 8, "", "Couronnes"},
        // 9 Bridges (a range of teeth)
        {"BR3", "Bridge 3 éléments", "Bridge de trois éléments", "SPR", "150", 9, "", "Bridges"},
        {"PIL", "Pilier de bridge", "Pilier de bridge", "SPR", "50", 9, "", "Pilier de Bridges"},
        {"INTER", "Intermédiaire de bridge", "Élément intermédiaire de bridge", "SPR", "50", 9, "",
         "Inter de Bridges"},
        // 10 to 13 Dentures and repairs: nothing of the chart's drawings shows them on a tooth
        {"PAP", "Prothèse partielle résine", "Prothèse amovible partielle à plaque résine", "SPR", "30", 10, "",
         "Partiels"},
        {"PTH", "Prothèse complète haut", "Prothèse amovible complète maxillaire", "SPR", "140", 11, "", nullptr},
        {"PTB", "Prothèse complète bas", "Prothèse amovible complète mandibulaire", "SPR", "140", 12, "", nullptr},
        {"REP", "Réparation prothèse", "Réparation de prothèse amovible", "SPR", "10", 13, "", nullptr},
        // 15 Other care. An inlay-onlay is no filling for the act window (a child's filling value would
        // replace its own), but the chart draws it on the crown as a filling is: one code by number of
        // faces, each with the cavity drawing of its faces (the three-face one taking an onlay's four or
        // five faces as the whole crown). "Inlays" is the post of an inlay-core, in the root.
        {"CONS", "Consultation", "Consultation", "C", "1", 15, "", nullptr},
        {"DETAR", "Détartrage", "Détartrage et polissage des dents", "SC", "12", 15, "", nullptr},
        {"INL1", "Inlay-onlay 1 face", "Inlay-onlay une face", "SC", "16", 15, "", "Cavité 1 Face"},
        {"INL2", "Inlay-onlay 2 faces", "Inlay-onlay deux faces", "SC", "31", 15, "", "Cavité 2 Faces"},
        {"INL3", "Inlay-onlay 3 faces", "Inlay-onlay trois faces ou plus", "SC", "43", 15, "", "Cavité 3 Faces"},
        // 16 Outside the nomenclature, and the tooth states of a first examination
        {"IMPL", "Implant", "Pose d'un implant", "", "", 16, "Ti", "Implants"},
        {"AGEN", "Agénésie", "Agénésie", "", "", 16, "", "Agénésies"},
        {"INCL", "Dent incluse", "Dent incluse", "", "", 16, "", "Incluses"},
        // 17 Orthodontics (a semester of treatment)
        {"ORTHO", "Orthodontie semestre", "Traitement d'orthodontie (semestre)", "TO", "90", 17, "", nullptr},
    };
    return acts;
}

const QStringList& nationalKeyLetters() {
    static const QStringList letters{QStringLiteral("SC"),  QStringLiteral("Z"),    QStringLiteral("DC"),
                                     QStringLiteral("C"),   QStringLiteral("SPR"),  QStringLiteral("K"),
                                     QStringLiteral("V"),   QStringLiteral("KC"),   QStringLiteral("CS"),
                                     QStringLiteral("D"),   QStringLiteral("VS"),   QStringLiteral("DIM"),
                                     QStringLiteral("INKM"), QStringLiteral("TO")};
    return letters;
}

namespace {

bool named(const DatabaseDef& def, const char* fileName) {
    return def.fileName.compare(QString::fromUtf8(fileName), Qt::CaseInsensitive) == 0;
}

TableDef* tableOf(DatabaseDef& def, const char* name) {
    for (TableDef& t : def.tables)
        if (t.name.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace

DatabaseDef withStarterRows(DatabaseDef def) {
    if (named(def, "Fisoin.mdb")) {
        TableDef* t = tableOf(def, "fisoinparprat");
        t->rowColumns = {QStringLiteral("numeroPraticien"), QStringLiteral("code"),     QStringLiteral("Libelle"),
                         QStringLiteral("complet2"),        QStringLiteral("codess"),   QStringLiteral("quantite"),
                         QStringLiteral("Montant"),         QStringLiteral("famindex"), QStringLiteral("Matiere")};
        for (const StarterAct& a : starterActs())
            t->rows.push_back({Variant(1LL), Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.label)),
                               Variant(QString::fromUtf8(a.fullLabel)), Variant(QString::fromUtf8(a.keyLetter)),
                               Variant(QString::fromUtf8(a.coefficient)), Variant(QStringLiteral("0")),
                               Variant(static_cast<long long>(a.family)), Variant(QString::fromUtf8(a.material))});
    } else if (named(def, "paramplanbouche.mdb")) {
        const struct {
            const char* table;
            long long colour;
        } views[] = {{"Actes", kStarterColourActs},
                     {"ActeInitialisation", kStarterColourInitialState},
                     {"ActeTraitement", kStarterColourPlan}};
        for (const auto& v : views) {
            TableDef* t = tableOf(def, v.table);
            t->rowColumns = {QStringLiteral("code"), QStringLiteral("NumPrat"), QStringLiteral("TypeActe"),
                             QStringLiteral("couleur")};
            for (const StarterAct& a : starterActs())
                if (a.drawing)
                    t->rows.push_back({Variant(QString::fromUtf8(a.code)), Variant(QStringLiteral("01")),
                                       Variant(QString::fromUtf8(a.drawing)), Variant(v.colour)});
        }
    } else if (named(def, "Param.mdb")) {
        // Practitioner 1 makes his documents in the word processor that the programs come with (the
        // outside text program of a practitioner without it is not part of this system).
        TableDef* t = tableOf(def, "Praticien");
        t->rowColumns << QStringLiteral("Word");
        for (auto& row : t->rows) row.push_back(Variant(true));
    } else if (named(def, "CodeSecuSociale.mdb")) {
        TableDef* t = tableOf(def, "CodesSS");
        t->rows.clear();
        for (const QString& l : nationalKeyLetters()) t->rows.push_back({Variant(l), Variant(0.0), Variant(0.0)});
        while (t->rows.size() < 20) t->rows.push_back({Variant(QString()), Variant(0.0), Variant(0.0)});
    }
    return def;
}

}  // namespace schema
