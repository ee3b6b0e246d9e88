#include "imaging/TableImagerie.h"

#include "imaging/Angelo.h"
#include "imaging/Cdr.h"
#include "imaging/CdrWindows.h"
#include "imaging/Digora.h"
#include "imaging/FlashDent.h"
#include "imaging/ProImage.h"
#include "imaging/Saray.h"
#include "imaging/Sidexis.h"
#include "imaging/VixWin.h"
#include "imaging/DexisTrophy.h"
#include "imaging/SoproMediaDent.h"

namespace imaging {

const std::vector<EntreeImagerie>& TableImagerie() {
    // One line per choice. The 800x600 window serves 1 to 6 and 8 to 18.
    static const std::vector<EntreeImagerie> table{
        {ChoixAucun, "", nullptr, false},
        {ChoixAngelo, "ANGELO", &BrancheAngelo, true},
        {ChoixAngeloRvgs, "ANGELO RVGS", &BrancheAngeloRvgs, true},
        {ChoixWAngelo, "WANGELO", &BrancheWAngelo, true},
        {ChoixSaray, "SARAY", &BrancheSaray, true},
        {ChoixSarayMedipro, "SARAY MEDIPRO.", &BrancheSarayMedipro, true},
        {ChoixSaray95, "SARAY 95", &BrancheSaray95, true},
        {ChoixRvg, "RVG", nullptr, false},  // no program of its own: the button starts nothing
        {ChoixDigora150, "Digora 1.50", &BrancheDigora, true},
        {ChoixDigora151, "Digora 1.51", &BrancheDigora, true},
        {ChoixDexis, "Dexis", &BrancheDexis, true},
        {ChoixSidexis, "Sidexis", &BrancheSidexis, true},
        {ChoixTrophy, "Trophy", &BrancheTrophy, true},
        {ChoixCdr, "CDR", &BrancheCdr, true},
        {ChoixFlashDent, "Flash-dent", &BrancheFlashDent, true},
        {ChoixVixWin, "VixWin", &BrancheVixWin, true},
        {ChoixCdrWindows, "CDR for Windows", &BrancheCdrWindows, true},
        {ChoixProImage, "ProImage (Senz-A-Ray)", &BrancheProImage, true},
        {ChoixSopro, "SOPRO - Imaging", &BrancheSopro, true},
        {ChoixMediaDent, "MédiaDent", &BrancheMediaDent, false},
        {ChoixDigora21, "Digora 2.1", &BrancheDigora21, false},
    };
    return table;
}

const EntreeImagerie* EntreeDuChoix(std::optional<int> choix, FenetreImagerie fenetre) {
    if (!choix || *choix < 0) return nullptr;
    const auto& table = TableImagerie();
    if (std::size_t(*choix) >= table.size()) return nullptr;
    const EntreeImagerie& e = table[std::size_t(*choix)];
    if (!e.branche || (fenetre == FenetreImagerie::Histo2 && !e.histo2)) return nullptr;
    return &e;
}

QString NomEntreeImagerie(int choix) {
    const auto& table = TableImagerie();
    if (choix < 0 || std::size_t(choix) >= table.size()) return {};
    return QString::fromUtf8(table[std::size_t(choix)].entree);
}

}  // namespace imaging
