// What one act draws: the drawing table, the face tables, the bridges (midline included) and the acts
// that name no tooth of the chart.
#include "chart/DessinsActes.h"

#include <gtest/gtest.h>
#include <QStringList>

using chart::CalculeDessinsActe;
using chart::DessinsActe;

namespace {

// "Couronne 36, ChargeImageBridges 15" for the calls of an act.
QString appels(const DessinsActe& d) {
    // Keeps the calls in the order they were computed, so the expected strings also fix the
    // drawing order. An act that draws nothing gives an empty string.
    QStringList l;
    for (const chart::AppelDessin& a : d.appels) l << a.appel + QLatin1Char(' ') + a.NumeroDent;
    return l.join(QStringLiteral(", "));
}
// The texts pass through fromUtf8 because the kinds carry accents, as in "Cavité", and are matched
// exactly.
QString calcule(const char* type, const char* dents, const char* faces = "") {
    return appels(CalculeDessinsActe(QString::fromUtf8(type), QString::fromUtf8(dents), QString::fromUtf8(faces)));
}

// The couleur column is the expected enCouleur: true for shapes traced in the rule's colour, false
// for kinds that load a picture and for kinds without a drawing. The last rows show that the match
// is exact: "couronnes" in lower case or "Agenesies" without accents draws nothing. "Pilier de
// Bridges" on 14-15-16 draws its first tooth alone.
TEST(DessinsActesTest, TheDrawingTableByExactKind) {
    const struct {
        const char* type;
        const char* dents;
        const char* attendu;
        bool couleur;
    } cas[] = {
        {"Couronnes", "36", "Couronne 36", true},
        {"Tenons", "21", "Tenon 21", true},
        {"Inlays", "21", "Tenon 21", true},
        {"Richmonds", "11", "Richmond 11", true},
        {"Radios", "46", "TraceRadio 46", true},
        {"Obturation 1 canal", "45", "Obturation1face 45", true},
        {"Obturation 2 canaux", "45", "Obturation2face 45", true},
        {"Obturation 3 canaux", "26", "Obturation3face 26", true},
        {"Extractions", "36", "ChargeImageExtractions 36", false},
        {"Incluses", "38", "ChargeImageIncluses 38", false},
        {"Implants", "46", "ChargeImageImplants 46", false},
        {"Agénésies", "12", "ChargeImageAgenesie 12", false},
        {"Pilier de Bridges", "14-15-16", "Couronne 14", true},
        {"Partiels", "36", "", false},
        {"couronnes", "36", "", false},
        {"Agenesies", "12", "", false},
    };
    for (const auto& c : cas) {
        const DessinsActe d = CalculeDessinsActe(QString::fromUtf8(c.type), QString::fromUtf8(c.dents), QString());
        EXPECT_EQ(appels(d), QString::fromUtf8(c.attendu)) << c.type;
        EXPECT_EQ(d.enCouleur, c.couleur) << c.type;
        // A kind with no drawing is not an anomaly; that text is kept for teeth that cannot be
        // used.
        EXPECT_TRUE(d.anomalie.isEmpty()) << c.type;
    }
}

// Face letters are looked up as a whole string, so order and case count: "mo" draws two zones
// while "om" and "V" draw none. With three faces an unknown or empty string falls back to all
// three zones, where one or two faces draw nothing.
TEST(DessinsActesTest, CavitiesFollowTheFaceTablesExactly) {
    const struct {
        const char* type;
        const char* faces;
        const char* attendu;
    } cas[] = {
        {"Cavité 1 Face", "v", "Composite1facec 36"},
        {"Cavité 1 Face", "o", "Composite1faceg 36"},
        {"Cavité 1 Face", "m", "Composite1faced 36"},
        {"Cavité 1 Face", "d", "Composite1faced 36"},
        {"Cavité 1 Face", "x", ""},
        {"Cavité 1 Face", "V", ""},
        {"Cavité 2 Faces", "mo", "Composite1facec 36, Composite1faced 36"},
        {"Cavité 2 Faces", "om", ""},
        {"Cavité 2 Faces", "md", "Composite1faceg 36, Composite1faced 36"},
        {"Cavité 2 Faces", "ol", "Composite1faced 36, Composite1facec 36"},
        {"Cavité 3 Faces", "mvo", "Composite1faced 36, Composite1facec 36, Composite1faceg 36"},
        {"Cavité 3 Faces", "old", "Composite1faceg 36, Composite1faced 36, Composite1facec 36"},
        {"Cavité 3 Faces", "", "Composite1faceg 36, Composite1facec 36, Composite1faced 36"},
        {"Cavité 3 Faces", "zzz", "Composite1faceg 36, Composite1facec 36, Composite1faced 36"},
    };
    for (const auto& c : cas) EXPECT_EQ(calcule(c.type, "36", c.faces), QString::fromUtf8(c.attendu)) << c.faces;
}

// The two ends come first, then each tooth between them gets its picture and its bar. The side of
// an end depends on the quadrant: 14 takes the left trace, but 24 takes the right one.
TEST(DessinsActesTest, BridgesWithinAQuadrantFollowTheNumbers) {
    EXPECT_EQ(calcule("Bridges", "14-15-16"),
              "TraceBridgeCoteGauche 14, TraceBridgeCoteDroit 16, ChargeImageBridges 15, TraceBarreBridge 15");
    EXPECT_EQ(calcule("Bridges", "24-25-26"),
              "TraceBridgeCoteDroit 24, TraceBridgeCoteGauche 26, ChargeImageBridges 25, TraceBarreBridge 25");
    EXPECT_EQ(calcule("Bridges", "44-45-46"),
              "TraceBridgeCoteGauche 44, TraceBridgeCoteDroit 46, ChargeImageBridges 45, TraceBarreBridge 45");
    // Written from high to low, the span has no number between its ends, so the ends are drawn and
    // 15 is not.
    EXPECT_EQ(calcule("Bridges", "16-15-14"), "TraceBridgeCoteGauche 16, TraceBridgeCoteDroit 14");
    // An "Inter de Bridges" has no separate ends: its first and last teeth are treated like the
    // middle ones. A descending span therefore draws nothing at all, while a single tooth is a
    // span of one.
    EXPECT_EQ(calcule("Inter de Bridges", "14-15-16"),
              "ChargeImageBridges 14, Couronne 14, ChargeImageBridges 15, Couronne 15, ChargeImageBridges 16, "
              "Couronne 16");
    EXPECT_EQ(calcule("Inter de Bridges", "15"), "ChargeImageBridges 15, Couronne 15");
    EXPECT_EQ(calcule("Inter de Bridges", "16-15-14"), "");
}

// From 13 to 23 the teeth between are 12, 11, 21 and 22, as they sit side by side on the chart.
// Counting by number would run through 14 to 22 instead, which is why these spans need their own
// walk. The lower example, 32 to 42, passes 31 and 41 in the act's own direction.
TEST(DessinsActesTest, BridgesAcrossTheMidlineWalkTheChartOrder) {
    EXPECT_EQ(calcule("Bridges", "13-12-11-21-22-23"),
              "TraceBridgeCoteDroit 13, TraceBridgeCoteGauche 23, ChargeImageBridges 12, TraceBarreBridge 12, "
              "ChargeImageBridges 11, TraceBarreBridge 11, ChargeImageBridges 21, TraceBarreBridge 21, "
              "ChargeImageBridges 22, TraceBarreBridge 22");
    EXPECT_EQ(calcule("Bridges", "32-31-41-42"),
              "TraceBridgeCoteGauche 32, TraceBridgeCoteDroit 42, ChargeImageBridges 31, TraceBarreBridge 31, "
              "ChargeImageBridges 41, TraceBarreBridge 41");
    EXPECT_EQ(calcule("Inter de Bridges", "11-21"),
              "ChargeImageBridges 11, Couronne 11, ChargeImageBridges 21, Couronne 21");
    // Two arches: the ends alone, and said.
    const DessinsActe d = CalculeDessinsActe(QStringLiteral("Bridges"), QStringLiteral("14-44"), QString());
    // No row of the chart joins 14 to 44, so there are no teeth between to walk; the anomaly is
    // filled even though calls are returned.
    EXPECT_EQ(appels(d), "TraceBridgeCoteGauche 14, TraceBridgeCoteDroit 44");
    EXPECT_FALSE(d.anomalie.isEmpty());
}

TEST(DessinsActesTest, AnActThatNamesNoToothOfTheChartDrawsNothingAndSaysWhy) {
    // A crown takes exactly one tooth number: a span is refused, 51 is not among the chart's
    // teeth, and spaces are not trimmed, so " 36" fails where "36" draws.
    for (const char* dents : {"14-16", "51", " 36", "36 ", "", "4 8"}) {
        const DessinsActe d = CalculeDessinsActe(QStringLiteral("Couronnes"), QString::fromUtf8(dents), QString());
        EXPECT_TRUE(d.appels.empty()) << dents;
        EXPECT_FALSE(d.anomalie.isEmpty()) << dents;
    }
    // The same "14-16" raises no anomaly here: a kind without a drawing has no use for its teeth.
    const DessinsActe partiel = CalculeDessinsActe(QStringLiteral("Partiels"), QStringLiteral("14-16"), QString());
    EXPECT_TRUE(partiel.appels.empty());
    EXPECT_TRUE(partiel.anomalie.isEmpty());
}

}  // namespace
