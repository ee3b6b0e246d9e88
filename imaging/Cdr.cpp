/*
 * Searches CDR's patient index for the two names, then starts CDR and types either the keys that
 * open the patient or those that create it. The search result alone chooses the sequence, so the
 * index is read and closed before CDR starts. Index and program are both found by appending a
 * relative path to the imaging folder.
 */
#include "imaging/Cdr.h"

#include "common/textes/Texte.h"
#include "imaging/Ansi.h"
#include "imaging/AutresProgrammes.h"
#include "platform/fs/Paths.h"
#include "platform/ui/AutresProgrammes.h"
#include "platform/ui/MousePointer.h"

#include <QFile>

namespace imaging {

namespace {

// The field need not end in a NUL: the scan stops at `longueur`. fromRawData only views the
// caller's buffer, so `octets` must stay valid until the text is decoded.
QString ChampCdr(const char* octets, int longueur) {
    int n = 0;
    while (n < longueur && octets[n] != 0) ++n;
    return common::trimSpaces(DecodeAnsi(QByteArray::fromRawData(octets, n))).toUpper();
}

}  // namespace

bool TrouvePatientCdr(QIODevice& index, const QString& nom, const QString& prenom) {
    const QString nomCherche = common::trimSpaces(nom).toUpper();
    const QString prenomCherche = common::trimSpaces(prenom).toUpper();
    // Whole blocks of records are read at once: the index may hold a hundred thousand patients.
    constexpr qint64 parBloc = 1024;
    QByteArray bloc;
    for (;;) {
        bloc = index.read(parBloc * TailleEnregistrementCdr);
        // The second name ends at byte 53 + 40 = 93, hence the threshold. With 741 bytes, two
        // records take 648 and the 93 left count as a third; with 740, the last 92 are ignored.
        const qsizetype entiers = bloc.size() / TailleEnregistrementCdr;
        // A last record cut short still counts when its two names are there.
        const qsizetype records = entiers + (bloc.size() % TailleEnregistrementCdr >= 93 ? 1 : 0);
        for (qsizetype r = 0; r < records; ++r) {
            const char* e = bloc.constData() + r * TailleEnregistrementCdr;
            if (ChampCdr(e + 13, 40) == prenomCherche && ChampCdr(e + 53, 40) == nomCherche) return true;
        }
        // A block shorter than asked for is taken as the end. When the index is an exact multiple
        // of 1024 records, one more read returns nothing and ends the loop here.
        if (bloc.size() < parBloc * TailleEnregistrementCdr) return false;
    }
}

SequenceTouches SequenceCdr(bool trouve, const QString& nom, const QString& prenom) {
    const QString n = platform::ui::literalKeys(common::trimSpaces(nom));
    const QString p = platform::ui::literalKeys(common::trimSpaces(prenom));
    const Touches tab{QStringLiteral("{TAB}"), false};
    const Touches entree{QStringLiteral("{ENTER}"), false};
    SequenceTouches s;
    if (trouve) {
        s << Touches{QStringLiteral("%{F}"), false} << Touches{QStringLiteral("{O}"), false};
        s << tab << tab << tab << entree;
        // If a name comes out empty, its send is skipped but the tabs are still typed, so the
        // later steps keep their places.
        s << Touches{p, false} << tab << Touches{n, false};
        s << tab << tab << tab << tab << entree;
        s << tab << tab << tab << tab << tab << Touches{QStringLiteral("{ }"), false};
        s << tab << entree;
    } else {
        s << Touches{QStringLiteral("%{F}"), false} << Touches{QStringLiteral("{N}"), false};
        s << Touches{p, false} << tab << Touches{n, false};
        s << tab << tab << tab << entree;
    }
    return s;
}


void BrancheCdr(const ContexteLancement& c) {
    // Stays false when the index cannot be opened, which leads to the creation keys.
    bool trouve = false;
    QFile index(platform::fs::nativePath(c.valeurs.dossier + IndexCdr));
    if (index.open(QIODevice::ReadOnly)) trouve = TrouvePatientCdr(index, c.nomPatient, c.prenomPatient);
    index.close();
    const QString entree = QStringLiteral("CDR");
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    const auto r = DemarreProgramme(c.valeurs.dossier + ProgrammeCdr, platform::ui::WindowStyle::Normal);
    // Restored before the result is tested, so the failure box does not appear under the
    // hourglass.
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    if (r != platform::ui::StartResult::Started) {
        SignalePatientNonTransmis(entree, RaisonEchecDemarrage(c.valeurs.dossier + ProgrammeCdr, r));
        return;
    }
    TapeDansFenetre(entree, FenetreCdr, SequenceCdr(trouve, c.nomPatient, c.prenomPatient));
}

}  // namespace imaging
